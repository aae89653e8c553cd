/*
 * Drives the Settings page inside a real root view and checks that the store, the kit, the
 * controls and settings.json agree. A test builds a settings object, starts the store from it,
 * shows the page, presses controls through their accessible side and then reads the results back.
 * Each screen test makes its own SettingsScreen, so no state passes from one to the next. The
 * wording and date functions of SettingsPageModel are also tested directly, without a window.
 */
#include "settings_page_model.h"

#include "account/security/security_state_interface.h"
#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"
#include "ui/kit/theme/app_theme.h"

#include <QAccessible>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>
#include <QTimeZone>

#include <boost/json/serialize.hpp>

#include <functional>
#include <memory>

// A statically linked QML plugin is found at run time only if the program refers to it. These
// macros make that reference and register the plugin before main() runs, so the engine can resolve
// the modules when it loads the root view.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// The root view on a store past the gates, with the Settings page shown.
class SettingsScreen
{
public:
    // Builds in a fixed order: settings, store, view, page switch. The store reads the settings at
    // start, so changes made by `adjust` have to be in the object before startPastGates is called.
    explicit SettingsScreen(const std::function<void(boost::json::object &)> &adjust = {})
    {
        boost::json::object settings = StoreFixture::pastGatesSettings();
        // Pages switch at once: no banner stands between a press and the page.
        settings["page_transitions"] = false;
        // Runs after the values above so that a test can override any of them. The check is needed
        // because calling an empty std::function throws.
        if (adjust)
            adjust(settings);
        AppStore &store = fixture.startPastGates(settings);
        // Read before showPage below moves the store to Settings; afterwards the page chosen at
        // start would be lost.
        startPage = store.page();
        view = std::make_unique<RootViewWindow>(store, QSize(1360, 860), &fixture.clock);
        store.showPage(AppPage::Settings);
    }
    // The view was given the store and the address of the fixture's clock, so it has to go first.
    // The reset states that order outright instead of leaving it to the order of the members.
    ~SettingsScreen() { view.reset(); }

    AppStore &store() { return fixture.store(); }
    QQuickItem *item(const QString &name) const { return view->item(name); }
    // The environment is looked up through the view's own engine, so a test sees the same object
    // that the page's QML uses.
    KitEnvironment &kit() const { return KitContext::of(view->engine).environment(); }
    // Returns false at once if the root view did not load; otherwise it polls while events run,
    // for Qt's default of five seconds at most. Tests call it before they look up controls.
    bool shown() const { return view->root && QTest::qWaitFor([this] { return shownOnScreen(item(QStringLiteral("page_Settings"))); }); }

    // Holds what the view points to, so it is declared before `view`: members are destroyed in
    // reverse order.
    StoreFixture fixture;
    // The page the app opened on.
    AppPage startPage = AppPage::Explore;
    // A pointer, because the view can be built only once startPastGates has handed back the store.
    std::unique_ptr<RootViewWindow> view;
};

// The control's state as a screen reader hears it.
bool checkedOnTheBus(QQuickItem *item)
{
    // Qt's accessibility cache owns the interface, so it must not be deleted here. An item without
    // an interface reads as unchecked, the same answer as for a control that is off.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible && accessible->state().checked;
}

// The item under `root` that a screen reader hears as `name`.
QQuickItem *namedOnTheBus(QQuickItem *root, const QString &name)
{
    // Depth first, with the item itself tested before its children, so the outermost match wins.
    // The name must match exactly; null means that nothing under `root` has it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(root);
    if (accessible && accessible->text(QAccessible::Name) == name)
        return root;
    // childItems() gives the visual children, which also reaches items whose QObject parent lies
    // elsewhere, as with delegates made by a view.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = namedOnTheBus(child, name))
            return found;
    }
    return nullptr;
}

// The id is the only part that varies: "a" gives the title "Song a". Distinct ids make two calls
// count as two hidden songs.
Track song(const QString &id)
{
    Track track;
    track.id = id;
    track.title = QStringLiteral("Song ") + id;
    track.artist = QStringLiteral("Mira Sol");
    return track;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once for
// each row.
class SettingsPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The counts 0, 1 and 3 reach the three wordings: a hint on how to hide a song, the singular
    // and the plural.
    void notInterestedLine_data()
    {
        QTest::addColumn<int>("count");
        // Qt Test turns the plain literals of a row into QString as UTF-8, so the curly quotes in
        // the first row compare correctly.
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0
                              << "Right-click a suggested song and choose “Not Interested” to keep it out of Explore and Trending.";
        QTest::newRow("one") << 1 << "1 song is kept out of Explore and Trending.";
        QTest::newRow("three") << 3 << "3 songs are kept out of Explore and Trending.";
    }

    void notInterestedLine()
    {
        QFETCH(int, count);
        // QTEST fetches the expected value from the "text" column itself, which is why only the
        // count is fetched above.
        QTEST(SettingsPageModel::notInterestedText(count), "text");
    }

    // The zone is passed in, so the result does not depend on the machine's own. Without a time of
    // agreement the line is just the tail; with one, a dated sentence goes in front.
    void agreementLine()
    {
        const QTimeZone dublin("Europe/Dublin");
        const QTimeZone auckland("Pacific/Auckland");
        const QString tail = QStringLiteral("Last updated 4 November 2026. Questions about your data: hello@example.org");
        QCOMPARE(SettingsPageModel::agreementText(std::nullopt, QStringLiteral("hello@example.org"), dublin), tail);
        // The day is the local one: late on the 7th in Dublin is already the 8th in Auckland.
        const QDateTime evening(QDate(2026, 11, 7), QTime(22, 30), dublin);
        QCOMPARE(SettingsPageModel::agreementText(evening, QStringLiteral("hello@example.org"), dublin),
                 QStringLiteral("You agreed on 7 Nov 2026. ") + tail);
        // Auckland is thirteen hours ahead of Dublin in November: 22:30 plus 13 hours is 11:30 the
        // next morning, so the day goes from 7 to 8.
        QCOMPARE(SettingsPageModel::settingsDateText(evening, auckland), QStringLiteral("8 Nov 2026"));
        QCOMPARE(SettingsPageModel::settingsDateText(QDateTime(QDate(2027, 1, 31), QTime(12, 0), dublin), dublin),
                 QStringLiteral("31 Jan 2027"));
    }

    // Every control of the page changes its setting the moment it is used: the store has it, the
    // control shows it, the app's look follows, and settings.json keeps it (all but the private
    // session, which lasts only for the run).
    void eachSettingAppliesAtOnceAndIsSaved_data()
    {
        // `control` is the object name of the item to press. `saved` is JSON text, so a string
        // value carries its own quotes while true does not. An empty `key` marks a setting that
        // must not reach the file.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("saved");
        QTest::newRow("autoplay") << "autoplayRowSwitch" << "autoplay" << "true";
        QTest::newRow("private session") << "privateSessionRowSwitch" << "" << "";
        QTest::newRow("reduce motion") << "reduceMotionRowSwitch" << "reduce_motion" << "true";
        // Expects true because SettingsScreen starts with transitions off, so one press turns them
        // on.
        QTest::newRow("page transitions") << "pageTransitionsRowSwitch" << "page_transitions" << "true";
        QTest::newRow("page background") << "backdropTile_meadow" << "backdrop" << "\"meadow\"";
        QTest::newRow("visual quality") << "segment_Lite" << "quality" << "\"lite\"";
        QTest::newRow("start page") << "segment_Trending" << "start_page" << "\"trending\"";
    }

    void eachSettingAppliesAtOnceAndIsSaved()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, saved);
        // Autoplay starts off so that its row, like the others, begins unchecked and a single
        // press turns it on.
        SettingsScreen screen([](boost::json::object &settings) { settings["autoplay"] = false; });
        QVERIFY(screen.shown());
        AppStore &store = screen.store();
        QQuickItem *item = screen.item(control);
        QVERIFY2(item, qPrintable(control));
        // Without this, a control that was already on would pass the final check even if the press
        // did nothing.
        QVERIFY(!checkedOnTheBus(item));

        pressAccessibly(item);

        // The branches below match the row names letter for letter. A renamed or new row without a
        // branch here gets only the shared checks at the end.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == QLatin1String("autoplay")) {
            QVERIFY(store.autoplay());
            QVERIFY(screen.fixture.player->autoplay());
        } else if (tag == QLatin1String("private session")) {
            QVERIFY(store.privateSession());
            // The store is checked straight away, but the kit is given time to follow while events
            // run.
            QTRY_VERIFY(screen.kit().privateSession());
        } else if (tag == QLatin1String("reduce motion")) {
            QVERIFY(store.reduceMotion());
            QVERIFY(screen.kit().reduceMotion());
            // A switch that is on is gold.
            QTRY_COMPARE(itemNamed(item, QStringLiteral("switchTrack"))->property("color").value<QColor>(), QColor(0xE2AB56));
        } else if (tag == QLatin1String("page transitions")) {
            QVERIFY(store.pageTransitions());
        } else if (tag == QLatin1String("page background")) {
            QCOMPARE(store.backdrop(), QStringLiteral("meadow"));
            QCOMPARE(screen.kit().theme()->id(), QStringLiteral("meadow"));
            QVERIFY(shownOnScreen(itemNamed(item, QStringLiteral("backdropCheck"))));
            // The mark has to be on one tile only, so daybreak, the default look, must not show it
            // once meadow is chosen.
            QVERIFY(!shownOnScreen(itemNamed(screen.item(QStringLiteral("backdropTile_daybreak")), QStringLiteral("backdropCheck"))));
        } else if (tag == QLatin1String("visual quality")) {
            // The quality model and the kit have separate enums, so the change has to arrive in
            // both.
            QCOMPARE(screen.fixture.quality->mode(), Quality::Lite);
            QCOMPARE(screen.kit().quality(), KitEnvironment::Quality::Lite);
            QCOMPARE(screen.item(QStringLiteral("qualityDescription"))->property("text").toString(),
                     QStringLiteral("No blur or background motion, quick fades. Best for older devices."));
        } else if (tag == QLatin1String("start page")) {
            QCOMPARE(store.startPage(), QStringLiteral("trending"));
            // The segments exclude one another: choosing Trending has to clear Explore.
            QVERIFY(!checkedOnTheBus(screen.item(QStringLiteral("segment_Explore"))));
        }
        // The control shows the new value.
        QVERIFY(checkedOnTheBus(item));

        const boost::json::object file = screen.fixture.file(QStringLiteral("settings.json"));
        // Returns early below because there is no key to look up; at() throws on a key that the
        // object lacks.
        if (key.isEmpty()) {
            // Nothing of the private session is written, and the next start begins without it.
            QVERIFY(!file.contains("private_session"));
            QVERIFY(!screen.fixture.reload().privateSession());
            return;
        }
        // Comparing serialized text lets one string column serve booleans and strings alike: true
        // stays true, while meadow becomes "meadow" with quotes.
        QCOMPARE(QString::fromStdString(boost::json::serialize(file.at(key.toStdString()))), saved);
    }

    // A choice that is already made changes nothing when made again.
    void choosingTheCurrentValueAgainChangesNothing()
    {
        SettingsScreen screen;
        QVERIFY(screen.shown());
        // Taken once the page is up, so the later comparison covers only what the two presses do.
        const QString before = screen.fixture.fileText(QStringLiteral("settings.json"));
        // The file text alone would not reveal a mode that was set again to the same value;
        // counting the signal does.
        int modeChanges = 0;
        connect(screen.fixture.quality, &QualityModelInterface::changed, this, [&modeChanges] { ++modeChanges; });
        pressAccessibly(screen.item(QStringLiteral("segment_Balanced")));
        pressAccessibly(screen.item(QStringLiteral("segment_Explore")));
        QCOMPARE(modeChanges, 0);
        QCOMPARE(screen.fixture.fileText(QStringLiteral("settings.json")), before);
        // A second press must not switch a segment off the way it would a toggle.
        QVERIFY(checkedOnTheBus(screen.item(QStringLiteral("segment_Balanced"))));
        QVERIFY(checkedOnTheBus(screen.item(QStringLiteral("segment_Explore"))));
    }

    // settings.json from another version or edited by hand: a page background or start page
    // that is not offered selects nothing, and the app shows its defaults.
    void storedValuesThatAreNotOfferedSelectNothing_data()
    {
        // The first two columns go into settings.json as they stand. `shownPage` is a page's
        // object name; the test cuts the five characters of "page_" and lowers the rest, so
        // "page_Explore" is compared as "explore".
        QTest::addColumn<QString>("backdrop");
        QTest::addColumn<QString>("startPage");
        QTest::addColumn<QString>("shownPage");
        QTest::newRow("unknown names") << "nebula" << "nowhere" << "page_Explore";
        // Settings is a real page, so the app does open on it, yet the start page control has no
        // segment for it and none is selected.
        QTest::newRow("the private look, a page not offered") << "private" << "settings" << "page_Settings";
        // Names are matched with their case: "Meadow" is not "meadow", and "Trending" opens
        // Explore instead of the trending page.
        QTest::newRow("another case") << "Meadow" << "Trending" << "page_Explore";
    }

    void storedValuesThatAreNotOfferedSelectNothing()
    {
        QFETCH(QString, backdrop);
        QFETCH(QString, startPage);
        QFETCH(QString, shownPage);
        // Capturing by reference is fine because the constructor calls the function before it
        // returns and does not keep it.
        SettingsScreen screen([&](boost::json::object &settings) {
            settings["backdrop"] = backdrop.toStdString();
            settings["start_page"] = startPage.toStdString();
        });
        QVERIFY(screen.shown());
        for (const QString &theme : {QStringLiteral("daybreak"), QStringLiteral("blush"), QStringLiteral("meadow"),
                                     QStringLiteral("tide"), QStringLiteral("dusk"), QStringLiteral("ember"),
                                     QStringLiteral("soft"), QStringLiteral("classic")}) {
            QQuickItem *tile = screen.item(QStringLiteral("backdropTile_") + theme);
            // Checked first, because a tile that does not exist would also read as unchecked.
            QVERIFY2(tile, qPrintable(theme));
            QVERIFY2(!checkedOnTheBus(tile), qPrintable(theme));
        }
        // The private look has no tile, even in the row where "private" is the stored backdrop.
        QVERIFY(!screen.item(QStringLiteral("backdropTile_private")));
        for (const QString &page : {QStringLiteral("Explore"), QStringLiteral("Trending"), QStringLiteral("Liked songs")})
            QVERIFY2(!checkedOnTheBus(screen.item(QStringLiteral("segment_") + page)), qPrintable(page));
        // The page background falls back to the default look; the stored text stays as it was.
        QCOMPARE(screen.kit().theme()->id(), QStringLiteral("daybreak"));
        QCOMPARE(screen.store().backdrop(), backdrop);
        // The app opened where it could: a page it has, else Explore.
        QCOMPARE(AppNav::pageName(screen.startPage), shownPage.mid(5).toLower());

        // Picking one selects it from then on.
        pressAccessibly(screen.item(QStringLiteral("backdropTile_tide")));
        QVERIFY(checkedOnTheBus(screen.item(QStringLiteral("backdropTile_tide"))));
        pressAccessibly(screen.item(QStringLiteral("segment_Liked songs")));
        QVERIFY(checkedOnTheBus(screen.item(QStringLiteral("segment_Liked songs"))));
        // The label and the stored name differ: the segment "Liked songs" saves "liked".
        QCOMPARE(screen.store().startPage(), QStringLiteral("liked"));
    }

    // Takes the count from 0 to 1 to 2 and back to 0, following the line's text and the button,
    // which shows only while something is hidden.
    void notInterestedSongsShowAgain()
    {
        SettingsScreen screen;
        QVERIFY(screen.shown());
        AppStore &store = screen.store();
        QQuickItem *line = screen.item(QStringLiteral("notInterestedLine"));
        QQuickItem *showAgain = screen.item(QStringLiteral("showHiddenSongs"));
        // The model's own function supplies the expected text here, since notInterestedLine
        // already checks the wording.
        QCOMPARE(line->property("text").toString(), SettingsPageModel::notInterestedText(0));
        QVERIFY(!shownOnScreen(showAgain));

        store.setSongHidden(song(QStringLiteral("a")));
        QTRY_COMPARE(line->property("text").toString(), QStringLiteral("1 song is kept out of Explore and Trending."));
        QVERIFY(shownOnScreen(showAgain));
        store.setSongHidden(song(QStringLiteral("b")));
        QTRY_COMPARE(line->property("text").toString(), QStringLiteral("2 songs are kept out of Explore and Trending."));

        pressAccessibly(showAgain);
        // The store empties at once; the page gets time to follow, so the button is waited for
        // before the line is read.
        QCOMPARE(store.hiddenSongCount(), 0);
        QTRY_VERIFY(!shownOnScreen(showAgain));
        QCOMPARE(line->property("text").toString(), SettingsPageModel::notInterestedText(0));
        // The key stays in the file with an empty array. If it were removed, at() would throw.
        QVERIFY(screen.fixture.file(QStringLiteral("settings.json")).at("hidden_songs").as_array().empty());
    }

    // The LEGAL card: the documents open in their dialog, and the line says when they were agreed to.
    void theLegalCard()
    {
        // Noon in the machine's local time, saved as milliseconds since the epoch. The page shows
        // the local day, so the text is the same whatever zone the test runs in.
        const QDateTime agreed(QDate(2026, 11, 7), QTime(12, 0));
        SettingsScreen screen([&](boost::json::object &settings) { settings["legal_at"] = agreed.toMSecsSinceEpoch(); });
        QVERIFY(screen.shown());
        QVERIFY(screen.item(QStringLiteral("agreementLine"))->property("text").toString().startsWith(
            QStringLiteral("You agreed on 7 Nov 2026. Last updated 4 November 2026. Questions about your data: ")));

        // Found by its spoken name, so this also checks that a screen reader can tell which
        // document the control opens.
        QQuickItem *read = namedOnTheBus(screen.item(QStringLiteral("page_Settings")), QStringLiteral("Read the Terms of Use"));
        QVERIFY(read);
        pressAccessibly(read);
        // The dialog may take a few turns of the event loop to appear; its title is looked up only
        // after it exists.
        QTRY_VERIFY(screen.item(QStringLiteral("legalDocumentDialog")));
        QCOMPARE(screen.item(QStringLiteral("legalTitle"))->property("text").toString(), QStringLiteral("Terms of Use"));
    }

    // The base settings hold no time of agreement, so the line starts directly with the date of
    // the last update.
    void theFooterAndTheUnsetAgreement()
    {
        SettingsScreen screen;
        QVERIFY(screen.shown());
        QVERIFY(screen.item(QStringLiteral("agreementLine"))->property("text").toString().startsWith(
            QStringLiteral("Last updated 4 November 2026. Questions about your data: ")));
        // The number is written out, so this line has to change together with the app's.
        QCOMPARE(SettingsPageModel().footerText(), QStringLiteral("Tallowen 1.1.2"));
    }
};

// Starts a GUI application, which the windows above need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
