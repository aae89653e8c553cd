#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Writes Hindi (Devanagari) and Punjabi (Gurmukhi) lyrics in Latin letters as they are sung rather
// than letter for letter: inherent vowels fall where speech drops them, long vowels shorten at the
// end of a word and nasal signs become "n" or "m". Text in other scripts passes unchanged.

struct IndicScriptTable {
    char32_t first = 0;
    char32_t last = 0;
    QHash<char32_t, QString> consonants;
    char32_t nukta = 0;
    QHash<char32_t, QString> nuktaConsonants; // base consonant -> text when the nukta follows it
    char32_t virama = 0;
    QHash<char32_t, QString> vowelSigns;
    QHash<char32_t, QString> independentVowels;
    QSet<char32_t> nasalSigns;
    char32_t visarga = 0;
    char32_t addak = 0; // 0: the script has no doubling sign
    char32_t digitZero = 0;
    QHash<char32_t, QString> specialSigns;

    bool isDevanagari() const { return first == 0x0900; }
};

const IndicScriptTable &devanagariTable();
const IndicScriptTable &gurmukhiTable();

// Devanagari (without the two dandas) or Gurmukhi anywhere in the text.
bool containsIndicScript(const QString &text);
bool containsGurmukhi(const QString &text);

// The table whose script owns the code point, or nullptr (the dandas belong to neither).
const IndicScriptTable *scriptTableFor(char32_t codePoint);

QString romanizeIndicLine(const QString &line);
QString romanizeIndicRun(const QList<char32_t> &run, const IndicScriptTable &table, bool apostropheBefore);
