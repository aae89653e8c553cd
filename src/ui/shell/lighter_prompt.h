#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppStore;
Q_MOC_INCLUDE("app/store/app_store.h")
class QualityModelInterface;

// The shell's side of the "Make Tallowen lighter?" prompt: it follows the store's performance
// mode and asks for the dialog when the frame watch suggests a lighter look; the dialog's view
// reports the answer back here.
class LighterPrompt : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged)
    // False once the shell is gone from the screen: no dialog and no toast then.
    Q_PROPERTY(bool shellShown READ shellShown WRITE setShellShown NOTIFY shellShownChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
    Q_PROPERTY(QString switchedMessage READ switchedMessage CONSTANT)

public:
    static inline const QString SwitchedMessage =
        QStringLiteral("Switched to Lite. You can change this any time in Settings \u2192 Performance.");

    explicit LighterPrompt(QObject *parent = nullptr);

    AppStore *store() const;
    void setStore(AppStore *store);
    bool shellShown() const { return m_shellShown; }
    void setShellShown(bool shown);
    bool showing() const { return m_showing; }
    QString switchedMessage() const { return SwitchedMessage; }

    // The dialog has closed with this answer (anything but a yes counts as no). True when the
    // shell should now show the toast that says lite is on.
    Q_INVOKABLE bool answer(bool yes);

Q_SIGNALS:
    void storeChanged();
    void shellShownChanged();
    void showingChanged();
    // Open the dialog now; answer() must follow when it closes.
    void dialogWanted();

private:
    void follow();
    void onQualityChanged();

    QPointer<AppStore> m_store;
    QPointer<QualityModelInterface> m_quality;
    bool m_shellShown = true;
    bool m_showing = false;
};
