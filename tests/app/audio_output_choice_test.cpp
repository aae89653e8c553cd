#include "app/store/app_settings.h"

#include "support/store_fixture.h"

#include <QTest>

#include <QCoroTask>

#include <boost/json/parse.hpp>

namespace {

std::optional<QString> savedOutput(const StoreFixture &fixture)
{
    const boost::json::object file = fixture.file(AppSettings::FileName);
    const auto found = file.find("audio_output");
    if (found == file.end() || !found->value().is_string())
        return std::nullopt;
    return QString::fromUtf8(found->value().as_string().c_str());
}

} // namespace

// The output picker's choice: saved once the Player plays on it, and chosen again at the next start.
class AudioOutputChoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void workingChoiceIsRememberedAcrossARestart();
    void failingChoiceIsNotSaved();
    void defaultOutputIsKeptAsNone();
};

void AudioOutputChoiceTest::workingChoiceIsRememberedAcrossARestart()
{
    StoreFixture fixture;
    AppStore &store = fixture.startWith(boost::json::parse(R"({"welcomed":true})").as_object());
    QVERIFY(fixture.player->selectedOutputs.isEmpty());
    QVERIFY(QCoro::waitFor(store.chooseAudioOutput(QStringLiteral("sink-2"))));
    QCOMPARE(fixture.player->selectedOutputs, (QList<std::optional<QString>>{QStringLiteral("sink-2")}));
    QCOMPARE(savedOutput(fixture), std::optional<QString>(QStringLiteral("sink-2")));

    AppStore &restarted = fixture.reload();
    QCOMPARE(restarted.audioOutput(), std::optional<QString>(QStringLiteral("sink-2")));
    QCOMPARE(fixture.player->selectedOutputs, (QList<std::optional<QString>>{QStringLiteral("sink-2")}));

    // Back to the default output: nothing to choose at the next start.
    QVERIFY(QCoro::waitFor(restarted.chooseAudioOutput(std::nullopt)));
    QCOMPARE(savedOutput(fixture), std::nullopt);
    fixture.reload();
    QVERIFY(fixture.player->selectedOutputs.isEmpty());
}

void AudioOutputChoiceTest::failingChoiceIsNotSaved()
{
    StoreFixture fixture;
    AppStore &store = fixture.startWith(boost::json::parse(R"({"welcomed":true,"audio_output":"sink-1"})").as_object());
    // The stored output is chosen again at start.
    QCOMPARE(fixture.player->selectedOutputs, (QList<std::optional<QString>>{QStringLiteral("sink-1")}));
    fixture.player->outputWorks = false;
    QVERIFY(!QCoro::waitFor(store.chooseAudioOutput(QStringLiteral("broken-sink"))));
    QCOMPARE(fixture.player->selectedOutputs.size(), 2);
    QCOMPARE(store.audioOutput(), std::optional<QString>(QStringLiteral("sink-1")));
    QVERIFY(fixture.file(AppSettings::FileName).empty());
}

void AudioOutputChoiceTest::defaultOutputIsKeptAsNone()
{
    // The test run's default sink, chosen by its id, is stored as no choice.
    StoreFixture fixture;
    AppStore &store = fixture.startWith(boost::json::parse(R"({"welcomed":true})").as_object());
    QVERIFY(QCoro::waitFor(store.chooseAudioOutput(QStringLiteral("tallowen_speakers"))));
    QCOMPARE(savedOutput(fixture), std::nullopt);
    QCOMPARE(store.audioOutput(), std::nullopt);
}

QTEST_GUILESS_MAIN(AudioOutputChoiceTest)
#include "audio_output_choice_test.moc"
