#pragma once

#include "core/appdata/app_data_folder.h"
#include "core/async/pending_result.h"
#include "account/sync/library_sync_interface.h"
#include "core/time/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class QueryBuilder;

// Keeps the library the same on every PC of the signed-in account: the whole library travels as
// one JSON snapshot in the user's row of the account server's "user_data" table. A run uploads
// the local snapshot, applies the remote one or merges both, from the row's "updated_at" and the
// record of unsent local changes (cloud_sync.json). Local changes start a run after 4 s of quiet.
// One per process, on the UI thread.
class LibrarySync : public LibrarySyncInterface
{
    Q_OBJECT
public:
    using SnapshotSource = std::function<boost::json::object()>;
    using SnapshotApplier = std::function<void(const boost::json::object &)>;

    static constexpr qint64 QuietPeriodMs = 4000;
    static QString stateFileName() { return QStringLiteral("cloud_sync.json"); }
    static QString tablePath() { return QStringLiteral("/rest/v1/user_data"); }

    // Reads cloud_sync.json and takes the current library as the baseline, so the first change
    // after start counts.
    LibrarySync(AccountSession &session, const AppDataFolder &dataFolder, SnapshotSource snapshotSource,
                SnapshotApplier snapshotApplier, Clock &clock, QObject *parent = nullptr);
    ~LibrarySync() override;

    void onLocalChange() override;
    void syncNow() override;
    // Starts a run when signed in, or asks the running one for another; completes when the runs end.
    QCoro::Task<void> sync();

    bool syncing() const override { return m_syncing; }
    std::optional<QDateTime> lastSyncAt() const override { return m_lastSyncAt; }
    std::optional<QString> syncError() const override { return m_syncError; }
    std::optional<QString> seen() const { return m_seen; }
    bool dirty() const { return m_dirty; }
    std::optional<QString> user() const { return m_user; }
    bool quietPeriodRunning() const { return m_debounce != 0; }

private:
    struct Row {
        boost::json::object data;
        QString updatedAt;
    };

    void runLoop();
    QCoro::Task<void> syncLoop();
    QCoro::Task<void> syncOnce();
    QCoro::Task<std::optional<Row>> fetchRemote();
    QCoro::Task<QString> upload(boost::json::object snapshot);
    QCoro::Task<std::optional<boost::json::value>> restRequest(QByteArray method, QueryBuilder query,
                                                               std::optional<boost::json::object> body, bool retried = false);
    void applyRemote(const boost::json::object &snapshot);
    void loadState();
    void saveState();
    void markSynced();
    QString localJson() const;

    AccountSession &m_session;
    AppDataFolder m_dataFolder;
    SnapshotSource m_snapshotSource;
    SnapshotApplier m_snapshotApplier;
    Clock &m_clock;
    bool m_syncing = false;
    std::optional<QDateTime> m_lastSyncAt;
    std::optional<QString> m_syncError;
    std::optional<QString> m_seen;
    bool m_dirty = true;
    std::optional<QString> m_user;
    std::optional<QString> m_lastLocalJson;
    bool m_applying = false;
    Clock::TimerId m_debounce = 0;
    std::shared_ptr<PendingResult<bool>> m_running;
    bool m_rerun = false;
};
