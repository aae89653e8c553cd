#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes small zip archives (stored, not compressed) with exactly the entries a test asks for,
// hostile names and links included, the way a Unix zip tool records modes.
class ZipWriter
{
public:
    ZipWriter &file(const QString &name, const QByteArray &content, int mode = 0644);
    ZipWriter &folder(const QString &name);
    ZipWriter &symlink(const QString &name, const QString &target);

    QByteArray bytes() const;
    bool writeTo(const QString &path) const;

    // How the program of a release behaves when the installer starts it.
    enum class Start {
        ShowsWindow, // says so as the real one does once its window is up, then ends
        EndsAtOnce,  // ends before any window
        Hangs,       // never shows a window
    };

    // A release archive: "tallowen" (a shell script that records its own start in
    // "started.txt" beside it, with `label` as its text), "data/app.so" and "data/version.txt".
    static ZipWriter release(const QString &label, Start start = Start::ShowsWindow);

private:
    struct Entry {
        QByteArray name;
        QByteArray content;
        quint32 mode;
    };
    QList<Entry> m_entries;
};
