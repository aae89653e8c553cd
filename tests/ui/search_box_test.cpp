// The top bar's search box in the real root view over a store on fake services: its hint turning
// on the manual clock (and resting while the field is in use, with reduce motion, in lite, while
// the user is away), the recent searches opening and closing with the focus and the text, Escape,
// "Clear", a recent search submitted again, Enter, and a press outside that lets the focus go.

#include "app/store/app_store.h"
#include "support/quick_items.h"
#include "support/root_view_window.h"
#include "support/store_fixture.h"
#include "ui/browse/search_box_state.h"
#include "ui/kit/env/kit_context.h"
#include "ui/kit/env/kit_environment.h"

#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTest>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_BrowsePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_NowPlayingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_TrendingPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ListeningPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ShellPlugin)

namespace {

// The root view with its search box, the kit on the fixture's clock.
class Scene
{
public:
    explicit Scene(const QStringList &recent = {})
    {
        store = &fixture.startPastGates();
        for (auto it = recent.crbegin(); it != recent.crend(); ++it)
            store->runSearch(*it);
        view = std::make_unique<RootViewWindow>(*store, QSize(1400, 900), &fixture.clock);
        if (!view->root)
            return;
        view->window.requestActivate();
        exposed = QTest::qWaitForWindowExposed(&view->window);
        field = view->item(QStringLiteral("searchBox"));
        box = qobject_cast<SearchBoxState *>(view->item(QStringLiteral("searchArea"))->property("boxState").value<QObject *>());
    }

    KitEnvironment &environment() const { return KitContext::of(view->engine).environment(); }
    QString hint() const { return view->item(QStringLiteral("hintWord"))->property("text").toString(); }
    QQuickItem *panel() const
    {
        QQuickItem *found = view->item(QStringLiteral("recentSearches"));
        return found && found->isVisible() ? found : nullptr;
    }
    QString text() const { return field->property("text").toString(); }
    void focusField()
    {
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&view->window, c.toLatin1());
    }
    void key(Qt::Key key) { QTest::keyClick(&view->window, key); }
    // The hint's 2.8 s turns, `turns` times.
    void turn(int turns = 1)
    {
        for (int i = 0; i < turns; ++i)
            fixture.clock.advance(SearchBoxState::HintIntervalMs);
    }

    StoreFixture fixture;
    AppStore *store = nullptr;
    std::unique_ptr<RootViewWindow> view;
    QQuickItem *field = nullptr;
    SearchBoxState *box = nullptr;
    bool exposed = false;
};

} // namespace

class SearchBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHintTurnsThroughItsWordsOnTheClock()
    {
        Scene scene;
        QVERIFY(scene.box);
        QCOMPARE(scene.hint(), QStringLiteral("songs"));
        const QStringList expected{QStringLiteral("artists"),           QStringLiteral("albums"),
                                   QStringLiteral("a late-night drive"), QStringLiteral("rainy-day lofi"),
                                   QStringLiteral("something new"),      QStringLiteral("your next obsession"),
                                   QStringLiteral("songs")};
        scene.fixture.clock.advance(SearchBoxState::HintIntervalMs - 1);
        QCOMPARE(scene.hint(), QStringLiteral("songs"));
        for (const QString &word : expected) {
            scene.turn();
            QCOMPARE(scene.hint(), word);
        }
        QCOMPARE(scene.view->item(QStringLiteral("searchArea"))->property("visible").toBool(), true);
    }

    void theHintRestsWhileTheFieldIsInUseOrNobodyWatches_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("focused") << "focused";
        QTest::newRow("text typed") << "text";
        QTest::newRow("reduce motion") << "reduceMotion";
        QTest::newRow("lite") << "lite";
        QTest::newRow("user away") << "away";
        QTest::newRow("now-playing overlay over the pages") << "overlay";
    }

    void theHintRestsWhileTheFieldIsInUseOrNobodyWatches()
    {
        QFETCH(QString, reason);
        Scene scene;
        QVERIFY(scene.box);
        scene.turn();
        QCOMPARE(scene.hint(), QStringLiteral("artists"));
        if (reason == QLatin1String("focused"))
            scene.focusField();
        if (reason == QLatin1String("text"))
            scene.box->setText(QStringLiteral("lumen"));
        if (reason == QLatin1String("reduceMotion"))
            scene.store->setReduceMotion(true);
        if (reason == QLatin1String("lite"))
            scene.fixture.quality->setMode(QStringLiteral("lite"));
        if (reason == QLatin1String("away"))
            scene.environment().setUserActive(false);
        if (reason == QLatin1String("overlay")) {
            scene.fixture.player->setHasCurrentTrack(true);
            scene.store->openNowPlaying();
            QTRY_VERIFY(!scene.view->item(QStringLiteral("mainLayer"))->isVisible());
        }
        scene.turn(3);
        QCOMPARE(scene.box->hintIndex(), 1);
        if (reason == QLatin1String("text")) {
            // And the hint is not shown under the text either.
            QVERIFY(!shownOnScreen(scene.view->item(QStringLiteral("searchHint"))));
        }
    }

    void recentSearchesOpenWithTheFocusOnAnEmptyField()
    {
        // Nothing searched yet: the focus opens nothing.
        {
            Scene empty;
            QVERIFY(empty.field);
            empty.focusField();
            QVERIFY(!empty.box->panelOpen());
            QVERIFY(!empty.panel());
        }
        Scene scene({QStringLiteral("Lumen Tide"), QStringLiteral("lofi")});
        QVERIFY(scene.field);
        QVERIFY(!scene.panel());
        scene.focusField();
        QTRY_VERIFY(scene.panel());
        QList<QQuickItem *> chips;
        for (QQuickItem *child : scene.view->item(QStringLiteral("recentSearchChips"))->childItems()) {
            if (child->objectName() == QLatin1String("recentSearch"))
                chips << child;
        }
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.first()->property("modelData").toString(), QStringLiteral("Lumen Tide"));
        // It lies 8 px under the box, as wide as it.
        QQuickItem *frame = scene.view->item(QStringLiteral("searchFrame"));
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        QQuickItem *card = scene.view->item(QStringLiteral("recentSearchesCard"));
        const QRectF panel = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // Once its entrance (on the kit's clock) has run.
        scene.fixture.clock.advance(300);
        QTRY_COMPARE(card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).top(), box.bottom() + 8);
        QCOMPARE(panel.left(), box.left());
        QCOMPARE(panel.width(), box.width());

        // One character closes it, deleting it opens it again.
        scene.type(QStringLiteral("a"));
        QVERIFY(!scene.panel());
        scene.key(Qt::Key_Backspace);
        QVERIFY(scene.panel());

        // "Clear" empties the list and closes the panel; the field keeps the focus.
        scene.view->click(scene.view->item(QStringLiteral("recentSearchesClear")));
        QTRY_VERIFY(!scene.panel());
        QVERIFY(scene.store->recentSearches().isEmpty());
        QVERIFY(scene.field->hasActiveFocus());
    }

    void escapeClearsTheTextThenLetsTheFocusGo()
    {
        Scene scene({QStringLiteral("lofi")});
        QVERIFY(scene.field);
        const QString query = scene.store->query();
        scene.focusField();
        scene.type(QStringLiteral("tide"));
        QCOMPARE(scene.text(), QStringLiteral("tide"));
        QVERIFY(!scene.panel());
        scene.key(Qt::Key_Escape);
        QCOMPARE(scene.text(), QString());
        QVERIFY(scene.field->hasActiveFocus());
        QVERIFY(scene.panel());
        scene.key(Qt::Key_Escape);
        QVERIFY(!scene.field->hasActiveFocus());
        QVERIFY(!scene.panel());
        // The store never saw a search.
        QCOMPARE(scene.store->query(), query);
        QCOMPARE(scene.store->recentSearches(), QStringList{QStringLiteral("lofi")});
    }

    void theClearButtonEmptiesTheFieldAndKeepsTheFocusThere()
    {
        Scene scene;
        QVERIFY(scene.field);
        scene.focusField();
        scene.type(QStringLiteral("moss"));
        QQuickItem *clear = scene.view->item(QStringLiteral("searchClear"));
        QTRY_VERIFY(clear->isVisible());
        scene.view->click(clear);
        QCOMPARE(scene.text(), QString());
        QVERIFY(scene.field->hasActiveFocus());
        QVERIFY(!clear->isVisible());
    }

    void enterTheArrowAndAChipSubmit()
    {
        Scene scene({QStringLiteral("Marrow & Moss")});
        QVERIFY(scene.field);
        scene.store->showPage(AppPage::Stats);

        // Enter: the store searches the trimmed text on Explore and records it; the field lets go.
        scene.focusField();
        scene.type(QStringLiteral("  Lumen Tide "));
        scene.key(Qt::Key_Return);
        QCOMPARE(scene.store->query(), QStringLiteral("Lumen Tide"));
        QCOMPARE(scene.store->page(), AppPage::Explore);
        QCOMPARE(scene.store->recentSearches(), (QStringList{QStringLiteral("Lumen Tide"), QStringLiteral("Marrow & Moss")}));
        QVERIFY(!scene.field->hasActiveFocus());

        // A chip searches its query again, written as it was, and puts it first.
        scene.focusField();
        scene.key(Qt::Key_Backspace);
        scene.box->setText(QString());
        QTRY_VERIFY(scene.panel());
        QQuickItem *chip = nullptr;
        for (QQuickItem *child : scene.view->item(QStringLiteral("recentSearchChips"))->childItems()) {
            if (child->property("modelData").toString() == QLatin1String("Marrow & Moss"))
                chip = child;
        }
        QVERIFY(chip);
        scene.view->click(chip);
        QCOMPARE(scene.store->query(), QStringLiteral("Marrow & Moss"));
        QCOMPARE(scene.text(), QStringLiteral("Marrow & Moss"));
        QCOMPARE(scene.store->recentSearches().first(), QStringLiteral("Marrow & Moss"));
        QVERIFY(!scene.field->hasActiveFocus());
        QVERIFY(!scene.panel());

        // The arrow with only blanks: an empty query, nothing recorded, Explore shows its feed.
        const QStringList before = scene.store->recentSearches();
        scene.box->setText(QStringLiteral("   "));
        scene.view->click(scene.view->item(QStringLiteral("searchGo")));
        QCOMPARE(scene.store->query(), QString());
        QCOMPARE(scene.store->recentSearches(), before);
    }

    void aPressOutsideTheBoxAndItsPanelLetsTheFocusGo()
    {
        Scene scene({QStringLiteral("lofi")});
        QVERIFY(scene.field);
        scene.focusField();
        QTRY_VERIFY(scene.panel());
        // Inside the panel (on its heading): the focus stays.
        QQuickItem *card = scene.view->item(QStringLiteral("recentSearchesCard"));
        scene.view->click(card, QPointF(card->width() / 2, 8));
        QVERIFY(scene.field->hasActiveFocus());
        // On the greeting, well away from both: it goes, and the panel closes.
        scene.view->click(scene.view->item(QStringLiteral("greeting")));
        QTRY_VERIFY(!scene.field->hasActiveFocus());
        QVERIFY(!scene.panel());
    }
};

QTEST_MAIN(SearchBoxTest)
#include "search_box_test.moc"
