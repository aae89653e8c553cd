/*
 * Writes the Devanagari and Gurmukhi parts of a line in Latin letters and copies nearly everything
 * else unchanged. romanizeIndicLine cuts the line into runs of one script, and romanizeIndicRun
 * turns a run into units of a consonant, a vowel or both. The units then pass through fixed steps:
 * the unwritten vowels are decided, the last unit is shortened, and glides are placed. The order
 * matters, because later steps compare vowels that earlier ones have set. The script tables are
 * built on first use and shared from then on.
 */
#include "services/lyrics/indic_romanizer.h"

#include <optional>

namespace {

QHash<char32_t, QString> textMap(std::initializer_list<std::pair<char32_t, const char *>> entries)
{
    QHash<char32_t, QString> map;
    for (const auto &[codePoint, latin] : entries)
        map.insert(codePoint, QString::fromLatin1(latin));
    return map;
}

// Different letters may share a spelling, such as the two rows of "t", "th", "d" and "dh", so the
// result cannot be turned back into the script.
IndicScriptTable buildDevanagari()
{
    IndicScriptTable table;
    table.first = 0x0900;
    table.last = 0x097F;
    table.consonants = textMap({
        {0x0915, "k"}, {0x0916, "kh"}, {0x0917, "g"}, {0x0918, "gh"}, {0x0919, "n"},
        {0x091A, "ch"}, {0x091B, "chh"}, {0x091C, "j"}, {0x091D, "jh"}, {0x091E, "n"},
        {0x091F, "t"}, {0x0920, "th"}, {0x0921, "d"}, {0x0922, "dh"}, {0x0923, "n"},
        {0x0924, "t"}, {0x0925, "th"}, {0x0926, "d"}, {0x0927, "dh"}, {0x0928, "n"},
        {0x092A, "p"}, {0x092B, "ph"}, {0x092C, "b"}, {0x092D, "bh"}, {0x092E, "m"},
        {0x092F, "y"}, {0x0930, "r"}, {0x0932, "l"}, {0x0933, "l"}, {0x0935, "v"},
        {0x0936, "sh"}, {0x0937, "sh"}, {0x0938, "s"}, {0x0939, "h"},
        {0x0958, "q"}, {0x0959, "kh"}, {0x095A, "gh"}, {0x095B, "z"},
        {0x095C, "r"}, {0x095D, "rh"}, {0x095E, "f"}, {0x095F, "y"},
    });
    // The nukta is a dot that changes the consonant before it. Text may hold it as its own code
    // point, handled by nuktaConsonants, or as part of a combined letter from 0958 on, found among
    // the consonants. Both spellings of a letter should give the same Latin: 0915 with 093C and
    // 0958 alone are both "q".
    table.nukta = 0x093C;
    table.nuktaConsonants = textMap({
        {0x0915, "q"}, {0x0916, "kh"}, {0x0917, "gh"}, {0x091C, "z"},
        {0x0921, "r"}, {0x0922, "rh"}, {0x092B, "f"}, {0x092F, "y"},
    });
    // The virama takes away the "a" that a bare consonant otherwise carries.
    table.virama = 0x094D;
    table.vowelSigns = textMap({
        {0x093E, "aa"}, {0x093F, "i"}, {0x0940, "ee"}, {0x0941, "u"}, {0x0942, "oo"}, {0x0943, "ri"},
        {0x0945, "e"}, {0x0946, "e"}, {0x0947, "e"}, {0x0948, "ai"}, {0x0949, "o"}, {0x094A, "o"},
        {0x094B, "o"}, {0x094C, "au"},
    });
    table.independentVowels = textMap({
        {0x0905, "a"}, {0x0906, "aa"}, {0x0907, "i"}, {0x0908, "ee"}, {0x0909, "u"}, {0x090A, "oo"},
        {0x090B, "ri"}, {0x090D, "e"}, {0x090F, "e"}, {0x0910, "ai"}, {0x0911, "o"}, {0x0913, "o"},
        {0x0914, "au"},
    });
    table.nasalSigns = {0x0901, 0x0902};
    table.visarga = 0x0903;
    // The ten digits follow one another from here, so buildUnits gets a digit's value by
    // subtraction.
    table.digitZero = 0x0966;
    table.specialSigns = textMap({{0x0950, "Om"}});
    return table;
}

IndicScriptTable buildGurmukhi()
{
    IndicScriptTable table;
    table.first = 0x0A00;
    table.last = 0x0A7F;
    table.consonants = textMap({
        {0x0A15, "k"}, {0x0A16, "kh"}, {0x0A17, "g"}, {0x0A18, "gh"}, {0x0A19, "ng"},
        {0x0A1A, "ch"}, {0x0A1B, "chh"}, {0x0A1C, "j"}, {0x0A1D, "jh"}, {0x0A1E, "nj"},
        {0x0A1F, "t"}, {0x0A20, "th"}, {0x0A21, "d"}, {0x0A22, "dh"}, {0x0A23, "n"},
        {0x0A24, "t"}, {0x0A25, "th"}, {0x0A26, "d"}, {0x0A27, "dh"}, {0x0A28, "n"},
        {0x0A2A, "p"}, {0x0A2B, "ph"}, {0x0A2C, "b"}, {0x0A2D, "bh"}, {0x0A2E, "m"},
        {0x0A2F, "y"}, {0x0A30, "r"}, {0x0A32, "l"}, {0x0A35, "v"}, {0x0A5C, "r"},
        {0x0A38, "s"}, {0x0A39, "h"}, {0x0A33, "l"}, {0x0A36, "sh"},
        {0x0A59, "kh"}, {0x0A5A, "gh"}, {0x0A5B, "z"}, {0x0A5E, "f"},
    });
    table.nukta = 0x0A3C;
    table.nuktaConsonants = textMap({
        {0x0A38, "sh"}, {0x0A16, "kh"}, {0x0A17, "gh"}, {0x0A1C, "z"}, {0x0A2B, "f"}, {0x0A32, "l"},
    });
    table.virama = 0x0A4D;
    table.vowelSigns = textMap({
        {0x0A3E, "aa"}, {0x0A3F, "i"}, {0x0A40, "ee"}, {0x0A41, "u"}, {0x0A42, "oo"},
        {0x0A47, "e"}, {0x0A48, "ai"}, {0x0A4B, "o"}, {0x0A4C, "au"},
    });
    // The last two entries are the bare vowel carriers, read as "i" and "u" when no proper vowel
    // letter is used.
    table.independentVowels = textMap({
        {0x0A05, "a"}, {0x0A06, "aa"}, {0x0A07, "i"}, {0x0A08, "ee"}, {0x0A09, "u"}, {0x0A0A, "oo"},
        {0x0A0F, "e"}, {0x0A10, "ai"}, {0x0A13, "o"}, {0x0A14, "au"}, {0x0A72, "i"}, {0x0A73, "u"},
    });
    table.nasalSigns = {0x0A01, 0x0A02, 0x0A70};
    table.visarga = 0x0A03;
    // The addak doubles the consonant that follows it.
    table.addak = 0x0A71;
    table.digitZero = 0x0A66;
    table.specialSigns = textMap({{0x0A74, "Ik Onkar"}, {0x0A75, "y"}});
    return table;
}

// Common Hindi words whose sung form no letter rule gets right; looked up for a whole run only.
const QHash<QString, QString> &hindiWholeWords()
{
    static const QHash<QString, QString> words = [] {
        // Plain arrays: an initializer list inside another one would end with the statement that
        // makes it, before the loop below reads it.
        static const struct {
            const char16_t *word;
            const char *latin;
        } entries[] = {
            {u"\u0939\u092E", "hum"},
            {u"\u0939\u092E\u0947\u0902", "humein"},
            {u"\u0939\u092E\u093E\u0930\u093E", "humara"},
            {u"\u0939\u092E\u093E\u0930\u0940", "humari"},
            {u"\u0939\u092E\u093E\u0930\u0947", "humare"},
            {u"\u092E\u0947\u0902", "mein"},
            {u"\u092E\u0948\u0902\u0928\u0947", "maine"},
            {u"\u0935\u094B", "woh"},
            {u"\u0935\u0939", "woh"},
            {u"\u0935\u0939\u0940", "wahi"},
            {u"\u0935\u0939\u093E\u0901", "wahan"},
            {u"\u0935\u0939\u093E\u0902", "wahan"},
            {u"\u0924\u0941\u092E\u094D\u0939\u0947\u0902", "tumhein"},
            {u"\u0909\u0928\u094D\u0939\u0947\u0902", "unhein"},
            {u"\u0907\u0928\u094D\u0939\u0947\u0902", "inhein"},
            {u"\u0915\u0939\u0940\u0902", "kahin"},
            {u"\u092F\u0939\u0940\u0902", "yahin"},
            {u"\u0935\u0939\u0940\u0902", "wahin"},
            {u"\u0939\u0948\u0902", "hain"},
            {u"\u0915\u0941\u091B", "kuch"},
            {u"\u0938\u092C", "sab"},
        };
        // The keys must match a run code point for code point, which is why "wahan" is listed with
        // both nasal signs, 0901 and 0902. Without its entry the first word would come out as
        // "ham".
        QHash<QString, QString> map;
        for (const auto &entry : entries)
            map.insert(QString::fromUtf16(entry.word), QString::fromLatin1(entry.latin));
        return map;
    }();
    return words;
}

// One step of the spelling: a consonant with or without a vowel, or a vowel alone. Digits and
// special signs are stored as a consonant with no vowel, so the vowel rules leave them as they
// are.
struct Unit {
    QString consonant;
    QString vowel;
    bool inherent = false; // the inherent vowel is still undecided
    bool doubled = false;
    bool independent = false;
    bool nasal = false;

    // A vowel that is written: an explicit one, or an inherent one already decided as "a".
    bool hasVowel() const { return !vowel.isEmpty(); }
};

// Reads the run once from left to right. A consonant looks ahead for the signs that belong to it
// and skips them, so they are not read a second time.
QList<Unit> buildUnits(const QList<char32_t> &run, const IndicScriptTable &table)
{
    QList<Unit> units;
    bool doubling = false;
    // Past the end this gives 0, so the look-ahead needs no bounds checks of its own.
    const auto at = [&run](qsizetype index) -> char32_t { return index < run.size() ? run[index] : 0; };
    for (qsizetype i = 0; i < run.size(); ++i) {
        const char32_t codePoint = run[i];
        if (table.addak && codePoint == table.addak) {
            // Remembered until the next consonant, which takes the flag and clears it.
            doubling = true;
        } else if (const auto consonant = table.consonants.constFind(codePoint); consonant != table.consonants.cend()) {
            Unit unit;
            unit.consonant = consonant.value();
            if (at(i + 1) == table.nukta) {
                // A consonant without a nukta form keeps its plain spelling, and the dot is
                // skipped all the same.
                unit.consonant = table.nuktaConsonants.value(codePoint, unit.consonant);
                ++i;
            } else if (table.isDevanagari() && codePoint == 0x091C && at(i + 1) == table.virama && at(i + 2) == 0x091E) {
                // The conjunct of 091C and 091E is sung "gy", as in "gyaan". It has to be caught
                // before the virama check below, which would split it into "j" and "n".
                unit.consonant = QStringLiteral("gy");
                i += 2;
            }
            // The vowel counts as inherent until a virama or a vowel sign follows. If neither
            // does, decideInherentVowels settles it later, when the whole run is known.
            unit.inherent = true;
            unit.doubled = doubling;
            doubling = false;
            if (at(i + 1) == table.virama) {
                unit.inherent = false;
                ++i;
            } else if (const auto sign = table.vowelSigns.constFind(at(i + 1)); sign != table.vowelSigns.cend()) {
                unit.inherent = false;
                unit.vowel = sign.value();
                ++i;
            }
            units.append(unit);
        } else if (const auto vowel = table.independentVowels.constFind(codePoint); vowel != table.independentVowels.cend()) {
            Unit unit;
            unit.vowel = vowel.value();
            unit.independent = true;
            units.append(unit);
        } else if (table.nasalSigns.contains(codePoint)) {
            // A nasal sign belongs to the unit before it; one at the start of a run has nothing to
            // attach to and is ignored.
            if (!units.isEmpty())
                units.last().nasal = true;
        } else if (codePoint == table.visarga) {
            if (!units.isEmpty()) {
                Unit &last = units.last();
                // The breath sign needs a spoken vowel before its "h", so an open inherent vowel
                // is fixed as "a" here: 0928 092E 0903 gives "namah".
                if (last.inherent) {
                    last.inherent = false;
                    last.vowel = QStringLiteral("a");
                }
                last.vowel += u'h';
            }
        } else if (const auto special = table.specialSigns.constFind(codePoint); special != table.specialSigns.cend()) {
            Unit unit;
            unit.consonant = special.value();
            units.append(unit);
        } else if (codePoint >= table.digitZero && codePoint <= table.digitZero + 9) {
            Unit unit;
            unit.consonant = QString(QChar(u'0' + char16_t(codePoint - table.digitZero)));
            units.append(unit);
        }
        // Anything else (a stray sign, an avagraha) is dropped.
    }
    return units;
}

// Decides for each bare consonant whether its unwritten "a" is heard. It works from left to right
// because a decision depends on the vowels already settled before it. "kamla" and "kamal" show the
// rule: the "m" loses its vowel before "laa", which has a written one, but keeps it before a bare
// "l".
void decideInherentVowels(QList<Unit> &units, const IndicScriptTable &table, bool apostropheBefore)
{
    for (qsizetype i = 0; i < units.size(); ++i) {
        Unit &unit = units[i];
        if (!unit.inherent)
            continue;
        unit.inherent = false;
        if (i == units.size() - 1) {
            // A final consonant normally loses its vowel. It stays when the consonant is the whole
            // run, so a lone 0928 gives "na", or when a nasal sign needs a vowel to rest on. After
            // an apostrophe the lone consonant is a contraction and stays bare.
            const bool keep = (units.size() == 1 && !apostropheBefore) || unit.nasal;
            unit.vowel = keep ? QStringLiteral("a") : QString();
            continue;
        }
        // Without an earlier vowel the consonant keeps its "a", as the "k" of "kamla" does;
        // otherwise the run would open with a consonant cluster.
        std::optional<qsizetype> previousVoiced;
        for (qsizetype back = i - 1; back >= 0; --back) {
            if (units[back].hasVowel()) {
                previousVoiced = back;
                break;
            }
        }
        const Unit &next = units[i + 1];
        // The next unit is still undecided at this point, so its inherent flag tells a written
        // vowel from an assumed one. A doubled consonant does not count, since dropping the "a"
        // before it would pile up three consonants.
        const bool nextHasOwnVowel = !next.consonant.isEmpty() && !next.inherent && !next.vowel.isEmpty() && !next.doubled;
        // In Devanagari a nasal on the earlier vowel also keeps the "a", because its "n" already
        // closes that syllable: "sangati", not "sangti".
        const bool drop = previousVoiced && nextHasOwnVowel && !unit.nasal
            && !(table.isDevanagari() && units[*previousVoiced].nasal);
        unit.vowel = drop ? QString() : QStringLiteral("a");
    }
}

void adjustLastUnit(QList<Unit> &units, const IndicScriptTable &table)
{
    if (units.isEmpty())
        return;
    Unit &last = units.last();
    // This exception comes first because the rules below would shorten the vowel and then drop the
    // nasal: 0939 0942 0901 stays "hoon" instead of becoming "hu".
    const bool keepsLongNasalOo = table.isDevanagari() && last.vowel == QLatin1String("oo") && last.nasal;
    if (keepsLongNasalOo)
        return;
    // Long vowels are written short at the end of a run: "paanee" becomes "paani".
    if (last.vowel == QLatin1String("ee"))
        last.vowel = QStringLiteral("i");
    if (last.vowel == QLatin1String("oo"))
        last.vowel = QStringLiteral("u");
    // "raajaa" becomes "raaja", but a nasal ending keeps its length, as in "maan", and so does the
    // vowel letter standing alone.
    if (last.vowel == QLatin1String("aa") && !last.nasal && (units.size() >= 2 || !last.consonant.isEmpty()))
        last.vowel = QStringLiteral("a");
    // Runs after the shortening above, so a former "ee" or "oo" is covered too: 0928 0939 0940
    // 0902 ends as "nahi", without a final "n".
    if (!last.consonant.isEmpty() && last.nasal && (last.vowel == QLatin1String("i") || last.vowel == QLatin1String("u")))
        last.nasal = false;
}

// Marks the vowel letters that need a "y" before them to part them from the vowel of the previous
// unit. The result has one entry per unit, at the same index.
QList<bool> decideGlides(QList<Unit> &units, const IndicScriptTable &table)
{
    QList<bool> glides(units.size(), false);
    for (qsizetype i = 1; i < units.size(); ++i) {
        const Unit &unit = units[i];
        if (!unit.independent)
            continue;
        Unit &before = units[i - 1];
        // "aa" followed by "e" becomes "aaye". A final "ee" is already "i" by now and gets no
        // glide here, so 0917 0908 gives "gai".
        if (table.isDevanagari() && unit.vowel.startsWith(u'e')
            && (before.vowel == QLatin1String("aa") || before.vowel == QLatin1String("a"))) {
            glides[i] = true;
            continue;
        }
        const bool startsHigh = unit.vowel.startsWith(u'u') || unit.vowel.startsWith(u'i') || unit.vowel.startsWith(QLatin1String("ee"));
        // After "i" or "ee" the glide comes only before open vowels, and a long "ee" without a
        // nasal is shortened with it: "jee" and "o" give "jiyo".
        if (!startsHigh && (before.vowel == QLatin1String("i") || before.vowel == QLatin1String("ee"))) {
            glides[i] = true;
            if (before.vowel == QLatin1String("ee") && !before.nasal)
                before.vowel = QStringLiteral("i");
        }
    }
    return glides;
}

} // namespace

const IndicScriptTable &devanagariTable()
{
    // Built on the first call and kept until the program ends, so the pointers scriptTableFor
    // hands out stay valid and can be compared to tell the scripts apart.
    static const IndicScriptTable table = buildDevanagari();
    return table;
}

const IndicScriptTable &gurmukhiTable()
{
    static const IndicScriptTable table = buildGurmukhi();
    return table;
}

bool containsIndicScript(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The gap leaves out 0964 and 0965, the sentence bars that several Indic scripts share.
        // These ranges have to agree with scriptTableFor.
        if ((u >= 0x0900 && u <= 0x0963) || (u >= 0x0966 && u <= 0x097F) || (u >= 0x0A00 && u <= 0x0A7F))
            return true;
    }
    return false;
}

bool containsGurmukhi(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0A00 && c.unicode() <= 0x0A7F)
            return true;
    }
    return false;
}

const IndicScriptTable *scriptTableFor(char32_t codePoint)
{
    if ((codePoint >= 0x0900 && codePoint <= 0x0963) || (codePoint >= 0x0966 && codePoint <= 0x097F))
        return &devanagariTable();
    if (codePoint >= 0x0A00 && codePoint <= 0x0A7F)
        return &gurmukhiTable();
    return nullptr;
}

QString romanizeIndicRun(const QList<char32_t> &run, const IndicScriptTable &table, bool apostropheBefore)
{
    if (table.isDevanagari()) {
        QString word;
        for (const char32_t codePoint : run)
            word.append(QChar(char16_t(codePoint)));
        // Only a run that matches as a whole is replaced; the same letters inside a longer word go
        // through the rules below.
        if (const auto whole = hindiWholeWords().constFind(word); whole != hindiWholeWords().cend())
            return whole.value();
    }

    QList<Unit> units = buildUnits(run, table);
    decideInherentVowels(units, table, apostropheBefore);
    adjustLastUnit(units, table);
    const QList<bool> glides = decideGlides(units, table);

    QString latin;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        if (glides[i])
            latin += u'y';
        // Only the first Latin letter is repeated, so a doubled "kh" is written "kkh".
        if (unit.doubled && !unit.consonant.isEmpty())
            latin += unit.consonant.front();
        latin += unit.consonant;
        latin += unit.vowel;
        if (unit.nasal) {
            // In Devanagari the nasal is written "m" before "p", "b" or "m", as in "lamba"; in
            // Gurmukhi it is written "n" in all positions.
            const bool beforeLip = table.isDevanagari() && i + 1 < units.size()
                && (units[i + 1].consonant.startsWith(u'p') || units[i + 1].consonant.startsWith(u'b')
                    || units[i + 1].consonant.startsWith(u'm'));
            latin += beforeLip ? u'm' : u'n';
        }
    }
    return latin;
}

QString romanizeIndicLine(const QString &line)
{
    // A line whose only Indic signs are sentence bars also returns here, so its bars stay as they
    // are.
    if (!containsIndicScript(line))
        return line;

    QString result;
    QList<char32_t> run;
    const IndicScriptTable *runTable = nullptr;
    bool apostropheBefore = false;
    // Writes out the collected run and resets it. With no run open it adds nothing, so it can be
    // called at any boundary.
    const auto flush = [&] {
        if (runTable && !run.isEmpty())
            result += romanizeIndicRun(run, *runTable, apostropheBefore);
        run.clear();
        runTable = nullptr;
    };

    for (const QChar c : line) {
        const char32_t codePoint = c.unicode();
        const IndicScriptTable *table = scriptTableFor(codePoint);
        if (!table) {
            flush();
            // Sentence bars become full stops. Other characters are copied one UTF-16 unit at a
            // time, which keeps surrogate pairs whole.
            result += (codePoint == 0x0964 || codePoint == 0x0965) ? QChar(u'.') : c;
            continue;
        }
        // True for the first letter of a run, as flush leaves no table set, and for a change of
        // script without a space between.
        if (table != runTable) {
            flush();
            runTable = table;
            // Has to be read after flush and before the new run is written, while the result still
            // ends with the character that precedes the run.
            apostropheBefore = result.endsWith(u'\'') || result.endsWith(QChar(0x2019));
        }
        run.append(codePoint);
    }
    // A run that reaches the end of the line has no later character to close it.
    flush();

    qsizetype firstVisible = 0;
    while (firstVisible < line.size() && line[firstVisible].isSpace())
        ++firstVisible;
    // Capitalises only when the line's first visible character was romanized; a line that opens in
    // Latin letters or with a quotation mark keeps its case.
    if (firstVisible < line.size() && scriptTableFor(line[firstVisible].unicode())) {
        for (QChar &c : result) {
            // Passes over digits and signs to the first Latin letter, so a line that opens with
            // the digit 0967 can become "1 Dil".
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
                c = c.toUpper();
                break;
            }
        }
    }
    return result;
}
