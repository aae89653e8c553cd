#pragma once

#include "legal_document.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The legal documents as QML reads and opens them: `LegalDocuments.termsOfUse`,
// `LegalDocuments.showLegalDocument(view, LegalDocuments.privacyPolicy)`. The consent gate, the
// onboarding's welcome and the Settings page's legal links open the same dialog.
class LegalDocuments : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(LegalDocument privacyPolicy READ privacyPolicy CONSTANT)
    Q_PROPERTY(LegalDocument termsOfUse READ termsOfUse CONSTANT)
    // The version of the terms "I agree" accepts; a stored legal_version below it asks again.
    Q_PROPERTY(int currentVersion READ currentVersion CONSTANT)

public:
    static constexpr int CurrentVersion = 1;

    explicit LegalDocuments(QObject *parent = nullptr);

    LegalDocument privacyPolicy() const { return m_privacyPolicy; }
    LegalDocument termsOfUse() const { return m_termsOfUse; }
    int currentVersion() const { return CurrentVersion; }

    // The document in a dialog over the window of `context`; returns the dialog, whose closed()
    // signal is its end. Null without a window.
    Q_INVOKABLE QObject *showLegalDocument(QQuickItem *context, const LegalDocument &document) const;

private:
    LegalDocument m_privacyPolicy = LegalDocument::privacyPolicy();
    LegalDocument m_termsOfUse = LegalDocument::termsOfUse();
};
