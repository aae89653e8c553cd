// The desktop's application entries as the Bluetooth settings are found and started: the command
// line read as the desktop reads it and handed over as arguments (never to a shell), the running
// desktop's own settings first, and nothing offered when none is installed.

#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString &path, const QByteArray &content, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    // init() removes the applications folder before each test, so it has to be made again here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure this returns from the helper only: the test is marked as failed, but its function
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before it can be run, since Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(permissions);
}

} // namespace

class DesktopEntryTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_dataDirs;
    QByteArray m_dataHome;
    QByteArray m_desktop;

    // The desktop looks in "applications" below each data folder, so this has to match the "share"
    // that init() puts into XDG_DATA_DIRS.
    QString applications() const { return m_dir.filePath(QStringLiteral("share/applications")); }
    // A program that writes the arguments it got, one a line, beside itself.
    QString recorder() const { return m_dir.filePath(QStringLiteral("bin/record-arguments")); }
    // The script derives this path from its own location, so both names have to change together.
    QString recorded() const { return m_dir.filePath(QStringLiteral("bin/arguments.txt")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Saved here because init(), which runs before each test and each data row, overwrites
        // them.
        m_dataDirs = qgetenv("XDG_DATA_DIRS");
        m_dataHome = qgetenv("XDG_DATA_HOME");
        m_desktop = qgetenv("XDG_CURRENT_DESKTOP");
        // The quoted "$@" keeps each argument whole, blanks included, and printf writes it
        // unchanged where echo might interpret it.
        write(recorder(), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments.txt\"\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void init()
    {
        // Only the test's folders hold applications.
        QDir(applications()).removeRecursively();
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("share")).toUtf8());
        // With no desktop named, the default order among the installed settings applies, whatever
        // desktop the tests run on.
        qunsetenv("XDG_CURRENT_DESKTOP");
        // A record left by an earlier start could otherwise satisfy a later check before the new
        // program has run.
        QFile::remove(recorded());
    }

    void cleanupTestCase()
    {
        qputenv("XDG_DATA_DIRS", m_dataDirs);
        qputenv("XDG_DATA_HOME", m_dataHome);
        qputenv("XDG_CURRENT_DESKTOP", m_desktop);
    }

    void commandLinesSplitAsTheDesktopReadsThem_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("program and argument") << "gnome-control-center bluetooth" << QStringList{"gnome-control-center", "bluetooth"};
        QTest::newRow("blanks between") << "  systemsettings \t kcm_bluetooth " << QStringList{"systemsettings", "kcm_bluetooth"};
        QTest::newRow("quoted with blanks") << "\"/opt/my apps/blueman-manager\" --tab \"a b\""
                                            << QStringList{"/opt/my apps/blueman-manager", "--tab", "a b"};
        // Without the C++ escapes the line reads: tool "say \"hi\"" "\$HOME" "back\\slash". The
        // backslash makes the next character plain, so $HOME stays as text and is not looked up.
        QTest::newRow("escapes inside quotes") << "tool \"say \\\"hi\\\"\" \"\\$HOME\" \"back\\\\slash\""
                                               << QStringList{"tool", "say \"hi\"", "$HOME", "back\\slash"};
        // What a shell would run is one plain argument here.
        QTest::newRow("no shell") << "tool ;rm -rf x $(id) `id` |cat" << QStringList{"tool", ";rm", "-rf", "x", "$(id)", "`id`", "|cat"};
        // An argument that is only a file or address code disappears entirely and leaves no empty
        // argument behind, unlike the quoted "" further down.
        QTest::newRow("file and address codes go") << "blueman-manager %U --x %f" << QStringList{"blueman-manager", "--x"};
        // %c is replaced inside an argument too, by the name passed to splitCommandLine, here
        // "Bluetooth".
        QTest::newRow("percent and name") << "tool 100%% --title=%c" << QStringList{"tool", "100%", "--title=Bluetooth"};
        QTest::newRow("an empty quoted argument stays") << "tool \"\"" << QStringList{"tool", ""};
        QTest::newRow("an open quote") << "tool \"unfinished" << QStringList();
        QTest::newRow("nothing") << "   " << QStringList();
        // Once the code is dropped no program is left, so this counts as no command line.
        QTest::newRow("only a code") << "%U" << QStringList();
    }

    void commandLinesSplitAsTheDesktopReadsThem()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        const std::optional<QStringList> split = DesktopEntry::splitCommandLine(exec, QStringLiteral("Bluetooth"));
        // A missing value and an empty list compare as equal here, so the rows that expect nothing
        // accept either.
        QCOMPARE(split.value_or(QStringList()), arguments);
    }

    void entriesThatAreNoApplicationsAreNotUsed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("an application") << QByteArray("[Desktop Entry]\nType=Application\nName=Bluetooth\nExec=tool\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=tool\nHidden=true\n") << false;
        QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nURL=https://example.org\n") << false;
        QTest::newRow("no command line") << QByteArray("[Desktop Entry]\nType=Application\nName=Bluetooth\n") << false;
        // Only keys of the [Desktop Entry] group count; the Exec of an action is not the
        // application's own.
        QTest::newRow("exec of another group") << QByteArray("[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=tool\n") << false;
        // In an entry's value \s stands for a blank, so the program is "my tool". Only the
        // acceptance of the entry is checked, not the name.
        QTest::newRow("escaped value") << QByteArray("[Desktop Entry]\nType=Application\nExec=\"my\\stool\"\n") << true;
    }

    void entriesThatAreNoApplicationsAreNotUsed()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, usable);
        QCOMPARE(DesktopEntry::parse(QString::fromUtf8(text)).has_value(), usable);
    }

    void noSettingsInstalledOffersNone()
    {
        QVERIFY(!Desktop::hasBluetoothSettings());
        QVERIFY(!Desktop::openBluetoothSettings());
        // An entry whose program is not installed counts as none.
        write(applications() + QStringLiteral("/blueman-manager.desktop"),
              "[Desktop Entry]\nType=Application\nName=Bluetooth Manager\nExec=no-such-blueman-manager\n");
        QVERIFY(!Desktop::hasBluetoothSettings());
        // Exec names a program that exists, so only the missing TryExec program can rule this
        // entry out.
        write(applications() + QStringLiteral("/gnome-bluetooth-panel.desktop"),
              "[Desktop Entry]\nType=Application\nName=Bluetooth\nTryExec=no-such-control-center\nExec=" + recorder().toUtf8() + "\n");
        QVERIFY(!Desktop::hasBluetoothSettings());
    }

    void theRunningDesktopsSettingsStartWithoutAShell()
    {
        write(applications() + QStringLiteral("/gnome-bluetooth-panel.desktop"),
              "[Desktop Entry]\nType=Application\nName=Bluetooth\nExec=" + recorder().toUtf8() + " bluetooth\n");
        write(applications() + QStringLiteral("/kcm_bluetooth.desktop"),
              "[Desktop Entry]\nType=Application\nName=Bluetooth\nExec=" + recorder().toUtf8()
                  + " kcm_bluetooth \"$(touch pwned)\" ;id\n");
        // Both entries are installed and no desktop is named, so this pins the default order: the
        // GNOME panel before the KDE module.
        QCOMPARE(Desktop::bluetoothSettings()->path(), applications() + QStringLiteral("/gnome-bluetooth-panel.desktop"));

        // Takes effect on the next call, so the choice must be worked out afresh each time and not
        // remembered from the call above.
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        QVERIFY(Desktop::openBluetoothSettings());
        // The program writes its arguments once it runs.
        const auto written = [&] {
            // Gives an empty text until the file exists, which lets QTRY_COMPARE ask again until
            // the started program has written it.
            QFile file(recorded());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // A shell would have run the touch and ended the command at the semicolon; here both
        // arrive as plain arguments.
        QTRY_COMPARE(written(), QStringLiteral("kcm_bluetooth\n$(touch pwned)\n;id\n"));
        // A touch that did run would leave its file in the working directory, so the program's
        // folder and the test's own are both checked.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("bin/pwned"))));
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    }

    void theUsersOwnEntryComesFirst()
    {
        // A user's copy in XDG_DATA_HOME hides the system's, even one that does not work.
        write(applications() + QStringLiteral("/blueman-manager.desktop"),
              "[Desktop Entry]\nType=Application\nName=Bluetooth Manager\nExec=" + recorder().toUtf8() + "\n");
        // The same file name makes this the same entry, and the search ends at the user's copy
        // although it is hidden.
        write(m_dir.filePath(QStringLiteral("home/applications/blueman-manager.desktop")),
              "[Desktop Entry]\nType=Application\nName=Bluetooth Manager\nHidden=true\n");
        QVERIFY(!Desktop::hasBluetoothSettings());
        // init() clears only the share folder, so this also keeps the hidden entry from affecting
        // a test that runs later.
        QFile::remove(m_dir.filePath(QStringLiteral("home/applications/blueman-manager.desktop")));
        // Shows that the system's entry was usable all along, so the refusal above came from the
        // user's copy.
        QVERIFY(Desktop::hasBluetoothSettings());
    }
};

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "desktop_entry_test.moc"
