/*
 * Collects entries in memory and lays them out as a zip archive: a local header and the content
 * for each entry, then the central directory, then the end record. bytes() fills the directory in
 * its own buffer during the same pass. Duplicate names are kept, and release() uses the same calls
 * to make a small runnable app.
 */
#include "support/updates/zip_writer.h"

#include <QFile>

#include <array>

namespace {

// The register starts at all ones and is inverted at the end, so empty data, as a folder has,
// gives 0.
quint32 crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Zip numbers are little-endian: 0x0800 goes out as the bytes 00 08.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace

ZipWriter &ZipWriter::file(const QString &name, const QByteArray &content, int mode)
{
    // Octal 0100000 marks a regular file, so mode 0644 is kept as 0100644.
    m_entries.append({name.toUtf8(), content, 0100000u | quint32(mode)});
    return *this;
}

ZipWriter &ZipWriter::folder(const QString &name)
{
    const QString withSlash = name.endsWith(QLatin1Char('/')) ? name : name + QLatin1Char('/');
    m_entries.append({withSlash.toUtf8(), QByteArray(), 040755u});
    return *this;
}

ZipWriter &ZipWriter::symlink(const QString &name, const QString &target)
{
    // A link's content is its target path; the type bits 0120000 tell an extractor to make a link
    // of it.
    m_entries.append({name.toUtf8(), target.toUtf8(), 0120777u});
    return *this;
}

QByteArray ZipWriter::bytes() const
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &entry : m_entries) {
        // Taken before the local header is appended, since the directory entry must point at that
        // header.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(entry.content);
        const quint32 size = quint32(entry.content.size());

        put32(out, 0x04034b50);
        put16(out, 20);       // version needed
        put16(out, 0x0800);   // names in UTF-8
        put16(out, 0);        // stored
        put16(out, 0);        // time
        put16(out, 0x21);     // 1980-01-01
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, quint32(entry.name.size()));
        put16(out, 0);
        out += entry.name;
        out += entry.content;

        put32(directory, 0x02014b50);
        put16(directory, (3 << 8) | 20); // made on Unix: the high half of the attributes is the mode
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, quint32(entry.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        // Mode 0100644 is 0x81a4, so the field becomes 0x81a40000.
        put32(directory, entry.mode << 16);
        put32(directory, offset);
        directory += entry.name;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(m_entries.size()));
    put16(out, quint32(m_entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

bool ZipWriter::writeTo(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray content = bytes();
    return file.write(content) == content.size();
}

ZipWriter ZipWriter::release(const QString &label, Start start)
{
    ZipWriter zip;
    // The label stands between single quotes in the script, so it must not contain one.
    QByteArray program = "#!/bin/sh\nprintf '%s\\n' '" + label.toUtf8() + "' > \"$(dirname \"$0\")/started.txt\"\n";
    switch (start) {
    case Start::ShowsWindow:
        program += "if [ -n \"$TALLOWEN_UPDATE_STARTED\" ]; then : > \"$TALLOWEN_UPDATE_STARTED\"; fi\n";
        break;
    case Start::EndsAtOnce:
        program += "exit 1\n";
        break;
    case Start::Hangs:
        // exec puts sleep in the shell's place under the same process id, so ending that process
        // leaves no child behind.
        program += "exec sleep 600\n";
        break;
    }
    zip.file(QStringLiteral("tallowen"), program, 0755)
        .folder(QStringLiteral("data"))
        .file(QStringLiteral("data/app.so"), "app module " + label.toUtf8())
        .file(QStringLiteral("data/version.txt"), label.toUtf8());
    return zip;
}
