/*
 * Keeps the local library and the server's row for the signed-in user in step. A local change
 * marks the library dirty and starts a quiet period, after which one loop fetches the row,
 * compares its stamp with the last one seen, then applies, merges or uploads. The seen stamp, the
 * dirty flag and the user id decide which, and they are saved so that the decision survives a
 * restart. A single loop runs at a time; requests made meanwhile cause one more pass.
 */
#include "account/sync/library_sync.h"

#include "account/session/account_error.h"
#include "account/session/account_session.h"
#include "account/sync/library_snapshot_merge.h"
#include "core/appdata/json_files.h"
#include "core/net/http_client.h"
#include "core/net/query_builder.h"

#include <boost/json.hpp>

#include <utility>

namespace {

const QString SignInToSync = QStringLiteral("Sign in to sync.");
const QString NoInternet = QStringLiteral("No internet connection. It syncs when you\u2019re back online.");
const QString TooSlow = QStringLiteral("The server is taking too long. It tries again later.");
const QString NotTaken = QStringLiteral("The server didn\u2019t take your library just now. It tries again later.");
const QString NotSaved = QStringLiteral("The server didn\u2019t save your library. It tries again later.");
const QString CouldNotSync = QStringLiteral("Couldn\u2019t sync just now. It tries again later.");

// Snapshots are compared as this text, so a different key order alone would count as a change.
QString jsonText(const boost::json::value &value)
{
    const std::string text = boost::json::serialize(value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Strings come back without JSON quotes, so a stamp can be saved and compared as plain text; other
// types become their JSON text.
QString textOf(const boost::json::value &value)
{
    if (value.is_string())
        return QString::fromUtf8(value.get_string().data(), qsizetype(value.get_string().size()));
    return jsonText(value);
}

// The first row of a table answer, when the answer is a non-empty array of objects.
const boost::json::object *firstRow(const std::optional<boost::json::value> &answer)
{
    if (!answer || !answer->is_array() || answer->get_array().empty() || !answer->get_array().front().is_object())
        return nullptr;
    return &answer->get_array().front().get_object();
}

} // namespace

LibrarySync::LibrarySync(AccountSession &session, const AppDataFolder &dataFolder, SnapshotSource snapshotSource,
                         SnapshotApplier snapshotApplier, Clock &clock, QObject *parent)
    : LibrarySyncInterface(parent)
    , m_session(session)
    , m_dataFolder(dataFolder)
    , m_snapshotSource(std::move(snapshotSource))
    , m_snapshotApplier(std::move(snapshotApplier))
    , m_clock(clock)
{
    loadState();
    // The baseline is the library as the start left it: the first notification after start may
    // already be the user's change.
    try {
        // If this throws, the baseline stays unset and onLocalChange takes its first reading as
        // the baseline without marking anything dirty.
        m_lastLocalJson = localJson();
    } catch (const std::exception &) {
    }
}

LibrarySync::~LibrarySync()
{
    if (m_debounce)
        m_clock.cancel(m_debounce);
}

QString LibrarySync::localJson() const
{
    return jsonText(m_snapshotSource());
}

void LibrarySync::onLocalChange()
{
    try {
        const QString json = localJson();
        if (m_lastLocalJson && json == *m_lastLocalJson)
            return;
        const bool hadBaseline = m_lastLocalJson.has_value();
        // The baseline moves even while a remote snapshot is being applied, so the applier's own
        // changes are never taken for the user's.
        m_lastLocalJson = json;
        if (!hadBaseline || m_applying)
            return;
        m_dirty = true;
        // Saved before the sign-in test, so a change made while signed out is still sent after a
        // later sign-in.
        saveState();
        if (!m_session.signedIn())
            return;
        // Each further change restarts the wait, so a burst of edits leads to one sync after the
        // last of them.
        if (m_debounce)
            m_clock.cancel(m_debounce);
        m_debounce = m_clock.singleShot(QuietPeriodMs, this, [this] {
            m_debounce = 0;
            syncNow();
        });
    } catch (const std::exception &) {
        // A listener never fails towards the store.
    }
}

void LibrarySync::syncNow()
{
    if (!m_session.signedIn())
        return;
    if (m_running) {
        m_rerun = true;
        return;
    }
    // Must be set before runLoop: the task starts at once and may end without suspending, and it
    // clears m_running itself. Set afterwards, the result would never be settled.
    m_running = std::make_shared<PendingResult<bool>>();
    runLoop();
}

QCoro::Task<void> LibrarySync::sync()
{
    syncNow();
    // The copy keeps the result alive after runLoop lets go of it. It is empty when nothing runs,
    // for example when signed out, and sync() then returns at once.
    const std::shared_ptr<PendingResult<bool>> running = m_running;
    if (running)
        co_await running->wait();
}

void LibrarySync::runLoop()
{
    // Runs on its own; the shared result is held here, not passed in, so it outlives the loop.
    [](LibrarySync *self) -> QCoro::Task<void> {
        co_await self->syncLoop();
        // Cleared before settling, so a resumed waiter that calls syncNow starts a new run instead
        // of flagging one that has ended.
        const std::shared_ptr<PendingResult<bool>> running = std::exchange(self->m_running, {});
        if (running)
            running->settle(true);
    }(this);
}

QCoro::Task<void> LibrarySync::syncLoop()
{
    do {
        // Reset before the pass, not after, so a request that arrives during it is kept. Several
        // such requests still give only one more pass.
        m_rerun = false;
        co_await syncOnce();
    } while (m_rerun && m_session.signedIn());
}

QCoro::Task<void> LibrarySync::syncOnce()
{
    m_syncing = true;
    m_syncError.reset();
    Q_EMIT changed();

    try {
        const QString userId = m_session.userId();
        // The stamp belongs to the former user's row. Without it and with the dirty flag set, an
        // existing row of the new user is merged, not taken over or overwritten.
        if (m_user != userId) {
            m_user = userId;
            m_seen.reset();
            m_dirty = true;
        }

        auto fetching = fetchRemote();
        const std::optional<Row> row = co_await std::move(fetching);
        // Read after the fetch: a change made while it ran counts.
        std::optional<boost::json::object> toUpload;
        if (!row) {
            // No row yet: the library is uploaded even when it is not dirty.
            toUpload = m_snapshotSource();
        } else if (row->updatedAt == m_seen) {
            if (m_dirty)
                toUpload = m_snapshotSource();
            else
                markSynced();
        } else if (!m_dirty) {
            // The stamp is stored only after applying, so if the applier throws, the next pass
            // sees the row as new and tries again. Example: seen T1, not dirty, row T2: the row is
            // applied and seen becomes T2.
            applyRemote(row->data);
            m_seen = row->updatedAt;
            markSynced();
        } else {
            // Both sides changed, as with seen T1, dirty and row T2. If the upload then fails,
            // seen and dirty stay as they were and the next pass merges again, which adds no
            // repeats.
            boost::json::object merged = mergeLibrarySnapshots(m_snapshotSource(), row->data);
            applyRemote(merged);
            toUpload = std::move(merged);
        }

        if (toUpload) {
            const QString before = localJson();
            auto uploading = upload(std::move(*toUpload));
            const QString updatedAt = co_await std::move(uploading);
            // Taking the stamp of our own write keeps the next pass from reading it as a change
            // from elsewhere.
            m_seen = updatedAt;
            // A change made while the upload was out is still to be sent.
            m_dirty = localJson() != before;
            markSynced();
        }
    } catch (const AccountError &error) {
        m_syncError = error.text();
    } catch (const std::exception &) {
        m_syncError = CouldNotSync;
    }

    m_syncing = false;
    // Also reached after a failure, so a changed user and a still dirty library are kept.
    saveState();
    Q_EMIT changed();
}

QCoro::Task<std::optional<LibrarySync::Row>> LibrarySync::fetchRemote()
{
    QueryBuilder query;
    query.add(QStringLiteral("select"), QStringLiteral("data,updated_at"));
    query.add(QStringLiteral("user_id"), QStringLiteral("eq.") + m_session.userId());
    auto request = restRequest(QByteArrayLiteral("GET"), query, std::nullopt);
    const std::optional<boost::json::value> answer = co_await std::move(request);
    const boost::json::object *row = firstRow(answer);
    // syncOnce takes this as "nothing stored yet" and uploads the local library.
    if (!row)
        co_return std::nullopt;
    const boost::json::value *data = row->if_contains("data");
    // A damaged row would otherwise read as an empty library and wipe this PC's.
    if (!data || !isLibrarySnapshot(*data))
        throw std::runtime_error("the stored library is not a library snapshot");
    const boost::json::value *updatedAt = row->if_contains("updated_at");
    co_return Row{data->get_object(), updatedAt ? textOf(*updatedAt) : QString()};
}

QCoro::Task<QString> LibrarySync::upload(boost::json::object snapshot)
{
    boost::json::object body;
    body["user_id"] = m_session.userId().toStdString();
    body["data"] = std::move(snapshot);
    QueryBuilder query;
    query.add(QStringLiteral("on_conflict"), QStringLiteral("user_id"));
    auto request = restRequest(QByteArrayLiteral("POST"), query, std::move(body));
    const std::optional<boost::json::value> answer = co_await std::move(request);
    // The returned row is the proof of saving; an answer without one counts as a failure even with
    // a 2xx status.
    const boost::json::object *row = firstRow(answer);
    if (!row)
        throw AccountError(NotSaved);
    const boost::json::value *updatedAt = row->if_contains("updated_at");
    co_return updatedAt ? textOf(*updatedAt) : QString();
}

QCoro::Task<std::optional<boost::json::value>> LibrarySync::restRequest(QByteArray method, QueryBuilder query,
                                                                        std::optional<boost::json::object> body, bool retried)
{
    auto tokenRequest = m_session.validAccessToken();
    const std::optional<QString> token = co_await std::move(tokenRequest);
    if (!token)
        throw AccountError(m_session.signedIn() && m_session.isOffline() ? NoInternet : SignInToSync);

    HttpRequestOptions options;
    options.connectTimeoutMs = 15000;
    options.responseTimeoutMs = 20000;
    options.bodyTimeoutMs = 20000;
    options.maxBodyBytes = 32 * 1024 * 1024;
    // The bearer token goes only where it was sent.
    options.followRedirects = false;
    options.headers.append({QByteArrayLiteral("apikey"), m_session.settings().publishableKey.toUtf8()});
    options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()});
    options.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    QByteArray payload;
    QByteArray contentType;
    if (body) {
        // Together with on_conflict=user_id this makes the POST replace the user's existing row,
        // and asks for the stored row back, whose updated_at upload() returns.
        options.headers.append({QByteArrayLiteral("Prefer"), QByteArrayLiteral("resolution=merge-duplicates,return=representation")});
        const std::string text = boost::json::serialize(*body);
        payload = QByteArray(text.data(), qsizetype(text.size()));
        contentType = QByteArrayLiteral("application/json");
    }
    const QUrl url = query.applyTo(QueryBuilder::join(m_session.settings().serverBase, tablePath().toUtf8()));

    // A client of its own for this one request, closed when it ends.
    HttpClient client(HttpMessages{NoInternet, TooSlow, NotTaken, CouldNotSync}, m_clock);
    HttpResponse response;
    try {
        auto sending = client.send(method, url, payload, contentType, options);
        response = co_await std::move(sending);
    } catch (const HttpError &error) {
        if (error.kind() == HttpError::Kind::Network)
            throw AccountError(NoInternet);
        if (error.kind() == HttpError::Kind::Timeout)
            throw AccountError(TooSlow);
        throw;
    }

    // expireToken makes the second try fetch a fresh token. `retried` limits this to one repeat: a
    // second 401 falls through to the status test below. `body` was only read for the payload, so
    // it can be passed on.
    if (response.status == 401 && !retried) {
        m_session.expireToken();
        auto again = restRequest(method, query, std::move(body), true);
        co_return co_await std::move(again);
    }
    // As redirects are not followed, a 302 ends here too.
    if (response.status < 200 || response.status > 299)
        throw AccountError(NotTaken);
    if (response.body.isEmpty())
        co_return std::nullopt;
    if (!HttpClient::decodeUtf8(response.body))
        throw std::runtime_error("the answer is not UTF-8");
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(response.body.constData(), size_t(response.body.size())), error);
    if (error)
        throw std::runtime_error("the answer is not JSON");
    co_return value;
}

void LibrarySync::applyRemote(const boost::json::object &snapshot)
{
    m_applying = true;
    try {
        m_snapshotApplier(snapshot);
    } catch (...) {
        m_applying = false;
        // The applier may have changed part of the library before it threw; that part becomes the
        // baseline and is not taken for a user change.
        m_lastLocalJson = localJson();
        throw;
    }
    m_applying = false;
    // Notifications that arrive after the flag is cleared find the same text and are ignored.
    m_lastLocalJson = localJson();
}

void LibrarySync::markSynced()
{
    m_lastSyncAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs());
}

void LibrarySync::loadState()
{
    const boost::json::object state = readJsonFile(m_dataFolder, stateFileName());
    if (const auto *seen = state.if_contains("seen"); seen && seen->is_string())
        m_seen = textOf(*seen);
    const auto *dirty = state.if_contains("dirty");
    // Only an explicit false means clean. A state without the flag counts as dirty, so a first
    // sync merges with the stored row instead of replacing the local library.
    m_dirty = !(dirty && dirty->is_bool() && !dirty->get_bool());
    if (const auto *user = state.if_contains("user"); user && user->is_string())
        m_user = textOf(*user);
    if (const auto *at = state.if_contains("at"); at && at->is_int64())
        m_lastSyncAt = QDateTime::fromMSecsSinceEpoch(at->get_int64());
    else if (at && at->is_uint64())
        m_lastSyncAt = QDateTime::fromMSecsSinceEpoch(qint64(at->get_uint64()));
}

void LibrarySync::saveState()
{
    boost::json::object state;
    // Unset values are written as null, which loadState skips because it accepts only strings
    // here, so they load as unset again.
    state["seen"] = m_seen ? boost::json::value(m_seen->toStdString()) : boost::json::value(nullptr);
    state["dirty"] = m_dirty;
    state["user"] = m_user ? boost::json::value(m_user->toStdString()) : boost::json::value(nullptr);
    state["at"] = m_lastSyncAt ? boost::json::value(m_lastSyncAt->toMSecsSinceEpoch()) : boost::json::value(nullptr);
    writeJsonFile(m_dataFolder, stateFileName(), state);
}
