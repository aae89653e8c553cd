#pragma once

#include "core/appdata/protected_file.h"

#include <QObject>
#include <QString>

// Writes and deletes of one protected file, run after the caller's event rather than inside it,
// in order, the last operation winning: a write still waiting when a delete comes is dropped, so
// it can never bring the file back, and an older write can never land after a newer one. The
// caller's in-memory state stays the truth; a failed write leaves the old file and is not reported.
class ProtectedFileQueue : public QObject
{
    Q_OBJECT
public:
    explicit ProtectedFileQueue(ProtectedFile file, QObject *parent = nullptr);
    // Whatever is still waiting is done now.
    ~ProtectedFileQueue() override;

    const ProtectedFile &file() const { return m_file; }

    void write(const QString &text);
    void remove();

    bool hasPending() const { return m_pending != Operation::None; }
    // Runs the waiting operation now.
    void flush();

private:
    enum class Operation { None, Write, Remove };

    void schedule();

    ProtectedFile m_file;
    Operation m_pending = Operation::None;
    QString m_text;
    bool m_scheduled = false;
};
