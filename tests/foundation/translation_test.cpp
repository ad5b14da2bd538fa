/*
 * Writes small language files in the program's folder, loads them with LoadTranslations and reads
 * the outcome back through xlate, the shared charset and font name, and the text of the error
 * window. The loader fills one shared table that replaces the one before, so a later load in a
 * test hides what an earlier one put there. The last tests apply that table, and a font, to real
 * Qt menus and controls and check which kinds of control are changed and which keep their text,
 * tooltip or font.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// The four header lines that come before the entries. The loader takes the third as the character
// set and the fourth as the font name, which is why tests that use this header expect 238 and
// Arial.
const QString kHeader = QStringLiteral("Testish\r\ntest.png\r\n238\r\nArial\r\n");

// The window services point at a member of the fixture, so TearDown takes the pointer back while
// that member still exists. The log is reset after the services go in and again before they go
// out.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWindowServices(&window);
        ResetLogForTests();
    }
    void TearDown() override {
        ResetLogForTests();
        SetWindowServices(nullptr);
    }
    // Takes raw bytes, so that the test chooses the encoding. The file is written below
    // languages/, but the loader is given the bare name and finds the folder itself.
    void Load(const QByteArray& content) {
        folders.WriteProgramFile(QStringLiteral("languages/Testish.txt"), content);
        LoadTranslations(QStringLiteral("Testish.txt"));
    }

    TestFolders folders;
    RecordingWindow window;
};

TEST_F(TranslationTest, WithoutALanguageTextsStayButSquareBracketsBreakLines) {
    EXPECT_EQ(xlate(QStringLiteral("Loud")), QStringLiteral("Loud"));
    // No entry matches here, yet the bracket still becomes CR LF: the replacement does not depend
    // on a translation being found.
    EXPECT_EQ(xlate(QStringLiteral("Line one]Line two"), false), QStringLiteral("Line one\r\nLine two"));
    EXPECT_EQ(xlate(QString()), QString());
}

TEST_F(TranslationTest, BodyLinesFollowTheFileRules) {
    // An entry needs exactly three parts between its carets. "Loud^Fort^" has three, the last one
    // empty; "Calm^Calme^whatever" has three and its third is ignored; "Soft^Doux" has two and
    // "a^b^c^d" four, so both are refused. Blank lines, lines of spaces and lines that begin with
    // an apostrophe are passed over without a report.
    Load((kHeader + QStringLiteral("Loud^Fort^\r\n"
                                   "\r\n"
                                   "   \r\n"
                                   "'Quiet^Commented^\r\n"
                                   "Soft^Doux\r\n"
                                   "Calm^Calme^whatever\r\n"
                                   "a^b^c^d\r\n"
                                   "loud^Bruyant^\r\n"
                                   "Two lines^Deux]lignes^\r\n"
                                   "^Empty source^\r\n"))
             .toLatin1());

    // Five of the ten lines are kept: Loud, Calm, loud, Two lines and the one with an empty
    // source. The second "loud" is stored as well, although the search stops at the first match
    // and so answers Fort.
    EXPECT_EQ(Shared().Translations.size(), 5u);
    struct Case {
        QString asked;
        QString answer;
    } cases[] = {
        {QStringLiteral("LOUD"), QStringLiteral("Fort")},  // the first match, whatever the case
        {QStringLiteral("loud"), QStringLiteral("Fort")},
        {QStringLiteral("Soft"), QStringLiteral("Soft")},  // two parts: refused
        {QStringLiteral("calm"), QStringLiteral("Calme")},
        {QStringLiteral("a"), QStringLiteral("a")},        // four parts: refused
        {QStringLiteral("'Quiet"), QStringLiteral("'Quiet")},
        {QStringLiteral("Quiet"), QStringLiteral("Quiet")},
        {QStringLiteral("Two lines"), QStringLiteral("Deux\r\nlignes")},
        {QString(), QStringLiteral("Empty source")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xlate(c.asked), c.answer) << c.asked.toStdString();
        EXPECT_EQ(xlate(c.asked, false), c.answer) << c.asked.toStdString();
    }
    // Only the two lines with a wrong number of parts are reported, in the order of the file.
    EXPECT_EQ(ErrorFormText(), QStringLiteral("translation problem: Soft^Doux\r\n"
                                              "translation problem: a^b^c^d\r\n"));
    ASSERT_NE(ErrorFormWindow(), nullptr);
    // A refused line writes to the error window without showing it. A load that fails as a whole
    // does show it.
    EXPECT_FALSE(ErrorFormWindow()->isVisible());
    EXPECT_EQ(Shared().charset, 238);
    EXPECT_EQ(Shared().MyFontName, QStringLiteral("Arial"));
}

// The last line of the content has no CR LF on purpose. Read as ANSI it becomes an entry; read as
// UTF-16 it is dropped without a report, so "Last" comes back untranslated. The ANSI case runs
// first, so the second also depends on the new load having replaced the table.
TEST_F(TranslationTest, AUtf16FileLosesALastLineWithoutCrLfWhereAnAnsiFileKeepsIt) {
    const QString content = kHeader + QStringLiteral("Loud^Fort^\r\nLast^Dernier^");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString last;
    } cases[] = {
        {"ansi", content.toLatin1(), QStringLiteral("Dernier")},
        {"utf16", Utf16LeFile(content), QStringLiteral("Last")},
    };
    for (const Case& c : cases) {
        Load(c.bytes);
        EXPECT_EQ(xlate(QStringLiteral("Loud")), QStringLiteral("Fort")) << c.name;
        EXPECT_EQ(xlate(QStringLiteral("Last")), c.last) << c.name;
        EXPECT_EQ(Shared().charset, 238) << c.name;
    }
    EXPECT_TRUE(ErrorFormText().isEmpty());
}

TEST_F(TranslationTest, Utf16FilesCarryAnyCharacter) {
    // The rules apply to the characters, not to the bytes of their encoding:
    // U+0427 ends in the byte of "'" and U+045E in that of "^".
    Load(Utf16LeFile(QStringLiteral("\u0420\u0443\u0441\r\nru.png\r\n204\r\nArial Cyr\r\n"
                              "Tea^\u0427\u0430\u0439^\r\n"
                              "\u0427ai^\u045e^\r\n")));
    EXPECT_EQ(xlate(QStringLiteral("TEA")), QStringLiteral("\u0427\u0430\u0439"));
    // U+0447 is the small form of U+0427, so the search ignores case outside the Latin letters
    // too.
    EXPECT_EQ(xlate(QStringLiteral("\u0447AI")), QStringLiteral("\u045e"));
    EXPECT_EQ(Shared().charset, 204);
    EXPECT_EQ(Shared().MyFontName, QStringLiteral("Arial Cyr"));
}

TEST_F(TranslationTest, TheCharacterSetIsTheLeadingNumberRounded) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blanks before the number and
    // text after it are ignored, and a line without a number gives 0.
    struct Case {
        QString line;
        int charset;
    } cases[] = {
        {QStringLiteral("238"), 238},
        {QStringLiteral(" 161 Greek"), 161},
        {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4},
        {QStringLiteral("none"), 0},
    };
    for (const Case& c : cases) {
        Load((QStringLiteral("X\r\nx.png\r\n") + c.line + QStringLiteral("\r\nArial\r\n")).toLatin1());
        EXPECT_EQ(Shared().charset, c.charset) << c.line.toStdString();
    }
}

TEST_F(TranslationTest, ALoadThatFailsIsReportedAndShowsTheErrorWindow) {
    // Fills the table first, so that the check on "Loud" below can tell a table that was emptied
    // from one that was left alone.
    Load((kHeader + QStringLiteral("Loud^Fort^\r\n")).toLatin1());
    struct Case {
        const char* name;
        QString file;
        QString starts;
    } cases[] = {
        {"missing file", QStringLiteral("Nowhere.txt"), QStringLiteral("File not found at ")},
        {"header cut short", QStringLiteral("Short.txt"), QStringLiteral("Input past end of file at ")},
    };
    // Two of the four header lines, so the loader meets the end of the file while still reading
    // the header.
    folders.WriteProgramFile(QStringLiteral("languages/Short.txt"), "Short\r\nshort.png\r\n");
    for (const Case& c : cases) {
        // Clears the report of the case before, since the text is compared from its very start.
        ResetLogForTests();
        LoadTranslations(c.file);
        const QString text = ErrorFormText();
        EXPECT_TRUE(text.startsWith(c.starts)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" in LoadTranslations\r\n"))) << c.name;
        ASSERT_NE(ErrorFormWindow(), nullptr);
        EXPECT_TRUE(ErrorFormWindow()->isVisible()) << c.name;
        EXPECT_EQ(xlate(QStringLiteral("Loud")), QStringLiteral("Loud")) << c.name;  // the old table went
    }
}

TEST_F(TranslationTest, TheTableHoldsAtMost32767Entries) {
    QByteArray content = kHeader.toLatin1();
    // Writes one entry more than a signed 16-bit count can reach. Entry 32768 raises the overflow,
    // but the 32767 read before it stay in the table and can still be found.
    for (int i = 1; i <= 32768; ++i) content += "s" + QByteArray::number(i) + "^t" + QByteArray::number(i) + "^\r\n";
    Load(content);
    EXPECT_EQ(Shared().Translations.size(), 32767u);
    EXPECT_EQ(xlate(QStringLiteral("s32767")), QStringLiteral("t32767"));
    EXPECT_EQ(xlate(QStringLiteral("s32768")), QStringLiteral("s32768"));
    EXPECT_TRUE(ErrorFormText().startsWith(QStringLiteral("Overflow at ")));
    EXPECT_TRUE(ErrorFormText().endsWith(QStringLiteral(" in LoadTranslations\r\n")));
}

TEST_F(TranslationTest, TheShippedEnglishFileLoadsCleanly) {
    QFile shipped(SourceDataFolder() + QStringLiteral("languages/English.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folders.WriteProgramFile(QStringLiteral("languages/English.txt"), shipped.readAll());
    // The case differs from the name the file was written under, so the lookup has to ignore case
    // even on a file system that does not.
    LoadTranslations(QStringLiteral("english.txt"));
    EXPECT_TRUE(ErrorFormText().isEmpty()) << ErrorFormText().toStdString();
    EXPECT_EQ(Shared().charset, 0);
    EXPECT_EQ(Shared().MyFontName, QStringLiteral("Arial"));
    EXPECT_EQ(xlate(QStringLiteral("Housekeeping")), QStringLiteral("Housekeeping"));
}

TEST_F(TranslationTest, WindowsAreTranslatedControlByControl) {
    Load((kHeader + QStringLiteral("Loud^Fort^\r\nTip^Astuce^\r\nFile^Fichier^\r\nOpen^Ouvrir^\r\n"
                                   "Recent^R\u00e9cent^\r\nClear^Effacer^\r\n"))
             .toLatin1());

    QMainWindow main;
    QMenu* file = main.menuBar()->addMenu(QStringLiteral("File"));
    QAction* open = file->addAction(QStringLiteral("Open"));
    // The walk has to get past an entry without text and then go down into a submenu to reach
    // "Clear".
    file->addSeparator();
    QMenu* recent = file->addMenu(QStringLiteral("Recent"));
    QAction* clear = recent->addAction(QStringLiteral("Clear"));
    TranslateMenus(&main);
    EXPECT_EQ(file->title(), QStringLiteral("Fichier"));
    EXPECT_EQ(open->text(), QStringLiteral("Ouvrir"));
    EXPECT_EQ(recent->title(), QStringLiteral("R\u00e9cent"));
    EXPECT_EQ(clear->text(), QStringLiteral("Effacer"));

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(QStringLiteral("Loud"));
    auto* button = new QPushButton(QStringLiteral("Loud"));
    auto* check = new QCheckBox(QStringLiteral("Loud"));
    auto* combo = new QComboBox;
    auto* edit = new QLineEdit(QStringLiteral("Loud"));
    // Every control gets the same tooltip, so the differences checked below come from the kind of
    // control alone. The layout hands the controls to the form, which deletes them with itself.
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, check, combo, edit}) {
        w->setToolTip(QStringLiteral("Tip"));
        layout->addWidget(w);
    }
    TranslateForm(&form);
    EXPECT_EQ(label->text(), QStringLiteral("Loud"));  // the painter draws the tag
    EXPECT_EQ(label->property("tag").toString(), QStringLiteral("Fort"));
    EXPECT_EQ(button->text(), QStringLiteral("Fort"));
    // "Loud" has an entry, but check boxes and line edits keep their text; of these controls only
    // the button's caption is replaced.
    EXPECT_EQ(check->text(), QStringLiteral("Loud"));
    EXPECT_EQ(edit->text(), QStringLiteral("Loud"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Astuce"));
    EXPECT_EQ(check->toolTip(), QStringLiteral("Astuce"));
    EXPECT_EQ(combo->toolTip(), QStringLiteral("Astuce"));
    // Buttons and line edits keep their tooltip, though "Tip" has an entry and the label, check
    // box and combo box had theirs translated.
    EXPECT_EQ(button->toolTip(), QStringLiteral("Tip"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Tip"));
}

TEST_F(TranslationTest, ApplyFontGivesTextControlsOneFont) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(QStringLiteral("a"));
    auto* button = new QPushButton(QStringLiteral("b"));
    auto* edit = new QLineEdit;
    auto* slider = new QSlider;
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, edit, slider}) layout->addWidget(w);
    // The label starts out bold so that the check below shows the whole font being replaced, not
    // just its family and size.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Qt passes a form's font down to its children, so an unchanged slider shows that the font is
    // set control by control and not on the form.
    const QFont sliderFont = slider->font();

    ApplyFont(&form, QStringLiteral("Liberation Sans"), 9.5f);
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, edit}) {
        EXPECT_EQ(w->font().family(), QStringLiteral("Liberation Sans"));
        // 9.5 has an exact binary form, so the float passed in compares equal to this double.
        EXPECT_EQ(w->font().pointSizeF(), 9.5);
        EXPECT_FALSE(w->font().bold());
    }
    EXPECT_EQ(slider->font(), sliderFont);
}

}  // namespace
