#include "support/manual_clock.h"
#include "services/metadata/locale_country_code.h"
#include "services/metadata/merge_similar_artist_lists.h"
#include "services/metadata/metadata_service.h"
#include "core/async/pending_result.h"
#include "core/net/quoted_query_term.h"

#include "support/task_probe.h"

#include <QTest>

#include <stdexcept>

namespace {

// Restores a set of environment variables when the test ends.
class SavedEnvironment
{
public:
    explicit SavedEnvironment(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    ~SavedEnvironment()
    {
        for (const auto &saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

QCoro::Task<int> valueAfter(Clock &clock, qint64 ms, int value)
{
    co_await clock.sleep(ms);
    co_return value;
}

QCoro::Task<int> failureAfter(Clock &clock, qint64 ms)
{
    co_await clock.sleep(ms);
    throw std::runtime_error("failed");
}

} // namespace

class MetadataRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countryFromLocaleName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("country");
        QTest::newRow("en_IN") << "en_IN" << "in";
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << "us";
        QTest::newRow("de-DE") << "de-DE" << "de";
        QTest::newRow("upper-case region") << "pt_BR" << "br";
        QTest::newRow("one part") << "en" << "in";
        QTest::newRow("script before region") << "zh_Hant_TW" << "in";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << "in";
        QTest::newRow("modifier kept in the part") << "ca_ES@valencia" << "in";
        QTest::newRow("digits") << "es_419" << "in";
        QTest::newRow("letters outside a to z") << "xx_ÜS" << "in";
        QTest::newRow("empty") << "" << "in";
        QTest::newRow("empty second part") << "en_.UTF-8" << "in";
    }

    void countryFromLocaleName()
    {
        QFETCH(QString, locale);
        QFETCH(QString, country);
        QCOMPARE(::countryFromLocaleName(locale), country);
    }

    void localeVariablesAreReadInOrder()
    {
        const SavedEnvironment saved{"LC_ALL", "LC_MESSAGES", "LANG"};
        qputenv("LC_ALL", "fr_FR.UTF-8");
        qputenv("LC_MESSAGES", "de_DE.UTF-8");
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(localeCountryCode(), QStringLiteral("fr"));
        // An empty variable counts as unset.
        qputenv("LC_ALL", "");
        QCOMPARE(localeCountryCode(), QStringLiteral("de"));
        qunsetenv("LC_MESSAGES");
        QCOMPARE(localeCountryCode(), QStringLiteral("us"));
        qunsetenv("LANG");
        qunsetenv("LC_ALL");
        QCOMPARE(localeCountryCode(), ::countryFromLocaleName(QLocale::system().name()));
    }

    void quotedQueryTerm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("term");
        QTest::newRow("plain") << "Lumen Tide" << "artist:\"Lumen Tide\"";
        QTest::newRow("double quotes") << "Say \"Hi\"" << "artist:\"Say \\\"Hi\\\"\"";
        QTest::newRow("backslash") << "AC\\DC" << "artist:\"AC\\\\DC\"";
        QTest::newRow("trailing backslash cannot eat the quote") << "Tide\\" << "artist:\"Tide\\\\\"";
        QTest::newRow("an attempt to add a term") << "x\" OR artist:\"y" << "artist:\"x\\\" OR artist:\\\"y\"";
        QTest::newRow("empty") << "" << "artist:\"\"";
        QTest::newRow("other scripts") << "空の音" << "artist:\"空の音\"";
    }

    void quotedQueryTerm()
    {
        QFETCH(QString, value);
        QFETCH(QString, term);
        QCOMPARE(::quotedQueryTerm(QStringLiteral("artist"), value), term);
    }

    void mergeSimilarArtistLists_data()
    {
        QTest::addColumn<QStringList>("deezer");
        QTest::addColumn<QStringList>("listenBrainz");
        QTest::addColumn<QStringList>("merged");
        // A and C share the sum 2; ties keep Deezer's order.
        QTest::newRow("shared first, then turns") << QStringList{"A", "B", "C"} << QStringList{"C", "D", "A"}
                                                  << QStringList{"A", "C", "B", "D"};
        QTest::newRow("smaller sum first") << QStringList{"A", "B", "C", "D"} << QStringList{"D", "C"}
                                           << QStringList{"C", "D", "A", "B"};
        QTest::newRow("case and blanks compare equal, Deezer spelling wins")
            << QStringList{" Glass Harbour", "Kettle Smoke"} << QStringList{"glass harbour ", "KETTLE smoke", "Ravi Sen"}
            << QStringList{" Glass Harbour", "Kettle Smoke", "Ravi Sen"};
        QTest::newRow("a repeated ListenBrainz name counts at its last place")
            << QStringList{"X", "Y"} << QStringList{"X", "Y", "Z", "X"} << QStringList{"Y", "X", "Z"};
        QTest::newRow("a repeated Deezer name appears once") << QStringList{"A", "a", "B"} << QStringList{"A"}
                                                             << QStringList{"A", "B"};
        QTest::newRow("blank names are dropped") << QStringList{"", "A"} << QStringList{"  ", "B"}
                                                 << QStringList{"A", "B"};
        QTest::newRow("only ListenBrainz") << QStringList{} << QStringList{"P", "Q"} << QStringList{"P", "Q"};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QStringList{};
        QStringList many;
        QStringList others;
        for (int i = 0; i < 12; ++i) {
            many << QStringLiteral("d%1").arg(i);
            others << QStringLiteral("l%1").arg(i);
        }
        QStringList firstSixteen;
        for (int i = 0; i < 8; ++i)
            firstSixteen << QStringLiteral("d%1").arg(i) << QStringLiteral("l%1").arg(i);
        QTest::newRow("cut to 16") << many << others << firstSixteen;
    }

    void mergeSimilarArtistLists()
    {
        QFETCH(QStringList, deezer);
        QFETCH(QStringList, listenBrainz);
        QFETCH(QStringList, merged);
        QCOMPARE(::mergeSimilarArtistLists(deezer, listenBrainz), merged);
    }

    void wikipediaNameForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form");
        QTest::newRow("blanks and signs") << "AC/DC " << "acdc";
        QTest::newRow("accents are letters") << "Sigur Rós" << "sigurrós";
        QTest::newRow("digits stay") << "Blink-182" << "blink182";
        QTest::newRow("other scripts") << "空の 音" << "空の音";
        QTest::newRow("nothing left") << "!!! ..." << "";
    }

    void wikipediaNameForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        QCOMPARE(MetadataService::wikipediaNameForm(text), form);
    }

    void awaitWithinGivesTheValueOrNothing()
    {
        ManualClock clock;
        auto inTime = startProbe(awaitWithin(clock, 1000, nullptr, valueAfter(clock, 999, 7)));
        auto late = startProbe(awaitWithin(clock, 1000, nullptr, valueAfter(clock, 1500, 8)));
        auto lateFailure = startProbe(awaitWithin(clock, 1000, nullptr, failureAfter(clock, 2000)));
        auto failure = startProbe(awaitWithin(clock, 1000, nullptr, failureAfter(clock, 10)));
        clock.advance(999);
        QVERIFY(inTime->done);
        QCOMPARE(inTime->value, std::optional<std::optional<int>>(7));
        QVERIFY(failure->done);
        QVERIFY(failure->errorAs<std::runtime_error>());
        QVERIFY(!late->done);
        clock.advance(1);
        QVERIFY(late->done && lateFailure->done);
        QCOMPARE(late->value, std::optional<std::optional<int>>(std::optional<int>()));
        QVERIFY(!lateFailure->error);
        // The late outcomes arrive and are dropped.
        clock.advance(2000);
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void pendingResultIsSharedByItsWaiters()
    {
        ManualClock clock;
        auto pending = PendingResult<int>::start(valueAfter(clock, 100, 5));
        auto first = startProbe([](std::shared_ptr<PendingResult<int>> p) -> QCoro::Task<int> { co_return co_await p->wait(); }(pending));
        auto second = startProbe([](std::shared_ptr<PendingResult<int>> p) -> QCoro::Task<int> { co_return co_await p->wait(); }(pending));
        QVERIFY(!first->done && !second->done);
        clock.advance(100);
        QCOMPARE(first->value, std::optional<int>(5));
        QCOMPARE(second->value, std::optional<int>(5));
        QVERIFY(pending->isFinished());
        QVERIFY(!pending->settle(6));
    }
};

QTEST_GUILESS_MAIN(MetadataRulesTest)
#include "metadata_rules_test.moc"
