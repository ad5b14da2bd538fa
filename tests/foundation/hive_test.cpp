/*
 * A settings store is tested here both through its values and through the bytes it leaves on disk.
 * SetValue saves the whole store to hive.dat at once, with keys in lower case and text scrambled
 * by a number belonging to the machine, and keeps the preceding store as hive.dat.prev. OpenHive
 * works on the installed hive: it loads the file, restores it from the previous copy, or fills in
 * first-run values, importing an older version's settings if there are some. The fixture therefore
 * installs the hive, a recording window and a registry file before each test, and second ClsHive
 * objects play the part of a later start.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/window_services.h"
#include "platform/system/ansi.h"
#include "platform/system/old_registry.h"
#include "platform/system/program_error.h"
#include "platform/system/volume_serial.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// A missing file and an empty one both give an empty array; tests that care about the difference
// check for existence themselves.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content, and the file is closed on return, so the store can read it straight
// away. A failed open ends only this helper, not the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The older version's scrambler, the inverse of UnscrambleSetting: a 0 byte
// is written as 255, and the check character over the plain bytes comes last.
QString OldScramble(const QString& plain, const QString& name) {
    const QByteArray p = platform::ToAnsi(plain);
    const QByteArray n = platform::ToAnsi(name.isEmpty() ? kUnscrambleWord : name);
    QByteArray out;
    uint8_t check = kUnscrambleCheckStart;
    for (qsizetype i = 1; i <= p.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(p.at(i - 1));
        check ^= b;
        // Counting from 1 means the name's second byte is used first. For "yolanda" under "MyName"
        // the first step is 'y' xor 'y', which is 0 and so becomes 255. The modulo wraps round
        // when the text is longer than the name.
        uint8_t s = b ^ static_cast<uint8_t>(n.at(i % n.size()));
        if (s == 0) s = 255;
        out.append(static_cast<char>(s));
    }
    out.append(static_cast<char>(check));
    return platform::FromAnsi(out);
}

class HiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scrambling depends on this number, so fixing it makes the bytes in hive.dat
        // repeatable. It has to be set before anything is stored.
        folders.state.Volserial = 12345;
        InstallHive(&hive);
        SetWindowServices(&window);
        platform::UseOldRegistryFile(registryFile);
        ResetLogForTests();
    }
    // Takes back the global pointers while the hive and the window still exist; the members are
    // destroyed after this.
    void TearDown() override {
        InstallHive(nullptr);
        SetWindowServices(nullptr);
        platform::UseOldRegistryFile(QString());
    }
    QString HiveFile() const { return folders.dataFolder + "hive.dat"; }

    // The entries of hive.dat in file order, unscrambled.
    std::vector<std::pair<QString, QString>> FileEntries() {
        RecordReader r(ReadFile(HiveFile()));
        // The count at the head of the file sets the size, then each entry is read as key and
        // value. These are separate statements because both reads move the same reader on.
        std::vector<std::pair<QString, QString>> entries(static_cast<size_t>(r.Integer()));
        for (auto& [k, v] : entries) {
            k = hive.decode(r.String());
            v = hive.decode(r.String());
        }
        return entries;
    }

    // Must stay ahead of registryFile, whose initial value uses the data folder and which is set
    // up in declaration order.
    TestFolders folders;
    ClsHive hive;
    RecordingWindow window;
    QString registryFile = folders.dataFolder + "registry.ini";
};

TEST_F(HiveTest, OneKeyOnAnEmptyStoreToTheByte) {
    hive.SetValue("Level", "3");
    // Count 1, length 5, five key bytes, length 1, one value byte, with numbers as 16 bits, low
    // byte first. The key is "level" xor "12345": 'l' is 6C, '1' is 31, giving 5D. The value is
    // '3' (33) xor '1', giving 02.
    EXPECT_EQ(ReadFile(HiveFile()), QByteArray::fromHex("0100" "0500" "5d57455159" "0100" "02"));
}

TEST_F(HiveTest, KeysIgnoreCaseAndKeepTheirPlace) {
    hive.SetValue("Level", "3");
    hive.SetValue("Name", "Ann");
    EXPECT_EQ(hive.GetValue("LEVEL", "1"), "3");
    // Another spelling of the key replaces the value in place, so the count stays at 2 and the
    // entry stays first in the file.
    hive.SetValue("level", "4");
    EXPECT_EQ(hive.count(), 2);
    EXPECT_EQ(hive.GetValue("Level", "1"), "4");

    const QByteArray before = ReadFile(HiveFile());
    // A default is returned but not stored, so asking for an unknown key leaves the file as it
    // was.
    EXPECT_EQ(hive.GetValue("StartTable", "snooker7.scn"), "snooker7.scn");
    EXPECT_EQ(ReadFile(HiveFile()), before);

    const auto entries = FileEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(QString("level"), QString("4")));
    EXPECT_EQ(entries[1], std::make_pair(QString("name"), QString("Ann")));

    ClsHive again;
    again.Load();
    EXPECT_EQ(again.count(), 2);
    EXPECT_EQ(again.GetValue("NAME", ""), "Ann");
}

TEST_F(HiveTest, ScrambleUndoesItselfAndBelongsToTheMachine) {
    for (const QString& t : {QString(), QString("a"), QString("Settings!BallDiameter"),
                             QString(" 62.5"), QString("Zo\u00eb \u0141ukasz")}) {
        // Xor with the same key cancels itself, so encoding twice gives the text back and decode
        // can do the same work as encode.
        EXPECT_EQ(hive.encode(hive.encode(t)), t);
        EXPECT_EQ(hive.decode(hive.encode(t)), t);
    }
    hive.SetValue("Level", "3");

    // Read on another machine, nothing matches and new entries go beside the old.
    folders.state.Volserial = 54321;
    ClsHive elsewhere;
    elsewhere.Load();
    EXPECT_EQ(elsewhere.GetValue("Level", "1"), "1");
    elsewhere.SetValue("Level", "5");
    EXPECT_EQ(elsewhere.count(), 2);
}

TEST_F(HiveTest, ShorterContentLeavesNoTailAndATailIsIgnored) {
    hive.SetValue("Comments", "a long comment about nothing");
    hive.SetValue("Comments", "short");
    // Count 2, key length 2, "comments" 8, value length 2, "short" 5: 19 bytes, with nothing left
    // of the longer value.
    EXPECT_EQ(ReadFile(HiveFile()).size(), 2 + 2 + 8 + 2 + 5);

    // The count says one entry, so reading ends after it and the added bytes are not taken for
    // data.
    WriteFile(HiveFile(), ReadFile(HiveFile()) + QByteArray("stale bytes of an older store"));
    ClsHive again;
    again.Load();
    EXPECT_EQ(again.count(), 1);
    EXPECT_EQ(again.GetValue("comments", ""), "short");
}

TEST_F(HiveTest, AnUnwritableFolderKeepsTheValuesAndSaysSoOnce) {
    EXPECT_THROW(hive.Load(), ProgramError);  // no hive.dat yet
    // Points the store at a folder that does not exist, which makes each later save fail.
    folders.state.temppath = folders.dataFolder + "missing/";
    hive.SetValue("Level", "3");
    hive.SetValue("Name", "Ann");
    EXPECT_EQ(hive.GetValue("Level", ""), "3");
    EXPECT_EQ(hive.GetValue("Name", ""), "Ann");
    // Two saves failed but the player is told once. SetValue does not throw, and the values remain
    // usable in memory.
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].contains("cannot write in its data folder " + folders.dataFolder + "missing."))
        << window.plainMessages[0].toStdString();
    EXPECT_TRUE(window.plainMessages[0].contains("Saving the settings failed: "));
}

TEST_F(HiveTest, FirstRunValuesInTheirOrder) {
    // With neither hive.dat nor a previous copy this is a first run, and the default values are
    // written to disk.
    OpenHive();
    const auto entries = FileEntries();
    QStringList keys;
    for (const auto& e : entries) keys << e.first;
    EXPECT_EQ(keys, QStringList({"guid", "town", "comments", "preferredgame", "name", "email", "gametype",
                                 "playsounds", "wins", "losses", "highestbreak"}));
    EXPECT_EQ(hive.count(), 11);
    // The name is "Human", two spaces and a number from 10 to 89.
    EXPECT_TRUE(QRegularExpression("^Human  [1-8][0-9]$").match(hive.GetValue("Name", "")).hasMatch())
        << hive.GetValue("Name", "").toStdString();
    EXPECT_EQ(hive.GetValue("Guid", ""), "0");
    // Getting "" and not the default "x" shows that Town is stored, as an empty value.
    EXPECT_EQ(hive.GetValue("Town", "x"), "");
    EXPECT_EQ(hive.GetValue("GameType", ""), "1");
    EXPECT_EQ(hive.GetValue("PlaySounds", ""), "True");
    EXPECT_EQ(hive.GetValue("Wins", ""), "0");
    EXPECT_EQ(hive.GetValue("HighestBreak", ""), "0");
    EXPECT_TRUE(window.plainMessages.isEmpty());

    // A second start only loads what is there.
    hive.SetValue("Level", "4");
    ClsHive next;
    // OpenHive acts on the installed hive, so the new object must be installed first. The 12
    // entries are the first run's 11 and Level.
    InstallHive(&next);
    OpenHive();
    EXPECT_EQ(next.count(), 12);
    EXPECT_EQ(next.GetValue("Level", ""), "4");
}

TEST_F(HiveTest, FirstRunImportsTheOlderVersionsValues) {
    {
        // The inner block ends the life of this QSettings object, so its content is on disk before
        // the store reads it.
        QSettings ini(registryFile, QSettings::IniFormat);
        ini.setValue("Feltmark/AboutMe/MyName", OldScramble("yolanda", "MyName"));  // 'y' meets 'y': 255
        ini.setValue("Feltmark/AboutMe/MyTown", QString("garbled"));
        ini.setValue("Feltmark/Scores/Highestbreak", QString("0"));  // equal to the default: as it is
        ini.sync();
    }
    platform::UseOldRegistryFile(registryFile);
    OpenHive();
    EXPECT_EQ(hive.GetValue("Name", ""), "yolanda");
    EXPECT_EQ(hive.GetValue("Town", "x"), "");
    EXPECT_EQ(hive.GetValue("HighestBreak", ""), "0");
    // One message, for MyTown. The plain "0" was never scrambled and would fail the check, but it
    // equals the default and is accepted without complaint.
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_EQ(window.plainMessages[0],
              "Automatic settings fix: The Feltmark setting for 'MyTown' was corrupted and will be reset "
              "to its default value of ''");
}

TEST_F(HiveTest, UnscrambleSettingChecksItsValue) {
    EXPECT_EQ(UnscrambleSetting(OldScramble("Leeds", "MyTown"), "MyTown"), "Leeds");
    EXPECT_EQ(UnscrambleSetting(OldScramble("42", ""), ""), "42");
    // The names differ under the last four letters of "Leeds", so those decode wrongly by 1A, 0E,
    // 1A and 0B. Together these put the check off by 05, and the value is refused.
    EXPECT_EQ(UnscrambleSetting(OldScramble("Leeds", "MyTown"), "MyName"), "Corrupt");
    // Even an empty setting has its check character, so a text without any is corrupt.
    EXPECT_EQ(UnscrambleSetting("", "MyTown"), "Corrupt");
}

// A store of the player's with the settings the damage must not cost.
class DamagedHiveTest : public HiveTest {
protected:
    // The base set-up comes first because OpenHive needs the installed hive. Two of the four
    // settings replace first-run values and two are new, which makes 13 entries.
    void SetUp() override {
        HiveTest::SetUp();
        OpenHive();  // first run
        for (const auto& [k, v] : kPlayerSettings) hive.SetValue(k, v);
        good = ReadFile(HiveFile());
        window.plainMessages.clear();
    }
    void ExpectEverySetting(const ClsHive& h) {
        EXPECT_EQ(h.count(), 13);  // the first run's 11 (Name and Guid among them), Language and Level
        for (const auto& [k, v] : kPlayerSettings) EXPECT_EQ(h.GetValue(k, "absent"), v) << k.toStdString();
    }
    // Opens the store afresh as a new start does.
    void Restart() {
        // Uses the shared object next, so a test that restarts repeatedly clears it first;
        // otherwise old values could hide a failed restore. It stays installed afterwards.
        InstallHive(&next);
        OpenHive();
    }

    const std::pair<QString, QString> kPlayerSettings[4] = {
        {"Name", "Yolanda"}, {"Language", "Deutsch"}, {"Level", "4"}, {"Guid", "8a41-77"}};
    QByteArray good;
    ClsHive next;
};

TEST_F(DamagedHiveTest, AHalfRandomOrEmptyStoreIsRestoredFromThePreviousCopy) {
    QByteArray random(good.size(), '\0');
    std::mt19937 gen(44);
    for (char& c : random) c = static_cast<char>(gen());
    // As the low byte of the count, 7F makes it negative or at least 127, and 127 entries would
    // need 508 bytes for their lengths alone. The fixed seed keeps the other bytes the same in
    // each run.
    random[0] = '\x7f';  // a count the bytes cannot hold
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"half", good.left(good.size() / 2)}, {"random", random}, {"empty", QByteArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last save kept the store before it as hive.dat.prev; that one
        // misses only the last change.
        hive.SetValue("Guid", "8a41-77");
        ASSERT_TRUE(QFile::exists(HiveFile() + ".prev"));
        WriteFile(HiveFile(), c.bytes);
        window.plainMessages.clear();
        next.Clear();
        Restart();
        ExpectEverySetting(next);
        ASSERT_EQ(window.plainMessages.size(), 1);
        EXPECT_TRUE(window.plainMessages[0].contains("restored from " + HiveFile() + ".prev"))
            << window.plainMessages[0].toStdString();
        // The damaged file is kept byte for byte under another name.
        EXPECT_EQ(ReadFile(HiveFile() + ".bad"), c.bytes);
        // hive.dat is whole again, and the damaged file never became the copy.
        ClsHive again;
        // Reads hive.dat directly, without OpenHive's fallback, so the repair must have reached
        // the disk.
        again.Load();
        ExpectEverySetting(again);
        ClsHive copy;
        copy.LoadFile(HiveFile() + ".prev");
        ExpectEverySetting(copy);
        // Puts the fixture's hive back after the restart; its values are still complete in memory,
        // and the next round saves them again.
        InstallHive(&hive);
    }
}

TEST_F(DamagedHiveTest, AMissingStoreIsRestoredFromThePreviousCopy) {
    hive.SetValue("Guid", "8a41-77");
    // Without hive.dat this could pass for a first run; the previous copy is what tells the two
    // apart.
    QFile::remove(HiveFile());
    Restart();
    ExpectEverySetting(next);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].contains("restored from")) << window.plainMessages[0].toStdString();
}

TEST_F(DamagedHiveTest, BothUnreadableStartAfreshNamingTheFileKeptAside) {
    const QByteArray cases[] = {
        QByteArray::fromHex("0500" "0300"),  // five entries promised, one short key
        QByteArray::fromHex("ffff"),          // negative count
        QByteArray::fromHex("0100" "feff"),   // negative length
        QByteArray::fromHex("01"),            // not even a count
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        WriteFile(HiveFile(), bytes);
        // One byte is too short for a count, so the previous copy cannot be read either and no
        // restore is possible.
        WriteFile(HiveFile() + ".prev", bytes.left(1));
        window.plainMessages.clear();
        next.Clear();
        Restart();
        EXPECT_EQ(ReadFile(HiveFile() + ".bad"), bytes);
        ASSERT_EQ(window.plainMessages.size(), 1);
        EXPECT_TRUE(window.plainMessages[0].contains("the settings start afresh. It was kept aside as " +
                                                     HiveFile() + ".bad"))
            << window.plainMessages[0].toStdString();
        // Exactly the first run's 11 entries, with Language gone: nothing from before the damage
        // is mixed in.
        EXPECT_EQ(next.count(), 11);
        EXPECT_EQ(next.GetValue("GameType", ""), "1");
        EXPECT_EQ(next.GetValue("Language", "absent"), "absent");
        ClsHive again;
        again.Load();
        EXPECT_EQ(again.count(), 11);
        InstallHive(&hive);
    }
}

TEST_F(DamagedHiveTest, AWriteKilledAtAnyMomentLeavesAReadableStore) {
    // A process that saves the store over and over is killed at moments
    // spread over its writes: hive.dat always reads whole, either before or
    // after one change.
    hive.SetValue("Counter", "x");
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test. The
            // length varies from save to save, so that a partly written file would not match its
            // own length fields.
            for (int i = 0;; ++i) hive.SetValue("Counter", QString::number(i) + QString(200 + i % 50, 'x'));
        }
        // From 2 ms in the first round to 18.5 ms in the twelfth, so the kills fall at different
        // points of a save.
        usleep(static_cast<useconds_t>(2000 + round * 1500));
        kill(child, SIGKILL);
        int status = 0;
        // The file is read only once the child has ended; this also keeps it from remaining as a
        // zombie process.
        waitpid(child, &status, 0);
        next.Clear();
        // Load does not fall back on the previous copy, so hive.dat itself must be whole.
        next.Load();  // throws when damaged
        for (const auto& [k, v] : kPlayerSettings) EXPECT_EQ(next.GetValue(k, "absent"), v);
        EXPECT_TRUE(next.GetValue("Counter", "").endsWith('x'));
        window.plainMessages.clear();
        Restart();
        // No message means the restart had nothing to restore.
        EXPECT_TRUE(window.plainMessages.isEmpty());
        InstallHive(&hive);
    }
}

// The first eight hex digits are taken as a signed 32-bit number and its sign is dropped: 0000beef
// gives 48879, ffffffff is -1 and gives 1. Zero, text that is not hex and a missing file give the
// fallback.
TEST(VolumeSerialTest, StableNumberFromTheMachineId) {
    TestFolders folders;
    const struct {
        const char* id;
        // A double, because the largest result, 2147483648, is one more than a signed 32-bit
        // integer can hold.
        double serial;
    } cases[] = {
        {"0000beef1234567890abcdef12345678\n", 48879},
        {"ffffffff1234567890abcdef12345678\n", 1},           // -1 as a signed number
        {"80000000aaaaaaaaaaaaaaaaaaaaaaaa\n", 2147483648.0},  // the most negative one
        {"00000000aaaaaaaaaaaaaaaaaaaaaaaa\n", platform::kFallbackVolumeSerial},
        {"not hex\n", platform::kFallbackVolumeSerial},
    };
    for (const auto& c : cases) {
        const QString file = folders.WriteDataFile("machine-id", c.id);
        EXPECT_EQ(platform::VolumeSerial(file), c.serial) << c.id;
        EXPECT_EQ(platform::VolumeSerial(file), platform::VolumeSerial(file));
    }
    EXPECT_EQ(platform::VolumeSerial(folders.dataFolder + "none"), platform::kFallbackVolumeSerial);
    // Zero is replaced by the fallback, so the fallback must not be zero itself.
    EXPECT_NE(platform::kFallbackVolumeSerial, 0);
}

}  // namespace
