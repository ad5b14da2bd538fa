/*
 * Keeps the settings as scrambled key/value texts in memory and mirrors them to disk on each
 * change, with a second file as fallback. SetValue and GetValue scramble the key and search for
 * that scrambled form, so Volserial must be set before the first call and stay the same
 * afterwards. OpenHive settles at start-up which source fills the table: the store, its previous
 * copy, or first-run values partly imported from the old registry settings through a decoder of
 * their own. Damage shows up as a ProgramError thrown while parsing, which OpenHive turns into a
 * fallback and a message.
 */
#include "foundation/hive.h"

#include <QFile>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/records.h"
#include "foundation/text_numbers.h"
#include "foundation/window_services.h"
#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "platform/system/old_registry.h"
#include "platform/system/program_error.h"

namespace {

ClsHive g_builtinHive;
ClsHive* g_hive = &g_builtinHive;

}  // namespace

ClsHive& Hive() { return *g_hive; }
void InstallHive(ClsHive* hive) { g_hive = hive ? hive : &g_builtinHive; }

QString HiveFileName() { return platform::FindFile(Shared().temppath + QStringLiteral("hive.dat")); }

// Position i (1-based) of the text is XORed with character (i Mod L) + 1 of
// the machine key, L being its length: the key's second character first, its
// first character at position L. The key is the general text form of
// Volserial (" 12345"), made afresh every time and never stored.
QString ClsHive::Scramble(const QString& text) {
    // With Volserial 12345 the key is " 12345" and L is 6: the first character is XORed with
    // key.at(1), '1', so "g" (0x67) becomes "V" (0x56), and the sixth is XORed with the blank at
    // key.at(0).
    const QString key = DoubleText(Shared().Volserial);
    const qsizetype L = key.size();
    QString out = text;
    for (qsizetype i = 1; i <= out.size(); ++i) {
        const char16_t k = key.at(i % L).unicode();
        out[i - 1] = QChar(static_cast<char16_t>(out.at(i - 1).unicode() ^ k));
    }
    return out;
}

// Stored keys are compared in their scrambled form, which works because equal texts scramble alike
// under one key. Entries count from 1, which leaves 0 free to mean absent.
int ClsHive::FindKey(const QString& s) const {
    for (int i = 1; i <= count_; ++i)
        if (entries_[static_cast<size_t>(i - 1)].key == s) return i;
    return 0;
}

QString ClsHive::GetValue(const QString& k, const QString& Default) const {
    const int i = FindKey(encode(k.toLower()));
    return i > 0 ? decode(entries_[static_cast<size_t>(i - 1)].value) : Default;
}

void ClsHive::SetValue(const QString& key, const QString& Value) {
    const QString s = encode(key.toLower());
    int i = FindKey(s);
    if (i == 0) {
        // The count goes to the file as a 16-bit Integer, so 32767 entries is the limit. The check
        // comes before any change, so a refused key leaves table and file as they were.
        if (count_ == INT16_MAX) RaiseError(QStringLiteral("Overflow"), 6);
        ++count_;
        // count_ and the vector must grow together: save writes count_ and then the whole vector,
        // and Parse trusts the count to know how many entries follow.
        entries_.resize(static_cast<size_t>(count_));
        i = count_;
    }
    Entry& e = entries_[static_cast<size_t>(i - 1)];
    e.key = s;
    e.value = encode(Value);
    save();
}

namespace {

// The previous good store, kept beside hive.dat by every save.
QString PreviousFileName() { return HiveFileName() + QStringLiteral(".prev"); }

}  // namespace

std::vector<ClsHive::Entry> ClsHive::Parse(const QByteArray& bytes) {
    RecordReader in(bytes);
    const int16_t n = in.Integer();
    // A negative count would turn into a huge size in the cast below.
    if (n < 0) RaiseError(QStringLiteral("Subscript out of range"), 9);
    std::vector<Entry> read(static_cast<size_t>(n));
    for (Entry& e : read) {
        e.key = in.String();
        e.value = in.String();
    }
    return read;
}

void ClsHive::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) RaiseError(QStringLiteral("File not found"), 53);
        RaiseError(QStringLiteral("Path/File access error"), 75);
    }
    // Parsing finishes before the members change, so a throw leaves the old table whole. count_ is
    // taken first because the move empties read.
    std::vector<Entry> read = Parse(file.readAll());
    count_ = static_cast<int16_t>(read.size());
    entries_ = std::move(read);
}

void ClsHive::Load() { LoadFile(HiveFileName()); }

// SetValue saves each time, so hive.dat.prev normally holds the table as it was one change
// earlier. That copy is written before hive.dat is replaced, and a failure there is reported
// without stopping the main write.
void ClsHive::save() const {
    RecordWriter out;
    out.Integer(count_);
    for (const Entry& e : entries_) {
        out.String(e.key);
        out.String(e.value);
    }
    const QString path = HiveFileName();
    // The file about to be replaced becomes hive.dat.prev when it reads as a
    // store (a damaged one never takes the place of the last good copy).
    QFile current(path);
    if (current.open(QIODevice::ReadOnly)) {
        const QByteArray previous = current.readAll();
        // Closed before the write below replaces the file; on Windows an open handle can block
        // that.
        current.close();
        bool good = true;
        try {
            Parse(previous);
        } catch (const ProgramError&) {
            good = false;
        }
        if (good) {
            if (const auto reason = platform::WriteWholeFile(PreviousFileName(), previous))
                ReportWriteFailure(QStringLiteral("Saving the settings"), PreviousFileName(), *reason);
        }
    }
    // The table in memory stays as it is when the file cannot be written.
    if (const auto reason = platform::WriteWholeFile(path, out.Data()))
        ReportWriteFailure(QStringLiteral("Saving the settings"), path, *reason);
}

void ClsHive::Clear() {
    count_ = 0;
    entries_.clear();
}

void OpenHive() {
    ClsHive& hive = Hive();
    hive.Clear();
    const QString path = HiveFileName();
    const QString previous = PreviousFileName();
    const bool present = QFile::exists(path);
    if (!present && !QFile::exists(previous)) {
        // The first run: the first-run values are the store.
        InitialSettings();
        return;
    }
    // This text stands when hive.dat is absent and only its copy exists; a failed Load puts the
    // error's description in its place.
    QString why = QStringLiteral("it is missing");
    if (present) {
        try {
            hive.Load();
            return;
        } catch (const ProgramError& e) {
            why = e.Description();
        }
    }
    // A store that cannot be read must not cost the player the settings: a
    // damaged hive.dat is kept for inspection, and the last good copy (kept
    // by every save) takes its place.
    const QString bad = path + QStringLiteral(".bad");
    bool kept = false;
    if (present) {
        // QFile::rename does not overwrite, so an older .bad has to go first; just the latest
        // damaged file is kept.
        QFile::remove(bad);
        kept = QFile::rename(path, bad);
    }
    const QString keptText = !present ? QString()
                             : kept   ? QStringLiteral(" It was kept aside as ") + bad + QStringLiteral(".")
                                      : QStringLiteral(" It could not be kept aside.");
    hive.Clear();
    try {
        hive.LoadFile(previous);
        const QString text = QStringLiteral("Your settings file ") + path + QStringLiteral(" could not be read (") +
                             why + QStringLiteral("); your settings were restored from ") + previous +
                             QStringLiteral(".") + keptText;
        ReportError(text, false);
        Window().PlainMessage(text, QStringLiteral("Feltmark"));
        // With hive.dat missing, moved aside or still unreadable, this save finds no good store to
        // copy, so hive.dat.prev keeps the data just restored.
        hive.save();
        return;
    } catch (const ProgramError& e) {
        const QString text = QStringLiteral("Your settings file ") + path + QStringLiteral(" could not be read (") +
                             why + QStringLiteral("), nor its copy ") + previous + QStringLiteral(" (") +
                             e.Description() + QStringLiteral("); the settings start afresh.") + keptText;
        ReportError(text, false);
        Window().PlainMessage(text, QStringLiteral("Feltmark"));
    }
    hive.Clear();
    InitialSettings();
}

// Each SetValue here saves at once, so the store is on disk without a final save.
void InitialSettings() {
    ClsHive& hive = Hive();
    const QString app = QStringLiteral("Feltmark");
    const QString aboutMe = QStringLiteral("AboutMe");
    Randomize();
    hive.SetValue(QStringLiteral("Guid"), QStringLiteral("0"));
    hive.SetValue(QStringLiteral("town"), GetCheckedSetting(app, aboutMe, QStringLiteral("MyTown"), QString()));
    hive.SetValue(QStringLiteral("Comments"),
                  GetCheckedSetting(app, aboutMe, QStringLiteral("MyComments"), QString()));
    hive.SetValue(QStringLiteral("preferredgame"),
                  GetCheckedSetting(app, aboutMe, QStringLiteral("MyPreferredGame"), QString()));
    // "Human " and the general text form of a number from 10 to 89, which
    // brings its own leading blank.
    const float number = std::floor(Rnd() * 80.0f + 10.0f);
    hive.SetValue(QStringLiteral("Name"), GetCheckedSetting(app, aboutMe, QStringLiteral("MyName"),
                                                            QStringLiteral("Human ") + SingleText(number)));
    hive.SetValue(QStringLiteral("Email"), GetCheckedSetting(app, aboutMe, QStringLiteral("MyEmail"), QString()));
    hive.SetValue(QStringLiteral("GameType"), QStringLiteral("1"));
    hive.SetValue(QStringLiteral("playsounds"), QStringLiteral("True"));
    hive.SetValue(QStringLiteral("wins"), QStringLiteral("0"));
    hive.SetValue(QStringLiteral("losses"), QStringLiteral("0"));
    hive.SetValue(QStringLiteral("highestbreak"),
                  GetCheckedSetting(app, QStringLiteral("Scores"), QStringLiteral("Highestbreak"), QStringLiteral("0")));
}

QString GetCheckedSetting(const QString& appName, const QString& section, const QString& key,
                          const QString& defaultValue) {
    QString v = platform::OldRegistrySetting(appName, section, key, defaultValue);
    // The default is plain text without a check character, so it must not reach the decoder.
    if (v == defaultValue) return v;
    v = UnscrambleSetting(v, key);
    if (v != QLatin1String("Corrupt")) return v;
    Window().PlainMessage(QStringLiteral("The Feltmark setting for '") + key +
                              QStringLiteral("' was corrupted and will be reset to its default value of '") +
                              defaultValue + QStringLiteral("'"),
                          QStringLiteral("Automatic settings fix"));
    return defaultValue;
}

QString UnscrambleSetting(const QString& stored, QString name) {
    // A value the older version wrote always ends in its check character.
    if (stored.isEmpty()) return QStringLiteral("Corrupt");
    // The i % n.size() below needs a name of at least one byte.
    if (name.isEmpty()) name = kUnscrambleWord;
    const QByteArray s = platform::ToAnsi(stored);
    const QByteArray n = platform::ToAnsi(name);
    uint8_t check = kUnscrambleCheckStart;
    QByteArray result;
    // The last byte is the check and stays out of the loop. With the name "MyTown" the stored
    // bytes 2B 08 decode as 2B XOR 79 ('y') = 52, "R", and the check 5A XOR 52 = 08 matches. A
    // lone byte 5A decodes to an empty text.
    for (qsizetype i = 1; i <= s.size() - 1; ++i) {
        uint8_t b = static_cast<uint8_t>(s.at(i - 1));
        // A stored 255 stands for 0, and the swap has to come before the XOR.
        if (b == 255) b = 0;
        b ^= static_cast<uint8_t>(n.at(i % n.size()));
        check ^= b;
        result.append(static_cast<char>(b));
    }
    // A computed check of 255 passes whatever the last byte holds.
    if (check != static_cast<uint8_t>(s.back()) && check != 255) return QStringLiteral("Corrupt");
    return platform::FromAnsi(result);
}
