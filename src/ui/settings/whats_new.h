#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What is new in the running version, as the What's new window lists it: `WhatsNew.items`,
// `WhatsNew.version`, and `WhatsNew.showWindow(view)` for the window opened from the updates card.
class WhatsNew : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList items READ items CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit WhatsNew(QObject *parent = nullptr);

    QStringList items() const { return whatsNewItems(); }
    QString version() const;

    // The window over the window of `context` as a dialog: closing it only closes it (the seen
    // version stays as it is). Returns the window, whose closed() signal is its end; null without
    // a window.
    Q_INVOKABLE QObject *showWindow(QQuickItem *context) const;

    // The built-in list: its one text split at every ";", each part trimmed, empty parts dropped.
    static QStringList whatsNewItems();
    static QStringList itemsOf(const QString &text);
};
