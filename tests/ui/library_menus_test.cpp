/*
 * Checks the library's context menus and dialogs against a store that talks to a fake Spotify web
 * API. The menu contents are compared as plain data, without a window. The other tests open real
 * QML menus over a small view, find items by object name, call the QML functions that a click
 * would lead to, and then read the outcome from the store or from the requests the fake received.
 * Fake data and permissions are set up before the account is linked. Dialogs and replies need the
 * event loop, which is why many checks poll with QTRY instead of looking once.
 */
#include "ui/release/library_menus.h"

#include "app/store/app_store.h"
#include "spotify/library/spotify_client_interface.h"
#include "support/fakes/spotify/library_store_rig.h"
#include "support/quick_items.h"
#include "support/screen_contexts.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The QML modules are linked statically. Without these lines their plugins would not be registered
// in the test program, and the imports in the QML files could fail.
Q_IMPORT_QML_PLUGIN(Tallowen_CorePlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_KitPlugin)
Q_IMPORT_QML_PLUGIN(Tallowen_ReleasePlugin)

namespace {

using Api = FakeSpotifyWebApi;

// Flattens the entries to one string each, with "-" for a divider, so that rows, their order and
// the divider's place can be compared in one step.
QStringList labelsOf(const QVariantList &entries)
{
    QStringList labels;
    for (const QVariant &entry : entries) {
        const QVariantMap map = entry.toMap();
        labels << (map.value(QStringLiteral("divider")).toBool() ? QStringLiteral("-") : map.value(QStringLiteral("label")).toString());
    }
    return labels;
}

// The library screens' menus and dialogs in a window of their own, over the rig's store: a view
// to open them from, as a page would.
struct MenusWindow {
    // The contexts are built on the engine and the rig's store, so the rig has to outlive this
    // object; the tests declare it first.
    explicit MenusWindow(LibraryStoreRig &rig)
        : contexts(engine, rig.store)
        , menus(rig.store)
    {
        // The modules' files are in the resources (qrc:/Tallowen/...).
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The view is a bare item that only serves as the place to open menus from. A component
        // that does not load ends the program through qFatal, as no test could go on without it.
        QQmlComponent component(&engine);
        // Inline QML has no location of its own; the made-up qrc URL gives the engine a base for
        // resolving names and for its error messages.
        component.setData("import QtQuick\nItem { width: 1000; height: 700 }", QUrl(QStringLiteral("qrc:/view.qml")));
        if (!component.isReady())
            qFatal("the view did not load: %s", qPrintable(component.errorString()));
        // create() hands the object to the caller, and the unique_ptr keeps it. If the root were
        // not a QQuickItem, the cast would give null and the next check would stop the run.
        view.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!view)
            qFatal("the view did not load: %s", qPrintable(component.errorString()));
        window.resize(1000, 700);
        // This sets the visual parent only. The item is still owned by the unique_ptr, so the
        // window does not delete it a second time.
        view->setParentItem(window.contentItem());
        window.show();
    }
    // The body runs before the members are destroyed, so leftover dialogs are deleted while the
    // engine, the contexts and the window they use still exist.
    ~MenusWindow()
    {
        // Dialogs still open go with the view's window.
        for (QQuickItem *child : window.contentItem()->childItems()) {
            // The view is left to its unique_ptr. childItems() returns a list by value, so
            // deleting a child does not disturb the loop.
            if (child != view.get())
                delete child;
        }
    }

    // The search starts at the window's content item and not at the view, because menus and
    // dialogs are placed beside the view. The tests read a null result as "not open".
    QQuickItem *find(const QString &name) const { return itemNamed(window.contentItem(), name); }
    bool press(const QString &name) const
    {
        // Calls the item's own press function instead of sending a mouse click, so the position on
        // screen does not matter. The result is false when the item is missing or has no such
        // function.
        QQuickItem *item = find(name);
        return item && QMetaObject::invokeMethod(item, "press");
    }
    // The menu's row: a menu entry chooses itself.
    bool choose(const QString &value) const
    {
        // Rows are found by the entry's value, not its label: "pin" looks for "menuEntry_pin". A
        // changed label therefore does not break these lookups.
        QQuickItem *row = find(QStringLiteral("menuEntry_") + value);
        return row && QMetaObject::invokeMethod(row, "choose");
    }
    // The folder-name dialog's field takes the text, then its Save.
    bool saveFolderName(const QString &text) const
    {
        // A true result says that the dialog and its field were found and save ran, not that the
        // name was accepted: a blank name also gives true while the dialog stays open.
        QQuickItem *dialog = find(QStringLiteral("folderNameDialog"));
        QQuickItem *field = find(QStringLiteral("folderNameField"));
        if (!dialog || !field)
            return false;
        field->setProperty("text", text);
        return QMetaObject::invokeMethod(dialog, "save");
    }
    // The menus take a point in screen coordinates; this one lies well inside the 1000 by 700
    // window.
    QPointF globalPoint() const { return window.mapToGlobal(QPoint(200, 150)); }

    // The order of these members matters. They are built from top to bottom and destroyed from
    // bottom to top, so the menus and the view go first and the engine, which the contexts and the
    // view depend on, goes last.
    QQmlEngine engine;
    ScreenContexts contexts;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    LibraryMenus menus;
};

// Gives a copy of the playlist as the library holds it now. It does not follow later changes, so a
// test that needs fresh data has to ask again.
Collection playlistIn(const SpotifyClientInterface &library, const QString &id)
{
    for (const Collection &playlist : library.playlists()) {
        if (playlist.id == id)
            return playlist;
    }
    // An unknown id gives an empty item rather than a crash, so a mistyped id shows up in the
    // checks that follow.
    return Collection();
}

} // namespace

// Each test builds its own rig or engine, so pins, folders and queued failures do not carry over
// from one test to the next.
class LibraryMenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every file of the module compiles against the types it names.
    void everyFileLoads()
    {
        QQmlEngine engine;
        ScreenContexts contexts(engine);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The same folder has two spellings: QDir reads resources under ":/", while the engine
        // takes a "qrc:/" URL.
        const QStringList files = QDir(QStringLiteral(":/Tallowen/Release")).entryList({QStringLiteral("*.qml")});
        // An empty listing would let the loop below pass without checking a single file, so the
        // count guards against resources that were not linked in.
        QVERIFY(files.size() > 10);
        for (const QString &file : files) {
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Tallowen/Release/") + file));
            // The message names the file and the QML error, since the loop would otherwise not
            // tell which file failed.
            QVERIFY2(component.isReady(), qPrintable(file + QStringLiteral(": ") + component.errorString()));
        }
    }

    // What the playlist menu offers depends on whose the playlist is, whether it is pinned and
    // whether it is in a folder; the album menu has three plain rows.
    void whatTheMenusOffer()
    {
        LibraryStoreRig rig;
        // Apart from id and name, this playlist differs from the followed one only in the
        // collaborative flag, so the flag alone explains the extra edit row.
        Api::Playlist theirs{QStringLiteral("shared"), QStringLiteral("Shared Mix"), QStringLiteral("someone"), QString(), 3, true, QString()};
        Api::Playlist followed{QStringLiteral("theirs"), QStringLiteral("Their Mix"), QStringLiteral("someone"), QString(), 3, false, QString()};
        Api::Playlist own{QStringLiteral("mine"), QStringLiteral("My Mix"), QStringLiteral("robinvale"), QStringLiteral("Robin Vale"), 3, false, QString()};
        // The fake's contents are set before link(), so they are there when the library is read
        // for the account.
        rig.spotify.api.setPlaylists({theirs, followed, own});
        rig.spotify.api.setSavedAlbumCount(1);
        QVERIFY(rig.link());
        LibraryMenus menus(rig.store);
        const QString remove = QStringLiteral("Remove from Your Library");

        // The full list is compared here, so a row that is added, moved or dropped fails the test.
        // The other playlists are checked only for the rows that differ.
        QCOMPARE(labelsOf(menus.playlistMenuEntries(playlistIn(rig.library(), QStringLiteral("mine")))),
                 (QStringList{QStringLiteral("Open"), QStringLiteral("Edit Details\u2026"), QStringLiteral("Pin to Top"),
                              QStringLiteral("Move to Folder\u2026"), QStringLiteral("New Playlist\u2026"), QStringLiteral("-"),
                              QStringLiteral("Delete Playlist\u2026")}));
        // Collaborative but someone else's: it can be edited, and only taken out of the library.
        const QStringList shared = labelsOf(menus.playlistMenuEntries(playlistIn(rig.library(), QStringLiteral("shared"))));
        QVERIFY(shared.contains(QStringLiteral("Edit Details\u2026")));
        QCOMPARE(shared.last(), remove);
        // Neither the user's own nor collaborative: there is nothing to edit, and the last row
        // removes instead of deletes.
        const QStringList followedLabels = labelsOf(menus.playlistMenuEntries(playlistIn(rig.library(), QStringLiteral("theirs"))));
        QVERIFY(!followedLabels.contains(QStringLiteral("Edit Details\u2026")));
        QCOMPARE(followedLabels.last(), remove);

        // Clears the owner on a local copy of the playlist that just offered "Remove". The menu is
        // built from the item it is given, so the same id now offers "Delete": a playlist without
        // an owner is treated as the user's own.
        Collection ownerless = playlistIn(rig.library(), QStringLiteral("theirs"));
        ownerless.ownerId.clear();
        QCOMPARE(labelsOf(menus.playlistMenuEntries(ownerless)).last(), QStringLiteral("Delete Playlist\u2026"));

        // The item was offered as "Pin to Top" above, so this toggle turns the pin on. No
        // "Evening" folder was created beforehand either; the move alone is enough for the menu to
        // speak of another folder.
        rig.store->togglePin(QStringLiteral("mine"));
        rig.store->moveToFolder(QStringLiteral("mine"), std::optional<QString>(QStringLiteral("Evening")));
        const QStringList pinned = labelsOf(menus.playlistMenuEntries(playlistIn(rig.library(), QStringLiteral("mine"))));
        QVERIFY(pinned.contains(QStringLiteral("Unpin")));
        QVERIFY(pinned.contains(QStringLiteral("Move to Another Folder\u2026")));

        const Collection album = rig.library().savedAlbums().first();
        QCOMPARE(labelsOf(menus.albumMenuEntries(album)), (QStringList{QStringLiteral("Open"), QStringLiteral("Pin to Top"), remove}));
    }

    // Pin from the menu; move into a new folder through the picker and the name dialog, find it
    // there, take it out again; rename the folder; a new folder opens; deleting a folder keeps
    // its playlists.
    void pinsAndFolders()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(2, 2);
        QVERIFY(rig.link());
        MenusWindow shown(rig);
        // This copy is reused for later menus although its pin and folder change meanwhile; that
        // works because the store keeps both by id, outside the item.
        const Collection playlist = playlistIn(rig.library(), QStringLiteral("pl0"));

        // The general entry point picks the menu by the item's kind: a playlist gets
        // "playlistMenu" here, and the same call with an album gives "albumMenu" in
        // removingAnAlbum.
        QVERIFY(shown.menus.showLibraryItemMenu(shown.view.get(), playlist, shown.globalPoint()));
        QVERIFY(shown.find(QStringLiteral("playlistMenu")));
        QVERIFY(shown.choose(QStringLiteral("pin")));
        QVERIFY(rig.store->isPinned(QStringLiteral("pl0")));
        // The pin is set at once, but the menu leaves the window later, so its absence is polled
        // for.
        QTRY_VERIFY(!shown.find(QStringLiteral("playlistMenu")));

        QVERIFY(shown.menus.showPlaylistMenu(shown.view.get(), playlist, shown.globalPoint()));
        QVERIFY(shown.choose(QStringLiteral("folder")));
        QTRY_VERIFY(shown.find(QStringLiteral("folderPicker")));
        // The choice makes no sense while the playlist is in no folder. The check asks whether it
        // is visible, not merely whether it exists.
        QVERIFY(!shownOnScreen(shown.find(QStringLiteral("noFolderChoice"))));
        QVERIFY(shown.press(QStringLiteral("newFolderChoice")));
        QTRY_VERIFY(shown.find(QStringLiteral("folderNameDialog")));
        QVERIFY(shown.saveFolderName(QStringLiteral("   ")));
        QVERIFY(shown.find(QStringLiteral("folderNameDialog"))); // a blank name keeps it open
        // The blanks around the name are trimmed: the next check expects "Road Trips" both as the
        // folder made and as the playlist's place.
        QVERIFY(shown.saveFolderName(QStringLiteral("  Road Trips ")));
        QTRY_COMPARE(rig.store->folderOf(QStringLiteral("pl0")), std::optional<QString>(QStringLiteral("Road Trips")));
        QTRY_VERIFY(!shown.find(QStringLiteral("folderNameDialog")));

        // In a folder now: the picker marks it and offers "Not in a folder".
        QVERIFY(shown.menus.showPlaylistMenu(shown.view.get(), playlist, shown.globalPoint()));
        QVERIFY(shown.choose(QStringLiteral("folder")));
        QTRY_VERIFY(shown.find(QStringLiteral("folderChoice_Road Trips")));
        QVERIFY(shown.find(QStringLiteral("folderChoice_Road Trips"))->property("current").toBool());
        QVERIFY(shownOnScreen(shown.find(QStringLiteral("noFolderChoice"))));
        QVERIFY(shown.press(QStringLiteral("noFolderChoice")));
        QTRY_COMPARE(rig.store->folderOf(QStringLiteral("pl0")), std::nullopt);
        QTRY_VERIFY(!shown.find(QStringLiteral("folderPicker")));
        // Taking out its only playlist does not remove the folder.
        QCOMPARE(rig.store->folderNames(), QStringList{QStringLiteral("Road Trips")});

        // A dismissed picker changes nothing.
        rig.store->moveToFolder(QStringLiteral("pl1"), std::optional<QString>(QStringLiteral("Road Trips")));
        // Opens the picker directly, without going through the menu, for a playlist that is
        // already in a folder.
        shown.menus.choosePlaylistFolder(shown.view.get(), playlistIn(rig.library(), QStringLiteral("pl1")));
        QTRY_VERIFY(shown.find(QStringLiteral("folderPicker")));
        // The named item is the picker's content; the object with close() is three parents up.
        // Changing how the dialog nests its content breaks this path, and QVERIFY then fails
        // because no close function is found.
        QVERIFY(QMetaObject::invokeMethod(shown.find(QStringLiteral("folderPicker"))->parentItem()->parentItem()->parentItem(), "close"));
        QTRY_VERIFY(!shown.find(QStringLiteral("folderPicker")));
        QCOMPARE(rig.store->folderOf(QStringLiteral("pl1")), std::optional<QString>(QStringLiteral("Road Trips")));

        // Renaming: the open folder follows; a name of another folder changes nothing.
        rig.store->setOpenFolder(QStringLiteral("Road Trips"));
        shown.menus.promptRenameFolder(shown.view.get(), QStringLiteral("Road Trips"));
        QTRY_VERIFY(shown.find(QStringLiteral("folderNameField")));
        QCOMPARE(shown.find(QStringLiteral("folderNameField"))->property("text").toString(), QStringLiteral("Road Trips"));
        QVERIFY(shown.saveFolderName(QStringLiteral("Night Drives")));
        QTRY_COMPARE(rig.store->folderNames(), QStringList{QStringLiteral("Night Drives")});
        // Both the open folder and the playlist's place refer to the folder by name, so a rename
        // has to update them together with the list.
        QCOMPARE(rig.store->openFolder(), std::optional<QString>(QStringLiteral("Night Drives")));
        QCOMPARE(rig.store->folderOf(QStringLiteral("pl1")), std::optional<QString>(QStringLiteral("Night Drives")));
        QTRY_VERIFY(!shown.find(QStringLiteral("folderNameDialog")));

        // A new folder opens; one of a name that exists makes nothing and opens that one.
        shown.menus.promptNewFolder(shown.view.get());
        QTRY_VERIFY(shown.find(QStringLiteral("folderNameDialog")));
        QVERIFY(shown.saveFolderName(QStringLiteral("Mornings")));
        QTRY_COMPARE(rig.store->openFolder(), std::optional<QString>(QStringLiteral("Mornings")));
        // Names stay in the order the folders were made, with the new one at the end.
        QCOMPARE(rig.store->folderNames(), (QStringList{QStringLiteral("Night Drives"), QStringLiteral("Mornings")}));
        QTRY_VERIFY(!shown.find(QStringLiteral("folderNameDialog")));
        shown.menus.promptNewFolder(shown.view.get());
        QTRY_VERIFY(shown.find(QStringLiteral("folderNameDialog")));
        // "Mornings" is open at this point, so the switch to "Night Drives" is a visible change,
        // and the count of two shows that no second folder of that name was made.
        QVERIFY(shown.saveFolderName(QStringLiteral("Night Drives")));
        QTRY_COMPARE(rig.store->openFolder(), std::optional<QString>(QStringLiteral("Night Drives")));
        QCOMPARE(rig.store->folderNames().size(), 2);
        QTRY_VERIFY(!shown.find(QStringLiteral("folderNameDialog")));

        // Deleting the open folder closes it; its playlists stay in the library.
        rig.store->deleteFolder(QStringLiteral("Night Drives"));
        // The store is called directly here and its state is read at once, without polling.
        QCOMPARE(rig.store->openFolder(), std::nullopt);
        QCOMPARE(rig.store->folderOf(QStringLiteral("pl1")), std::nullopt);
        QCOMPARE(rig.library().playlists().size(), 2);
        QCOMPARE(rig.store->folderNames(), QStringList{QStringLiteral("Mornings")});
    }

    // The removal dialog: delete mode for the user's own playlist; a refused removal stays open
    // with the service's sentence, a removal that goes through closes the dialog and the
    // playlist's page.
    void removingAPlaylist()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(2, 2);
        QVERIFY(rig.link());
        MenusWindow shown(rig);
        const Collection playlist = playlistIn(rig.library(), QStringLiteral("pl1"));
        // The playlist's page is opened first so that the last check of this test can show that
        // the removal closed it.
        rig.store->openRelease(playlist);

        QVERIFY(shown.menus.showPlaylistMenu(shown.view.get(), playlist, shown.globalPoint()));
        QVERIFY(shown.choose(QStringLiteral("delete")));
        QTRY_VERIFY(shown.find(QStringLiteral("removePlaylistDialog")));
        // The generated playlists are counted from zero, so pl1 is called "Playlist 1".
        QCOMPARE(shown.find(QStringLiteral("removePlaylistDialog"))->property("title").toString(),
                 QStringLiteral("Delete \u201CPlaylist 1\u201D?"));

        // The failure applies to one request: the first confirmation gets the 500, and the second
        // press goes through without any reset.
        rig.spotify.api.failNext(QStringLiteral("/v1/me/library"), Api::status(500));
        QVERIFY(shown.press(QStringLiteral("confirmRemoval")));
        QTRY_COMPARE(shown.find(QStringLiteral("removeError"))->property("text").toString(),
                     QStringLiteral("Couldn\u2019t save that. Try again."));
        // After the refusal the playlist has to be in the library still, not dropped ahead of the
        // service's answer.
        QCOMPARE(rig.library().playlists().size(), 2);

        // Forgets the refused attempt, so that first() below is the request of the second press.
        rig.spotify.api.clearRequests();
        QVERIFY(shown.press(QStringLiteral("confirmRemoval")));
        QTRY_VERIFY(!shown.find(QStringLiteral("removePlaylistDialog")));
        QCOMPARE(rig.library().playlists().size(), 1);
        QCOMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/me/library")).first().method, QByteArray("DELETE"));
        QVERIFY(!rig.store->topEntry().isRelease());
    }

    // "Remove from Your Library" on an album asks for the library permission first; without it
    // nothing is sent.
    void removingAnAlbum()
    {
        LibraryStoreRig rig;
        rig.spotify.api.setSavedAlbumCount(2);
        // The granted scopes allow playback and playlist changes but not changes to the saved
        // library, which is what makes the removal ask for permission.
        QVERIFY(rig.link(QStringLiteral("streaming playlist-modify-private")));
        MenusWindow shown(rig);
        const Collection album = rig.library().savedAlbums().first();
        QVERIFY(shown.menus.showLibraryItemMenu(shown.view.get(), album, shown.globalPoint()));
        QVERIFY(shown.find(QStringLiteral("albumMenu")));
        QVERIFY(shown.choose(QStringLiteral("remove")));
        QTRY_VERIFY(shown.find(QStringLiteral("permissionPrompt")));
        // As with the folder picker, close() sits three parents above the named content. Closing
        // the prompt stands for the user declining.
        QVERIFY(QMetaObject::invokeMethod(shown.find(QStringLiteral("permissionPrompt"))->parentItem()->parentItem()->parentItem(), "close"));
        QTRY_VERIFY(!shown.find(QStringLiteral("permissionPrompt")));
        // A request that must not happen cannot be polled for, so the event loop gets a short time
        // in which a stray one would show up.
        QTest::qWait(20);
        QCOMPARE(rig.spotify.api.requestCount(QStringLiteral("/v1/me/library")), 0);
        QCOMPARE(rig.library().savedAlbums().size(), 2);
    }
};

// The tests show real windows, so this needs the GUI application that QTEST_MAIN sets up.
QTEST_MAIN(LibraryMenusTest)
#include "library_menus_test.moc"
