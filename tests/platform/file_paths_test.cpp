/*
 * Builds a small folder tree with mixed-case names in a temporary directory before each test, then
 * asks for its paths in other spellings. Lookups must give back the names as they stand on disk,
 * with forward slashes. The second test holds names from outside to a stricter rule: a single
 * component, with no separators, colon or control character.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

using namespace platform;

class FilePathsTest : public ::testing::Test {
protected:
    // The file stays empty, since only its name matters, and closes when f goes out of scope. A
    // failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        root = dir.path() + QStringLiteral("/");
        QDir().mkpath(root + QStringLiteral("Pics/Sub"));
        QFile f(root + QStringLiteral("Pics/Baize.JPG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(FilePathsTest, FindsFilesWrittenWithBackslashesInAnyCase) {
    struct Case {
        QString written;
        QString found;
    } cases[] = {
        {QStringLiteral("pics\\baize.jpg"), QStringLiteral("Pics/Baize.JPG")},
        {QStringLiteral("PICS/BAIZE.jpg"), QStringLiteral("Pics/Baize.JPG")},
        {QStringLiteral("Pics/Baize.JPG"), QStringLiteral("Pics/Baize.JPG")},
        {QStringLiteral("pics\\SUB\\"), QStringLiteral("Pics/Sub/")},
        // Missing components are kept as written, for files still to be made.
        {QStringLiteral("pics\\new\\file.txt"), QStringLiteral("Pics/new/file.txt")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFile(root + c.written), root + c.found) << c.written.toStdString();
    }
    EXPECT_TRUE(PathExists(root + QStringLiteral("pics\\baize.jpg")));
    EXPECT_FALSE(PathExists(root + QStringLiteral("pics\\cloth.jpg")));
}

TEST_F(FilePathsTest, OutsideNamesMustBeBare) {
    for (const char* bad : {"", ".", "..", "../hive.dat", "a/b", "a\\b", "c:x", "tab\tname"})
        EXPECT_FALSE(IsBareName(QString::fromLatin1(bad))) << bad;
    // Dots are refused only when they are the whole name, so "..scn" passes while ".." doesn't.
    for (const char* good : {"snooker7.scn", "My Table.scn", "..scn", "a.b.c"})
        EXPECT_TRUE(IsBareName(QString::fromLatin1(good))) << good;

    EXPECT_EQ(PathInFolder(root + QStringLiteral("pics"), QStringLiteral("BAIZE.jpg")),
              root + QStringLiteral("Pics/Baize.JPG"));
    EXPECT_THROW(PathInFolder(root + QStringLiteral("pics"), QStringLiteral("..\\secret")), ProgramError);
}
