#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class SidebarModel;
Q_MOC_INCLUDE("sidebar_model.h")

// The round play button of a flyout: one play at a time. A tap while a play runs does nothing;
// the button is ready again once the play has finished, however it ended.
class SidebarPlayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SidebarModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString entryKey READ entryKey WRITE setEntryKey NOTIFY entryKeyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit SidebarPlayState(QObject *parent = nullptr);

    SidebarModel *model() const { return m_model; }
    void setModel(SidebarModel *model);
    QString entryKey() const { return m_entryKey; }
    void setEntryKey(const QString &key);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void tap();

Q_SIGNALS:
    void modelChanged();
    void entryKeyChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    QPointer<SidebarModel> m_model;
    QString m_entryKey;
    bool m_busy = false;
};
