#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One heading of a legal document and the text under it.
struct LegalSection {
    Q_GADGET
    QML_VALUE_TYPE(legalSection)
    Q_PROPERTY(QString heading MEMBER heading)
    Q_PROPERTY(QString body MEMBER body)

public:
    QString heading;
    QString body;

    bool operator==(const LegalSection &) const = default;
};
