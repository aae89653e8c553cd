/*
 * Drives the playlist editor model through creating, editing and cover choosing against a fake
 * Spotify web API. Each test links a LibraryStoreRig and hands it to an Editor, which plugs its
 * own lambdas in where the model wants a photo, a permission or a place to keep a cover. The tests
 * change the Editor's fields between steps, and the lambdas read them when they are called.
 * Choosing and saving run asynchronously, so two helpers start the work and wait for the busy flag
 * to drop; the checks then read the model, the recorded requests and the store.
 */
#include "ui/release/playlist_editor_model.h"

#include "app/bridge/photo_pick_error.h"
#include "app/store/app_store.h"
#include "platform/cover/cover_encoder.h"
#include "spotify/library/spotify_client_interface.h"
#include "support/fakes/spotify/library_store_rig.h"
#include "support/picture_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <boost/json/value.hpp>

namespace {

using Api = FakeSpotifyWebApi;
using Picked = std::optional<QByteArray>;

// A photo too detailed to fit the upload as it is: random pixels do not compress.
QByteArray noisyPhoto()
{
    QImage image(900, 700, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so the photo's size does not vary from
    // one run to the next.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 keeps one 32-bit value per pixel, so a scan line can be filled as an array
        // of QRgb. The format wants the top byte at 0xFF, hence the OR on each random value.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    // PNG is lossless, so the noise survives: 900 x 700 pixels with three random bytes each come
    // to about 1.9 million bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An editor over the rig's store whose picker answers with `picked` (or throws `error`), and whose
// permission prompt answers `allowed`; it counts what it was asked.
struct Editor {
    // With no playlist the model stays in its initial state, a new playlist. With one, it is
    // switched to editing before the playlist is set.
    explicit Editor(LibraryStoreRig &rig, std::optional<Collection> playlist = std::nullopt)
    {
        model.setStore(rig.store);
        if (playlist) {
            model.setNew(false);
            model.setPlaylist(*playlist);
        }
        // The three lambdas capture `this`, so an Editor must stay where it was built; a copied or
        // moved one would carry lambdas that still point at the old object.
        model.setPhotoPicker([this](QString title) -> QCoro::Task<Picked> {
            // Recorded before the throw, so a pick that fails still counts as the picker having
            // been opened.
            titles << title;
            // An error wins over `picked`. Thrown inside the coroutine, it reaches the model when
            // the model awaits the task, not at the call itself.
            if (error)
                throw PhotoPickError(*error);
            co_return picked;
        });
        // The first flag is ignored; only requests that ask for the cover permission are counted.
        model.setPermissionGate([this](bool, bool cover) -> QCoro::Task<bool> {
            if (cover)
                ++coverPrompts;
            co_return allowed;
        });
        // Addresses are numbered by how many covers have been kept so far, so the first one ends
        // in "/1".
        model.setCoverKeeper([this](const QByteArray &bytes) {
            kept << bytes;
            return QStringLiteral("tallowen-cover:chosen/") + QString::number(kept.size());
        });
    }
    PlaylistEditorModel model;
    // Empty stands for a picker the user cancelled.
    Picked picked;
    std::optional<QString> error;
    bool allowed = true;
    QStringList titles;
    int coverPrompts = 0;
    QList<QByteArray> kept;
};

// True means only that picking ended. A cancelled, failed or refused choice ends that way too, so
// callers check hasChosenCover() and error() afterwards.
bool picked(Editor &editor)
{
    editor.model.chooseCover();
    return LinkedSpotifyRig::waitUntil([&editor] { return !editor.model.picking(); });
}

// As with picked(), a save that failed also gives true; error() tells the two apart.
bool saved(Editor &editor)
{
    editor.model.save();
    return LinkedSpotifyRig::waitUntil([&editor] { return !editor.model.saving(); });
}

} // namespace

class PlaylistEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new playlist: the name sent trimmed, private unless asked, the cover after it; the new
    // (empty) playlist's page opens.
    void createsWithACover()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(2, 3);
        QVERIFY(rig.link());
        Editor editor(rig);
        QCOMPARE(editor.model.title(), QStringLiteral("New playlist"));
        QCOMPARE(editor.model.saveLabel(), QStringLiteral("Create"));
        // The key has a fixed text while there is no name, then follows the trimmed name. A
        // playlist being edited uses its id instead, as editsDetails() shows.
        QCOMPARE(editor.model.colourKey(), QStringLiteral("new playlist"));
        // Spaces trim to nothing, so there is no name to save. saving() is read straight after
        // save(), without a wait, to show that no work was started.
        editor.model.setName(QStringLiteral("   "));
        QVERIFY(!editor.model.canSave());
        editor.model.save();
        QCOMPARE(editor.model.saving(), false);
        editor.model.setName(QStringLiteral("  Road Trip  "));
        QCOMPARE(editor.model.colourKey(), QStringLiteral("Road Trip"));
        QVERIFY(editor.model.canSave());

        const QByteArray cover = pictureBytes(QSize(300, 300), QColor(200, 120, 40), "JPEG");
        editor.picked = cover;
        QVERIFY(picked(editor));
        QCOMPARE(editor.titles, QStringList{PlaylistEditorModel::PickerTitle});
        QCOMPARE(editor.coverPrompts, 1);
        QVERIFY(editor.model.hasChosenCover());
        QCOMPARE(editor.model.chosenCover(), Picked(cover)); // a JPEG that fits goes as it is
        QCOMPARE(editor.model.coverAddress(), QStringLiteral("tallowen-cover:chosen/1"));

        // Drops the requests made while linking, so the counts below cover this save alone.
        rig.spotify.api.clearRequests();
        QSignalSpy finished(&editor.model, &PlaylistEditorModel::finished);
        QVERIFY(saved(editor));
        QCOMPARE(editor.model.error(), QString());
        QCOMPARE(finished.count(), 1);
        const QList<Api::Request> creates = rig.spotify.api.requestsTo(QStringLiteral("/v1/me/playlists"));
        QCOMPARE(creates.size(), 1);
        const boost::json::value body = creates.first().json();
        QCOMPARE(body.at("name").as_string(), "Road Trip");
        QCOMPARE(body.at("public").as_bool(), false);
        // The new playlist goes to the front of the library, ahead of the two generated ones, and
        // its id is needed to find the upload.
        const QString made = rig.library().playlists().first().id;
        const QList<Api::Request> uploads = rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/") + made + QStringLiteral("/images"));
        QCOMPARE(uploads.size(), 1);
        // The upload's body is base64 text; decoded, it must match the picked JPEG byte for byte.
        QCOMPARE(QByteArray::fromBase64(uploads.first().body), cover);
        QVERIFY(rig.library().playlists().first().artwork.startsWith(QStringLiteral("tallowen-cover:")));
        QVERIFY(rig.store->topEntry().isRelease());
        QCOMPARE(rig.store->topEntry().collection().id, made);
    }

    // A cover the service refuses leaves the new playlist made; Create again uploads the cover only.
    void aRefusedCoverIsSentAgainAlone()
    {
        LibraryStoreRig rig;
        QVERIFY(rig.link());
        Editor editor(rig);
        editor.model.setName(QStringLiteral("Late Bus"));
        editor.picked = pictureBytes(QSize(200, 200), Qt::darkCyan, "JPEG");
        QVERIFY(picked(editor));
        // Creating goes to /v1/me/playlists, which is outside this path, so it succeeds and the
        // 500 falls on the cover upload that follows.
        rig.spotify.api.failNext(QStringLiteral("/v1/playlists/"), Api::status(500));
        QVERIFY(saved(editor));
        QCOMPARE(editor.model.error(),
                 QStringLiteral("The playlist is made, but its cover didn\u2019t upload: Couldn\u2019t save that. Try again."));
        // The model remembers the playlist it made; the second save works on that one instead of
        // creating another.
        QVERIFY(editor.model.madePlaylist().has_value());
        QCOMPARE(rig.library().playlists().first().name, QStringLiteral("Late Bus"));
        // The page does not open while the cover is still outstanding. It opens after the second
        // save.
        QVERIFY(!rig.store->topEntry().isRelease());

        rig.spotify.api.clearRequests();
        QVERIFY(saved(editor));
        QCOMPARE(editor.model.error(), QString());
        QCOMPARE(rig.spotify.api.requestCount(QStringLiteral("/v1/me/playlists")), 0);
        QCOMPARE(rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/") + editor.model.madePlaylist()->id + QStringLiteral("/images")).size(), 1);
        QCOMPARE(rig.store->topEntry().collection().id, editor.model.madePlaylist()->id);
    }

    // Editing sends the name and the description, never the visibility, and opens no page.
    void editsDetails()
    {
        LibraryStoreRig rig;
        rig.spotify.api.generatePlaylists(1, 2);
        QVERIFY(rig.link());
        // A copy, so it keeps the values from before the save.
        const Collection playlist = rig.library().playlists().first();
        Editor editor(rig, playlist);
        QCOMPARE(editor.model.title(), QStringLiteral("Edit details"));
        QCOMPARE(editor.model.saveLabel(), QStringLiteral("Save"));
        QCOMPARE(editor.model.name(), playlist.name);
        QCOMPARE(editor.model.colourKey(), playlist.id);
        editor.model.setName(QStringLiteral(" Night Drives "));
        editor.model.setDescription(QStringLiteral("  for the coast road "));
        rig.spotify.api.clearRequests();
        QVERIFY(saved(editor));
        const QList<Api::Request> puts = rig.spotify.api.requestsTo(QStringLiteral("/v1/playlists/pl0"));
        QCOMPARE(puts.size(), 1);
        const boost::json::object body = puts.first().json().as_object();
        QCOMPARE(body.at("name").as_string(), "Night Drives");
        QCOMPARE(body.at("description").as_string(), "for the coast road");
        QVERIFY(!body.contains("public"));
        QCOMPARE(rig.library().playlists().first().name, QStringLiteral("Night Drives"));
        QVERIFY(!rig.store->topEntry().isRelease());
    }

    // A photo too large is made smaller before it is kept; bytes that are no picture, a picker
    // that fails or is cancelled, and a refused permission each leave no photo chosen.
    void choosingAPhoto()
    {
        LibraryStoreRig rig;
        QVERIFY(rig.link());
        Editor editor(rig);
        const QByteArray big = noisyPhoto();
        // Makes sure the photo really is over the limit; otherwise the size check below would
        // prove nothing.
        QVERIFY(big.size() > CoverEncoder::ByteLimit);
        editor.picked = big;
        QVERIFY(picked(editor));
        QVERIFY(editor.model.hasChosenCover());
        QVERIFY(editor.model.chosenCover()->size() <= CoverEncoder::ByteLimit);
        // Decoding as JPEG shows that the PNG was re-encoded, not just passed on.
        QVERIFY(!QImage::fromData(*editor.model.chosenCover(), "JPEG").isNull());
        editor.model.dropChosenCover();
        QVERIFY(!editor.model.hasChosenCover());
        QCOMPARE(editor.model.coverAddress(), QString());

        // These bytes start as a JPEG does but do not decode, so looking at the first two alone
        // would not catch them.
        editor.picked = QByteArrayLiteral("\xFF\xD8 not really a picture");
        QVERIFY(picked(editor));
        QVERIFY(!editor.model.hasChosenCover());
        QCOMPARE(editor.model.error(), QStringLiteral("That file isn't a picture Tallowen can open."));

        // `picked` still holds the bad bytes, but the picker throws before it reaches them, and
        // the error's text is shown unchanged.
        editor.error = QStringLiteral("Couldn\u2019t use that photo.");
        QVERIFY(picked(editor));
        QCOMPARE(editor.model.error(), QStringLiteral("Couldn\u2019t use that photo."));
        QVERIFY(!editor.model.hasChosenCover());

        editor.error.reset();
        editor.picked.reset(); // cancelled
        QVERIFY(picked(editor));
        // A cancelled pick is no failure, and it also clears the message left by the one before.
        QCOMPARE(editor.model.error(), QString());
        QVERIFY(!editor.model.hasChosenCover());

        editor.allowed = false;
        // Comparing the number of titles before and after shows that a refused permission stops
        // the choice before the picker opens.
        const int asked = int(editor.titles.size());
        QVERIFY(picked(editor));
        QCOMPARE(int(editor.titles.size()), asked);
        QCOMPARE(editor.model.error(), QString());
    }

    // Without the permission the save says what is missing, and the button takes taps again.
    void aMissingPermission()
    {
        LibraryStoreRig rig;
        QVERIFY(rig.link(QStringLiteral("streaming")));
        Editor editor(rig);
        // `allowed` is still true here, so the message below does not come from a refused prompt.
        editor.model.setName(QStringLiteral("Quiet"));
        QVERIFY(saved(editor));
        QCOMPARE(editor.model.error(), QStringLiteral("Tallowen needs permission to edit your playlists."));
        QVERIFY(editor.model.canSave());
    }
};

// QTEST_MAIN supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(PlaylistEditorTest)
#include "playlist_editor_test.moc"
