#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

// One Chrome or Chromium child that shows a single page in app mode with a profile of its own.
// The child leads a process group of its own and gets SIGKILL when the app dies (parent-death
// signal), so neither the browser nor its helpers outlive the app; closing ends the whole group.
class BrowserProcess : public QObject
{
    Q_OBJECT
public:
    static constexpr int CloseGraceMs = 2000;
    static constexpr int StartTimeoutMs = 10000;

    struct LaunchOptions {
        QString executable;
        QString url;
        QString profileFolder;
        // Headless still plays sound through the sound server and shows no window at all.
        bool headless = true;
        // Only for running as root (tests): the browser refuses to start sandboxed then.
        bool noSandbox = false;
    };

    explicit BrowserProcess(QObject *parent = nullptr);
    ~BrowserProcess() override;

    // $TALLOWEN_BROWSER (a path or a program name), then google-chrome-stable, google-chrome,
    // chromium and chromium-browser on PATH.
    static std::optional<QString> findBrowserExecutable();
    static QStringList launchArguments(const LaunchOptions &options);

    // Starts the browser and gives its process id; false when it could not be started. A browser
    // still running from an earlier start is closed first.
    QCoro::Task<bool> start(LaunchOptions options);
    // TERM to the group, KILL to what is left of it after CloseGraceMs. Never fails.
    QCoro::Task<void> close();
    // KILL to the group at once, waiting briefly for the browser itself (the app is about to end).
    void killNow();

    bool isRunning() const;
    // Processes of the group that have not ended (zombies left out).
    static QList<qint64> liveGroupMembers(qint64 group);
    std::optional<qint64> pid() const;

Q_SIGNALS:
    // The browser ended on its own or was closed.
    void exited();

private:
    std::unique_ptr<QProcess> m_process;
    qint64 m_group = 0;
};
