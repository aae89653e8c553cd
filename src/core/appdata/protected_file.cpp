/*
 * Reads and writes one sealed file and decides what becomes of it when it cannot be opened. read()
 * only classifies the file, while readText() also acts on the result through moveAside(). A path
 * marked as withheld in the shared protector is skipped by writeBytes() and remove(), so its
 * content survives.
 */
#include "core/appdata/protected_file.h"

#include "core/appdata/safe_file.h"
#include "platform/protect/data_protector.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace {

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Converting to QString is what runs the decoder, so hasError() means something only after
    // this line. Stateless mode makes a sequence cut off at the end an error.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

ProtectedFile::ProtectedFile(const QString &path, std::shared_ptr<DataProtector> protector)
    : m_path(path)
    , m_protector(std::move(protector))
{
}

ProtectedFile::Content ProtectedFile::read() const
{
    if (!SafeFile::exists(m_path))
        return {State::Missing, {}};
    const std::optional<QByteArray> bytes = SafeFile::read(m_path);
    if (!bytes)
        return {State::Unreadable, {}};
    if (!DataProtector::isBlob(*bytes))
        return {State::Plain, *bytes};
    // writeBytes() hands protect() the same bare file name, so both places must derive it alike.
    const QByteArray name = QFileInfo(m_path).fileName().toUtf8();
    if (m_protector) {
        if (auto plain = m_protector->unprotect(*bytes, name))
            return {State::Opened, std::move(*plain)};
    }
    // With keys absent or incomplete, a damaged blob cannot be told from one whose key is
    // elsewhere, so the file is kept.
    if (!m_protector || !m_protector->hasKey() || m_protector->isPartial()) {
        // The key that made it may sit in the keyring that did not answer this time.
        if (m_protector)
            m_protector->withhold(m_path);
        return {State::Withheld, {}};
    }
    return {State::Unreadable, {}};
}

std::optional<QString> ProtectedFile::readText() const
{
    const Content content = read();
    switch (content.state) {
    case State::Opened:
        if (auto text = strictUtf8(content.bytes))
            return text;
        moveAside();
        return std::nullopt;
    // Text files have no plain form to fall back on, unlike readers that call read() themselves.
    case State::Plain:
    case State::Unreadable:
        moveAside();
        return std::nullopt;
    case State::Missing:
    case State::Withheld:
        return std::nullopt;
    }
    return std::nullopt;
}

void ProtectedFile::writeText(const QString &text) const
{
    writeBytes(text.toUtf8());
}

void ProtectedFile::writeBytes(const QByteArray &utf8) const
{
    if (!m_protector || m_protector->isWithheld(m_path))
        return;
    const std::optional<QByteArray> blob = m_protector->protect(utf8, QFileInfo(m_path).fileName().toUtf8());
    if (!blob)
        return;
    // Returning earlier is silent; only a failure in here reaches the caller, as an exception.
    SafeFile::replace(m_path, *blob);
}

void ProtectedFile::remove() const
{
    if (m_protector && m_protector->isWithheld(m_path))
        return;
    QFile::remove(m_path);
}

QString ProtectedFile::moveAside() const
{
    const QFileInfo info(m_path);
    // AppDataFolder::forgetProtectedData() searches for this ".unreadable-" marker, so the two
    // must stay the same.
    const QString prefix = info.fileName() + QStringLiteral(".unreadable-");
    QDir folder = info.absoluteDir();
    const QStringList older = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : older)
        folder.remove(name);
    const QString aside = folder.filePath(prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) != 0) {
        if (m_protector)
            m_protector->withhold(m_path);
        return {};
    }
    SafeFile::syncFolder(folder.absolutePath());
    return aside;
}
