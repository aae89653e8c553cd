#include "legal_documents.h"

#include "ui/kit/popups/popups.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

LegalDocuments::LegalDocuments(QObject *parent)
    : QObject(parent)
{
}

QObject *LegalDocuments::showLegalDocument(QQuickItem *context, const LegalDocument &document) const
{
    // The keys go back where they were once the dialog closes, or to the link that opened it:
    // under a gate, to the gate, which holds them back from the app it covers.
    QQuickItem *focused = context && context->window() ? context->window()->activeFocusItem() : nullptr;
    const QPointer<QQuickItem> opener = focused ? focused : context;
    QObject *dialog = Popups::openOverlayFrom(context, QUrl(QStringLiteral("qrc:/Tallowen/Settings/LegalDocumentDialog.qml")),
                                              {{QStringLiteral("document"), QVariant::fromValue(document)}});
    if (dialog && opener) {
        connect(dialog, &QObject::destroyed, opener, [opener] {
            if (opener && opener->isVisible())
                opener->forceActiveFocus();
        });
    }
    return dialog;
}
