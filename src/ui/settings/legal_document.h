#pragma once

#include "legal_section.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One of the two fixed documents Tallowen carries, the Privacy Policy and the Terms of Use, as the
// document dialog shows it: the title, the date line, the intro and the sections in order.
struct LegalDocument {
    Q_GADGET
    QML_VALUE_TYPE(legalDocument)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString updated MEMBER updated)
    Q_PROPERTY(QString intro MEMBER intro)
    Q_PROPERTY(QList<LegalSection> sections MEMBER sections)

public:
    QString title;
    QString updated;
    QString intro;
    QList<LegalSection> sections;

    bool operator==(const LegalDocument &) const = default;

    // Their texts name the maker's contact address and country, settings of the build.
    static LegalDocument privacyPolicy();
    static LegalDocument termsOfUse();
    // The day both documents were last changed: "4 November 2026".
    static QString updatedOn();
    static QString contactAddress();
    static QString makerCountry();
};
