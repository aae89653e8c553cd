/*
 * Holds at most one waiting file operation and runs it on a later event-loop turn, so a burst of
 * write and remove calls costs one file access.
 */
#include "spotify/auth/protected_file_queue.h"

#include <QTimer>

#include <exception>

ProtectedFileQueue::ProtectedFileQueue(ProtectedFile file, QObject *parent)
    : QObject(parent)
    , m_file(std::move(file))
{
}

ProtectedFileQueue::~ProtectedFileQueue()
{
    flush();
}

void ProtectedFileQueue::write(const QString &text)
{
    m_pending = Operation::Write;
    m_text = text;
    schedule();
}

void ProtectedFileQueue::remove()
{
    m_pending = Operation::Remove;
    m_text.clear();
    schedule();
}

void ProtectedFileQueue::schedule()
{
    // One timer covers all calls made before it fires.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        flush();
    });
}

void ProtectedFileQueue::flush()
{
    // Emptied before the file is touched, so a timer firing after an explicit flush finds None and
    // does nothing.
    const Operation operation = std::exchange(m_pending, Operation::None);
    const QString text = std::exchange(m_text, QString());
    switch (operation) {
    case Operation::None:
        return;
    case Operation::Write:
        try {
            m_file.writeText(text);
        } catch (const std::exception &) {
            // The old file stays; the next write tries again.
        }
        return;
    case Operation::Remove:
        m_file.remove();
        return;
    }
}
