#pragma once
// The settings store: every persistent preference and the player's data as
// key/value texts, kept in the data folder's hive.dat and rewritten whole on
// every change. Keys and values are scrambled with a text made from the
// machine's Volserial, so a hive.dat reads back only on the machine that
// wrote it. Keys are lower-cased before scrambling: lookups ignore case.
//
// hive.dat, little-endian, no header:
//   Integer count, then count entries, each: Integer length and that many
//   ANSI bytes of the scrambled key, Integer length and the scrambled value.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class ClsHive {
public:
    // The stored value of k, or Default (as given) when k is absent. Never
    // touches the file.
    QString GetValue(const QString& k, const QString& Default) const;
    // Stores Value under key (an existing key keeps its place) and rewrites hive.dat.
    void SetValue(const QString& key, const QString& Value);
    // Reads hive.dat into the table; bytes after the last entry are ignored.
    // Throws ProgramError when the file cannot be opened or is short or corrupt
    // (the table is then left as it was).
    void Load();
    // The same from another file of the store's layout (hive.dat.prev).
    void LoadFile(const QString& path);
    // Writes the table to hive.dat through a temporary file in the data folder
    // that replaces it only when complete; the file it replaces is first kept
    // the same way as hive.dat.prev when it reads as a store. A file that
    // cannot be written (a read-only folder, a full disk) is reported through
    // ReportWriteFailure and left as it was; the table keeps the values.
    void save() const;
    // The scramble of d; it is its own inverse.
    QString decode(const QString& d) const { return Scramble(d); }
    QString encode(const QString& d) const { return Scramble(d); }

    int16_t count() const { return count_; }
    // Empties the table (the file is left alone).
    void Clear();

private:
    struct Entry {
        QString key;    // scrambled
        QString value;  // scrambled
    };
    static QString Scramble(const QString& text);
    // The entries of a store's bytes; throws ProgramError when short or corrupt.
    static std::vector<Entry> Parse(const QByteArray& bytes);
    // Index 1..count of the entry whose stored key is exactly s, or 0.
    int FindKey(const QString& s) const;

    int16_t count_ = 0;
    std::vector<Entry> entries_;  // entries_[i - 1] is entry i
};

// The store in use: the one installed, else the program's own.
ClsHive& Hive();
// Installs a store (nullptr restores the program's own). The caller keeps ownership.
void InstallHive(ClsHive* hive);

// The data folder's hive.dat.
QString HiveFileName();

// Start-up, once the data folder and Volserial are known: InitialSettings when
// neither hive.dat nor hive.dat.prev is there, else Hive().Load(). A hive.dat
// that is missing or cannot be read is kept aside as hive.dat.bad and the
// store is read from hive.dat.prev (and saved again), with one message
// saying so; only when that cannot be read either does the store start again
// from the first-run values, the message naming the file kept aside.
void OpenHive();

// Writes the first-run values into Hive(), importing a few from the older
// version's per-user settings. Called only when hive.dat is missing.
void InitialSettings();

// One value of the older version's per-user settings, unscrambled and checked;
// a value that fails its check is announced in an "Automatic settings fix" box
// and replaced by defaultValue. A value equal to defaultValue is taken as it is.
QString GetCheckedSetting(const QString& appName, const QString& section, const QString& key,
                          const QString& defaultValue);

// The older version's decoder: the last character of stored is a check
// character over the others; "Corrupt" when the check fails.
QString UnscrambleSetting(const QString& stored, QString name);

// The older version's scrambler constants: the word used for an empty name
// and the starting value of the check.
inline const QString kUnscrambleWord = QStringLiteral("Cue");
constexpr uint8_t kUnscrambleCheckStart = 0x5A;
