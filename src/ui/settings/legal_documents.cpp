#include "legal_documents.h"

#include "ui/kit/popups/popups.h"

#include <QVariant>

LegalDocuments::LegalDocuments(QObject *parent)
    : QObject(parent)
{
}

QObject *LegalDocuments::showLegalDocument(QQuickItem *context, const LegalDocument &document) const
{
    return Popups::openOverlayFrom(context, QUrl(QStringLiteral("qrc:/Tallowen/Settings/LegalDocumentDialog.qml")),
                                   {{QStringLiteral("document"), QVariant::fromValue(document)}});
}
