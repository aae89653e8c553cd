/*
 * Merges two ranked name lists in two passes that share one set of taken names: first the names
 * found in both, ordered by the sum of their positions, then both lists in turn. The second pass
 * can offer every name again because take() drops those already used.
 */
#include "services/metadata/merge_similar_artist_lists.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

constexpr qsizetype MaxNames = 16;

QString comparisonForm(const QString &name)
{
    return name.trimmed().toLower();
}

} // namespace

QStringList mergeSimilarArtistLists(const QStringList &deezerNames, const QStringList &listenBrainzNames)
{
    QHash<QString, qsizetype> positionInB;
    for (qsizetype i = 0; i < listenBrainzNames.size(); ++i)
        positionInB.insert(comparisonForm(listenBrainzNames.at(i)), i); // a repeat keeps its last position

    QStringList result;
    QSet<QString> taken;
    auto take = [&](const QString &name) {
        const QString form = comparisonForm(name);
        // A blank name is no artist; a repeated one would show the same artist twice.
        if (form.isEmpty() || taken.contains(form))
            return;
        taken.insert(form);
        result.append(name);
    };

    struct Shared {
        qsizetype sum;
        qsizetype positionInA;
    };
    QList<Shared> shared;
    QSet<QString> sharedForms;
    for (qsizetype i = 0; i < deezerNames.size(); ++i) {
        const QString form = comparisonForm(deezerNames.at(i));
        const auto found = positionInB.constFind(form);
        if (found == positionInB.cend() || sharedForms.contains(form))
            continue;
        sharedForms.insert(form);
        shared.append({i + found.value(), i});
    }
    // With A, B, C from Deezer and C, B from ListenBrainz, B scores 1+1 and C scores 2+0. The
    // stable sort keeps Deezer's order on such a tie, so the result is B, C, A.
    std::stable_sort(shared.begin(), shared.end(), [](const Shared &a, const Shared &b) { return a.sum < b.sum; });
    for (const Shared &entry : std::as_const(shared))
        take(deezerNames.at(entry.positionInA));

    const qsizetype longer = std::max(deezerNames.size(), listenBrainzNames.size());
    for (qsizetype d = 0; d < longer; ++d) {
        if (d < deezerNames.size())
            take(deezerNames.at(d));
        if (d < listenBrainzNames.size())
            take(listenBrainzNames.at(d));
    }
    // Cut only at the end, so shared names are the last to be lost.
    return result.mid(0, MaxNames);
}
