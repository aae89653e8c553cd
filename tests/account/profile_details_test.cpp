#include "account/profile/profile_picture.h"
#include "support/store_fixture.h"

#include <QFile>
#include <QTest>

class ProfileDetailsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameAndAddressAreTidied()
    {
        StoreFixture fixture;
        fixture.store().setUserName(QStringLiteral("  Robin Vale \t"));
        fixture.store().setUserEmail(QStringLiteral(" Robin.Vale@GMAIL.com "));
        AppStore &reloaded = fixture.reload();
        QCOMPARE(reloaded.userName(), QStringLiteral("Robin Vale"));
        QCOMPARE(reloaded.userEmail(), QStringLiteral("robin.vale@gmail.com"));
    }

    void pictureLivesInItsProtectedFile()
    {
        StoreFixture fixture;
        const QString path = fixture.folder.file(ProfilePictureFileName);
        QCOMPARE(fixture.store().profilePicture(), std::nullopt);

        const QByteArray picture("\xff\xd8\xff\xe0 not quite a JPEG \x00\x01", 24);
        fixture.store().setProfilePicture(picture);
        QVERIFY(QFile::exists(path));
        QCOMPARE(fixture.folder.protectedFile(ProfilePictureFileName).readText(), std::optional<QString>(QString::fromLatin1(picture.toBase64())));
        QCOMPARE(fixture.reload().profilePicture(), std::optional<QByteArray>(picture));

        // Removing deletes the file; removing again changes nothing.
        fixture.store().setProfilePicture(std::nullopt);
        QVERIFY(!QFile::exists(path));
        fixture.store().setProfilePicture(std::nullopt);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(fixture.reload().profilePicture(), std::nullopt);
    }

    void damagedPicturesLoadAsNone()
    {
        StoreFixture fixture;
        // Not Base64.
        fixture.folder.protectedFile(ProfilePictureFileName).writeText(QStringLiteral("this is * not base64!"));
        QCOMPARE(loadProfilePicture(fixture.folder), std::nullopt);
        // Not protected for this user.
        QVERIFY(fixture.appData.writeFile(QStringLiteral("Tallowen/profile_picture.dat"), QByteArray("aGVsbG8=")));
        QCOMPARE(loadProfilePicture(fixture.folder), std::nullopt);
        QCOMPARE(fixture.reload().profilePicture(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ProfileDetailsTest)
#include "profile_details_test.moc"
