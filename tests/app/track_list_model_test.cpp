// The song lists the views show (Liked songs, Recently played): songs that come or go in one place
// move only the rows there, so a long list keeps its place and its recycled rows; a list changed in
// more places than that is read again whole; rows whose fields changed are read again alone.

#include "app/store/track_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// "a b c" -> three songs; "b*" is song b with another title.
QList<Track> songs(const QString &text)
{
    QList<Track> list;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Track track;
        track.id = word.chopped(word.endsWith(QLatin1Char('*')) ? 1 : 0);
        track.title = word;
        list.append(track);
    }
    return list;
}

QString titles(const TrackListModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.data(model.index(row), TrackListModel::TitleRole).toString());
    return result.join(QLatin1Char(' '));
}

} // namespace

class TrackListModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // "+<first>,<last>", "-<first>,<last>", "reset" or "" for no rows moved; then "~<row>" for
        // each row read again.
        QTest::addColumn<QString>("seen");

        QTest::newRow("a like at the top") << "b c d" << "a b c d" << "+0,0";
        QTest::newRow("an unlike in the middle") << "a b c d" << "a c d" << "-1,1";
        QTest::newRow("the undo puts it back") << "a c d" << "a b c d" << "+1,1";
        QTest::newRow("the oldest goes") << "a b c" << "a b" << "-2,2";
        QTest::newRow("more songs at the end") << "a b" << "a b c d e" << "+2,4";
        QTest::newRow("the first page of a reload, then all") << "a b c d e" << "a b" << "-2,4";
        QTest::newRow("into an empty list") << "" << "a b" << "+0,1";
        QTest::newRow("all gone") << "a b" << "" << "-0,1";
        QTest::newRow("a song replaced") << "a b c" << "a x c" << "reset";
        QTest::newRow("two moved") << "a b c" << "c b a" << "reset";
        QTest::newRow("a field changed") << "a b c" << "a b* c" << "~1";
        QTest::newRow("a field changed beside a removal") << "a b c d" << "a* c d" << "-1,1 ~0";
        QTest::newRow("the same list") << "a b c" << "a b c" << "";
    }

    void changes()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, seen);

        TrackListModel model;
        model.setTracks(songs(before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList happened;
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { happened << QStringLiteral("+%1,%2").arg(first).arg(last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) { happened << QStringLiteral("-%1,%2").arg(first).arg(last); });
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { happened << QStringLiteral("reset"); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &) { happened << QStringLiteral("~%1").arg(from.row()); });
        QSignalSpy counted(&model, &TrackListModel::countChanged);

        model.setTracks(songs(after));
        QCOMPARE(happened.join(QLatin1Char(' ')), seen);
        QCOMPARE(titles(model), after);
        QCOMPARE(counted.count(), songs(before).size() == songs(after).size() ? 0 : 1);
        QCOMPARE(model.count(), int(songs(after).size()));
    }
};

QTEST_GUILESS_MAIN(TrackListModelTest)
#include "track_list_model_test.moc"
