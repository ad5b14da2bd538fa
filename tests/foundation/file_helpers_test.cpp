/*
 * These tests pin down how text files are read line by line and how text is carried as one
 * character per byte. Fixture files are written to a temporary folder, opened, moved past two
 * bytes when they are UTF-16, and read with ReadTextLine until it gives "<EOF>". The expected
 * lists go through TextToByteText, because lines come back in that form while the end marker stays
 * plain. The remaining tests cover the data folder path, file deletion and the check for open
 * windows.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "foundation/file_helpers.h"
#include "protocol/utf16le_text.h"
#include "support/test_folders.h"

namespace {

// Every line ReadTextLine gives for a file, "<EOF>" included.
QStringList AllLines(const QString& path, bool unicode) {
    // A file that cannot be opened gives an empty list, which no readable file does, since that
    // one yields at least "<EOF>".
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // In a UTF-16 file these two bytes are the byte order mark; ReadTextLine expects to start
    // behind them.
    if (unicode) f.read(2);
    QStringList lines;
    // The limit of 20 ends the test even if "<EOF>" never comes. The third argument is true for
    // the first line only, which tells ReadTextLine that a new file begins.
    for (int i = 0; i < 20; ++i) {
        lines << ReadTextLine(f, unicode, i == 0);
        // A line of the file that itself reads "<EOF>" does not stop the loop: as byte text it has
        // ten characters, each letter followed by a zero character.
        if (lines.last() == QStringLiteral("<EOF>")) break;
    }
    return lines;
}

// Builds the list AllLines should return: the texts converted, then the end marker left
// unconverted.
QStringList ByteTexts(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts) out << TextToByteText(t);
    return out << QStringLiteral("<EOF>");
}

TEST(FileHelpersTest, ApplicationDataFolderFollowsXdgWithoutTrailingSeparator) {
    QTemporaryDir home;
    // A null result means the variable was not set, an empty one that it was set to nothing; the
    // restore below keeps the two apart.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The value ends in a slash on purpose: the result must neither double it nor end in one.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share/")).toLocal8Bit());
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), home.path() + QStringLiteral("/share/feltmark"));
    EXPECT_EQ(GetSpecialFolder(999), QString());
    if (saved.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", saved);
    }
}

TEST(FileHelpersTest, DeleteFileIfExistsDeletesMissesAndReportsFailure) {
    TestFolders folders;
    // Written as Cache/Old.TMP but deleted below as cache\old.tmp, so the lookup has to ignore
    // case and accept backslashes.
    const QString file = folders.WriteDataFile(QStringLiteral("Cache/Old.TMP"), "x");
    QString err = QStringLiteral("untouched");

    EXPECT_TRUE(DeleteFileIfExists(folders.dataFolder + QStringLiteral("cache\\old.tmp"), err));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A file that is not there counts as success, as the caller's goal is already met.
    EXPECT_TRUE(DeleteFileIfExists(folders.dataFolder + QStringLiteral("cache/none.tmp"), err));
    EXPECT_TRUE(DeleteFileIfExists(folders.dataFolder + QStringLiteral("cache"), err));  // a folder is no file
    // Three successful calls have left err alone; it is written on failure, so callers must go by
    // the return value.
    EXPECT_EQ(err, QStringLiteral("untouched"));

    // A file even root cannot delete.
    if (!QFileInfo(QStringLiteral("/proc/version")).isFile()) GTEST_SKIP() << "no /proc";
    EXPECT_FALSE(DeleteFileIfExists(QStringLiteral("/proc/version"), err));
    EXPECT_NE(err, QStringLiteral("untouched"));
    EXPECT_FALSE(err.isEmpty());
}

TEST(FileHelpersTest, IsFormLoadedKnowsTheOpenTopLevelWindows) {
    auto window = std::make_unique<QWidget>();  // loaded even while hidden
    auto* child = new QWidget(window.get());
    EXPECT_TRUE(IsFormLoaded(window.get()));
    // A widget with a parent is not a top-level window, even though its window is loaded.
    EXPECT_FALSE(IsFormLoaded(child));
    EXPECT_FALSE(IsFormLoaded(nullptr));
    // After the reset this pointer refers to a deleted widget. IsFormLoaded may compare it with
    // the open windows but must not dereference it.
    const QWidget* gone = window.get();
    window.reset();
    EXPECT_FALSE(IsFormLoaded(gone));
}

TEST(FileHelpersTest, Utf16LinesMustEndInCrLfWhileAnsiKeepsTheLastLine) {
    TestFolders folders;
    // The final "c" has no line end. The UTF-16 reader drops it, giving a and b, while the ANSI
    // reader returns it as a third line.
    const QString content = QStringLiteral("a\r\nb\r\nc");
    const QString utf16 = folders.WriteDataFile(QStringLiteral("u.txt"), Utf16LeFile(content));
    const QString ansi = folders.WriteDataFile(QStringLiteral("a.txt"), content.toLatin1());
    EXPECT_EQ(AllLines(utf16, true), ByteTexts({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(AllLines(ansi, false), ByteTexts({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(FileHelpersTest, LinesComeBackAsByteTextOfTheirCharacters) {
    TestFolders folders;
    // Empty lines, a line reading "<EOF>", characters beyond Latin-1, a lone LF inside a line.
    const QStringList lines = {QString(), QStringLiteral("<EOF>"), QStringLiteral("\u0427\u20ac\u00e9"),
                               QStringLiteral("x\ny"), QString()};
    // The join puts line ends between the entries, and the extra one closes the last entry;
    // without it the final empty line would not be read.
    const QString utf16 = folders.WriteDataFile(QStringLiteral("u.txt"),
                                                Utf16LeFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_EQ(AllLines(utf16, true), ByteTexts(lines));

    // The Cyrillic letter is left out here because the Windows-1252 code page has no byte for it;
    // there 80 is the euro sign and E9 is é.
    const QStringList ansiLines = {QString(), QStringLiteral("<EOF>"), QStringLiteral("\u20ac\u00e9"),
                                   QStringLiteral("x\ny")};
    const QString ansi = folders.WriteDataFile(QStringLiteral("a.txt"),
                                               QByteArray("\r\n<EOF>\r\n\x80\xe9\r\nx\ny\r\n"));
    EXPECT_EQ(AllLines(ansi, false), ByteTexts(ansiLines));
}

// Line "two" of the first file is still unread when the second file begins. Passing true must drop
// whatever was kept from the first, or "three" would not come first.
TEST(FileHelpersTest, ResetStartsTheNextUtf16FileAfresh) {
    TestFolders folders;
    const QString first = folders.WriteDataFile(QStringLiteral("1.txt"), Utf16LeFile(QStringLiteral("one\r\ntwo\r\n")));
    const QString second = folders.WriteDataFile(QStringLiteral("2.txt"), Utf16LeFile(QStringLiteral("three\r\n")));
    QFile f1(first), f2(second);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    f1.read(2);
    f2.read(2);
    EXPECT_EQ(ReadTextLine(f1, true, true), TextToByteText(QStringLiteral("one")));
    EXPECT_EQ(ReadTextLine(f2, true, true), TextToByteText(QStringLiteral("three")));
    EXPECT_EQ(ReadTextLine(f2, true, false), QStringLiteral("<EOF>"));
}

TEST(FileHelpersTest, ByteTextHoldsTheUtf16LeBytesThroughTheAnsiCodePage) {
    // "A" is 41 00; the euro sign U+20AC is AC 20, read as "\u00ac" and " ".
    EXPECT_EQ(AnsiBytesToStr(QStringLiteral("A\u20ac")), QStringView(u"A\0\u00ac ", 4).toString());
    EXPECT_EQ(StrToAnsiBytes(QStringView(u"A\0\u00ac ", 4).toString()), QStringLiteral("A\u20ac"));
    // Bytes 80..9F: the euro sign's byte and the code page's undefined bytes.
    const QString texts[] = {QString(), QStringLiteral("plain"), QStringLiteral("caf\u00e9 \u20ac"),
                             QStringLiteral("\u0080\u8d81\u9d90\u0427"), QStringLiteral("\U0001F600")};
    // Sizes count UTF-16 units, so the emoji, a surrogate pair of size 2, becomes 4 characters.
    // U+8D81 gives the bytes 81 and 8D, both undefined in the code page, and they must still
    // survive the way back.
    for (const QString& t : texts) {
        EXPECT_EQ(AnsiBytesToStr(t).size(), 2 * t.size());
        EXPECT_EQ(StrToAnsiBytes(AnsiBytesToStr(t)), t);
        EXPECT_EQ(ByteTextToText(TextToByteText(t)), t);
    }
}

TEST(FileHelpersTest, Utf8ToStringDecodesBytesHeldOnePerCharacter) {
    QString result = QStringLiteral("old");
    // C3 A9 is the UTF-8 form of é. Each character of the input stands for one byte, by its place
    // in the ANSI code page.
    Utf8ToString(QStringLiteral("\u00c3\u00a9"), result);
    EXPECT_EQ(result, QStringLiteral("\u00e9"));
    // Byte 82 appears as U+201A, its code page character, so taking the low half of each character
    // would give the wrong byte.
    Utf8ToString(QStringLiteral("\u00e2\u201a\u00ac!"), result);  // E2 82 AC: the euro sign
    EXPECT_EQ(result, QStringLiteral("\u20ac!"));
    // Empty input must clear the previous result instead of leaving it.
    Utf8ToString(QString(), result);
    EXPECT_EQ(result, QString());
}

}  // namespace
