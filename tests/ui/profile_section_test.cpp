/*
 * Checks the profile section's model: its listening-time and membership texts, the name and Gmail
 * fields, the picture and the library figures. The text functions are static and are tested with
 * plain values. The other tests take an AppStore from a StoreFixture and give it to the model,
 * along with the fixture's clock, which a test moves by hand to see the saved mark expire. Changes
 * are checked in the model and mostly in the store too, since refused input must leave the stored
 * value alone.
 */
#include "profile_section_model.h"

#include "app/bridge/photo_pick_error.h"
#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Picked = std::optional<QByteArray>;

// A picker that answers with `answer`, or throws `error` when it is set.
ProfileSectionModel::PhotoPicker pickerGiving(Picked answer, std::optional<QString> error, QStringList *titles)
{
    // `answer` and `error` are copied into the lambda, but `titles` is a pointer, so the caller's
    // list must outlive the picker. The captures belong to the lambda object and not to the
    // coroutine, so the lambda must also outlive any task it started.
    return [answer, error, titles](QString title) -> QCoro::Task<Picked> {
        titles->append(title);
        if (error)
            throw PhotoPickError(*error);
        co_return answer;
    };
}

} // namespace

class ProfileSectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on the edges of three ranges: whole minutes below one hour, one decimal from 1
    // h to under 10 h, and whole hours from 10 h. A half rounds up: 29,000 ms is 0.48 min and
    // gives 0, while 30,000 ms is 0.5 min and gives 1.
    void listenedTime_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        const qint64 hour = 3'600'000;
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 min");
        QTest::newRow("29 s") << qint64(29'000) << QStringLiteral("0 min");
        QTest::newRow("half a minute rounds up") << qint64(30'000) << QStringLiteral("1 min");
        QTest::newRow("20 min") << qint64(20 * 60'000) << QStringLiteral("20 min");
        // 3,576,000 / 60,000 is 59.6, which rounds to 60 but is still shown in minutes: the unit
        // is chosen from the time before rounding.
        QTest::newRow("59.6 min") << qint64(3'576'000) << QStringLiteral("60 min");
        QTest::newRow("one hour") << hour << QStringLiteral("1.0 h");
        // 2.35 h is 8,460,000 ms, or 23.5 tenths of an hour, which goes up to 24 tenths.
        QTest::newRow("2.35 h, the half up") << qint64(2.35 * hour) << QStringLiteral("2.4 h");
        QTest::newRow("9.94 h") << qint64(9.94 * hour) << QStringLiteral("9.9 h");
        QTest::newRow("10 h, no decimal") << 10 * hour << QStringLiteral("10 h");
        QTest::newRow("12.6 h") << qint64(12.6 * hour) << QStringLiteral("13 h");
        QTest::newRow("412.5 h") << qint64(412.5 * hour) << QStringLiteral("413 h");
    }

    void listenedTime()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(ProfileSectionModel::listenedText(ms), text);
    }

    // The join time wins over the listen even when it is the later of the two. The listen is used
    // only without a join time, and with neither the text is empty.
    void memberSince()
    {
        const QTimeZone zone("Europe/Dublin");
        const QDateTime joined(QDate(2026, 11, 7), QTime(10, 0), zone);
        // Half past midnight on New Year's Day: in a zone further west it is still December 2024,
        // so the month is right only if the given zone is used.
        const QDateTime listened(QDate(2025, 1, 1), QTime(0, 30), zone);
        QCOMPARE(ProfileSectionModel::memberSinceText(joined, listened, zone), QStringLiteral("Member since Nov 2026"));
        QCOMPARE(ProfileSectionModel::memberSinceText(std::nullopt, listened, zone), QStringLiteral("Member since Jan 2025"));
        QCOMPARE(ProfileSectionModel::memberSinceText(std::nullopt, std::nullopt, zone), QString());
    }

    void theUserName()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        store.setUserName(QStringLiteral("Mira"));
        ProfileSectionModel profile(fixture.clock);
        profile.setStore(&store);
        QCOMPARE(profile.displayName(), QStringLiteral("Mira"));

        // The rules onboarding keeps: a name they refuse is said and never stored.
        QVERIFY(!profile.commitUserName(QStringLiteral(" R ")));
        // Trimmed, " R " is a single letter, so the length rule answers.
        QCOMPARE(profile.userNameError(), QStringLiteral("At least 2 letters."));
        QVERIFY(!profile.commitUserName(QStringLiteral("Mira<3")));
        // The "<" is what is refused; the digit is allowed.
        QCOMPARE(profile.userNameError(), QStringLiteral("Letters, numbers, spaces, - _ . only."));
        QVERIFY(!profile.commitUserName(QStringLiteral("   ")));
        QVERIFY(!profile.saved());
        QCOMPARE(store.userName(), QStringLiteral("Mira"));

        // Trimmed, this equals the stored name, so there is nothing to commit. It gives false like
        // a refusal, but without an error, and it clears the previous one.
        QVERIFY(!profile.commitUserName(QStringLiteral("Mira ")));
        QCOMPARE(profile.userNameError(), QString());
        QVERIFY(!profile.saved()); // the same name again

        QVERIFY(profile.commitUserName(QStringLiteral("  Robin Vale ")));
        QCOMPARE(store.userName(), QStringLiteral("Robin Vale"));
        // The name is already in the settings file when the commit returns; no wait is needed.
        QCOMPARE(fixture.file(QStringLiteral("settings.json")).at("user_name").as_string(), "Robin Vale");
        QVERIFY(profile.saved());
        // The mark lasts exactly SavedMarkMs: one millisecond before the end it still shows, and
        // at the end it is gone.
        fixture.clock.advance(ProfileSectionModel::SavedMarkMs - 1);
        QVERIFY(profile.saved());
        fixture.clock.advance(1);
        QVERIFY(!profile.saved());
    }

    // beginGmailChange() returns the address to go on with, or an empty string when no change
    // starts. After a start the change stays open until endGmailChange() says how it went.
    void theGmailField()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ProfileSectionModel profile(fixture.clock);
        profile.setStore(&store);
        QSignalSpy resets(&profile, &ProfileSectionModel::gmailFieldReset);

        // Trimmed and lower-cased, this matches the stored address, so no change starts.
        QCOMPARE(profile.beginGmailChange(QStringLiteral(" MIRA@gmail.com ")), QString()); // the stored one
        QCOMPARE(profile.beginGmailChange(QString()), QString());
        QCOMPARE(profile.gmailError(), QStringLiteral("Enter your Gmail address."));
        QVERIFY(!profile.gmailChangeRunning());

        // The address comes back trimmed and lower-cased, with its dot kept. A valid start also
        // clears the earlier error.
        QCOMPARE(profile.beginGmailChange(QStringLiteral("Robin.Vale@Gmail.com ")), QStringLiteral("robin.vale@gmail.com"));
        QCOMPARE(profile.gmailError(), QString());
        QVERIFY(profile.gmailChangeRunning());
        QCOMPARE(profile.beginGmailChange(QStringLiteral("other.person@gmail.com")), QString()); // one at a time

        profile.endGmailChange(false);
        QVERIFY(!profile.gmailChangeRunning());
        QCOMPARE(resets.count(), 1);
        // After a failed change the signal carries the stored address, so that the field can go
        // back to it.
        QCOMPARE(resets.first().first().toString(), QStringLiteral("mira@gmail.com"));
        QVERIFY(!profile.saved());

        // A failed change does not block the next one, even for the same address.
        QVERIFY(!profile.beginGmailChange(QStringLiteral("robin.vale@gmail.com")).isEmpty());
        profile.endGmailChange(true);
        // Success sends no reset, so the count stays at the one from the failure.
        QCOMPARE(resets.count(), 1);
        QVERIFY(profile.saved());
    }

    // The optional values travel as QVariant columns; an invalid QVariant stands for "none", and
    // thePicture() turns it back into an empty optional.
    void thePicture_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QVariant>("error");
        QTest::addColumn<bool>("stored");
        QTest::newRow("cancelled") << QVariant() << QVariant() << false;
        QTest::newRow("the picker's error")
            << QVariant() << QVariant(QStringLiteral("That file couldn't be read as a picture.")) << false;
        QTest::newRow("chosen") << QVariant(QByteArray("\xFF\xD8\xFF jpeg")) << QVariant() << true;
    }

    void thePicture()
    {
        QFETCH(QVariant, answer);
        QFETCH(QVariant, error);
        QFETCH(bool, stored);
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ProfileSectionModel profile(fixture.clock);
        profile.setStore(&store);
        QStringList titles;
        profile.setPhotoPicker(pickerGiving(answer.isValid() ? Picked(answer.toByteArray()) : std::nullopt,
                                            error.isValid() ? std::optional<QString>(error.toString()) : std::nullopt, &titles));
        QCOMPARE(profile.photoActionText(), QStringLiteral("Add a photo"));

        profile.pickPicture();
        // The picker is a coroutine, so the test runs the event loop until the model is no longer
        // busy.
        QTRY_VERIFY(!profile.photoBusy());
        QCOMPARE(titles, QStringList{QStringLiteral("Choose your profile picture")});
        // An invalid QVariant gives an empty string, so for the cancelled and chosen rows this
        // line demands that there is no error.
        QCOMPARE(profile.photoError(), error.toString());
        QCOMPARE(profile.hasPicture(), stored);
        QCOMPARE(store.profilePicture().has_value(), stored);
        QCOMPARE(profile.photoActionText(), stored ? QStringLiteral("Change photo") : QStringLiteral("Add a photo"));
        if (stored) {
            profile.removePicture();
            QVERIFY(!store.profilePicture());
        }
    }

    void chipsAndFigures()
    {
        StoreFixture fixture;
        AppStore &store = fixture.startPastGates();
        ProfileSectionModel profile(fixture.clock);
        profile.setStore(&store);
        QCOMPARE(profile.spotifyText(), QStringLiteral("Spotify not connected"));
        QVERIFY(!profile.gmailVerified());
        QCOMPARE(profile.memberSince(), QString()); // no join time, no listens
        QCOMPARE(profile.songsPlayed(), 0);
        QCOMPARE(profile.listened(), QStringLiteral("0 min"));

        Track track;
        track.id = QStringLiteral("t1");
        track.title = QStringLiteral("Harbour Lights");
        track.artist = QStringLiteral("Mira Sol");
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(fixture.clock.nowMs());
        // A copy with its own id and title, so the store sees two different songs.
        Track other = track;
        other.id = QStringLiteral("t2");
        other.title = QStringLiteral("Low Tide");
        store.recordListen(track, 20 * 60'000, true, at);
        // The times add up to 20 + 100 = 120 minutes, which is past one hour and so reads "2.0 h".
        store.recordListen(other, 100 * 60'000, true, at.addSecs(1500));
        store.toggleLike(track);
        QCOMPARE(profile.songsPlayed(), 2);
        QCOMPARE(profile.listened(), QStringLiteral("2.0 h"));
        QCOMPARE(profile.likedCount(), 1);
        // With no join time, the month comes from the earlier of the two listens; the second is 25
        // minutes later.
        QCOMPARE(profile.memberSince(), ProfileSectionModel::memberSinceText(std::nullopt, at));

        // Linked, before the profile has loaded.
        QVERIFY(fixture.linkSpotify());
        QCOMPARE(profile.spotifyText(), QStringLiteral("Spotify · Connected"));
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a GUI application.
QTEST_GUILESS_MAIN(ProfileSectionTest)
#include "profile_section_test.moc"
