// The table chooser: listing the tables folder, drawing only the missing
// pictures with the table in play set aside once, laying the pictures out in
// rows, and loading, saving and inserting through its button or a picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <set>

#include "editor/table_files.h"
#include "foundation/hive.h"
#include "physics/table_load_fixture.h"
#include "shell/table_chooser.h"
#include "shell/table_thumbnail.h"
#include "table_thumbnail_press.h"

namespace {

// Writes the host's calls into a list owned by the fixture, the same list that receives the mesh
// calls, so one list holds both in order. It is held by reference and must outlive the host.
class RecordingChooserHost : public TableChooserHost {
public:
    explicit RecordingChooserHost(QStringList& log) : log_(log) {}
    bool EditingTable() const override { return editing; }
    // Really changes the flag, so tests can see both its value during a drawing and whether it was
    // put back.
    void SetEditingTable(bool on) override { editing = on; }
    void MakeThumbnail(const QString& path, const QString& base, int width, int height) override {
        // The editing flag is logged as it stands at the moment of drawing: "editing 0" proves the
        // editor was off then, whatever it was before.
        log_ << QStringLiteral("MakeThumbnail %1 %2x%3 editing %4").arg(base).arg(width).arg(height).arg(editing);
        // Half the requested size, so 256x256 gives a 128x128 file. Saving a real picture matters:
        // a later opening of the folder has to find it and draw nothing.
        QImage picture(width / 2, height / 2, QImage::Format_ARGB32);
        picture.fill(Qt::darkGreen);
        picture.save(path + base + QStringLiteral(".bmp"), "BMP");
    }
    // The 2 comes back as ThumbViewIndex in the table that the saving test loads again.
    int16_t FindCueView() override { return 2; }
    bool AskYesNo(const QString& prompt) override {
        log_ << QStringLiteral("Ask ") + prompt;
        return answer;
    }
    void Tell(const QString& prompt) override { log_ << QStringLiteral("Tell ") + prompt; }
    bool InOnlineGame() const override { return online; }
    void LoadForPlay(const QString& path, const QString& name) override {
        // Logs just the last part of the folder, which keeps expectations free of the path of the
        // test's data folder.
        log_ << QStringLiteral("LoadForPlay ") + QDir(path).dirName() + QLatin1Char(' ') + name;
    }
    void RebuildResources() override { log_ << QStringLiteral("RebuildResources"); }
    void NewGame() override { log_ << QStringLiteral("NewGame"); }
    void SetGameMenus() override { log_ << QStringLiteral("SetGameMenus"); }

    bool editing = false;
    bool online = false;
    bool answer = false;

private:
    QStringList& log_;
};

// Owns the chooser and keeps a plain pointer to the host inside it. That pointer is good for as
// long as this chooser lives; a test that makes a new chooser and needs its host must set the
// pointer again.
class TableChooserTest : public ::testing::Test, protected TableLoadFixture {
protected:
    TableChooserTest() {
        InPlay().Scene = SmallTable();
        QDir().mkpath(TablesFolder());
        auto recording = std::make_unique<RecordingChooserHost>(calls);
        // Taken before the move, since the unique_ptr is null afterwards and the chooser owns the
        // host.
        host = recording.get();
        chooser = new TableChooser(std::move(recording));
    }
    // The QPointer turns null if the chooser has already been destroyed, and deleting null does
    // nothing, so there is no double delete.
    ~TableChooserTest() override { delete chooser.data(); }

    // Saves a small table under the name and, if asked, a red picture beside it. The picture's
    // name drops the table's extension: "alpha.scn" goes with "alpha.bmp".
    void Table(const QString& name, bool withPicture = false) {
        SmallTable()->save(TablesFolder() + name, 0, {});
        if (withPicture) {
            QImage picture(128, 128, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            picture.save(TablesFolder() + StripExtensionForTest(name) + QStringLiteral(".bmp"), "BMP");
        }
    }
    static QString StripExtensionForTest(const QString& n) { return n.left(n.lastIndexOf(QLatin1Char('.'))); }
    // The prefix is anchored at the start of the entry and read as a regular expression, so
    // special characters in it would need escaping.
    QStringList Calls(const QString& prefix) const { return calls.filter(QRegularExpression(QStringLiteral("^") + prefix)); }
    void Show(long op, const QString& name = QString()) {
        chooser->ShowDialog(TablesFolder(), name, op);
        // Lets pending layout and paint events run before a test looks at positions or visibility.
        QCoreApplication::processEvents();
    }
    void Go(const QString& name) {
        chooser->TxtFilename->setText(name);
        chooser->BtnGo_Click();
    }
    int VisibleThumbs() const {
        int n = 0;
        // Slot 0 is left out of the count; the pictures start at index 1.
        for (size_t i = 1; i < chooser->Thumb.size(); ++i) n += chooser->Thumb[i]->isVisible() ? 1 : 0;
        return n;
    }

    RecordingChooserHost* host = nullptr;
    QPointer<TableChooser> chooser;
};

// One table has its picture and two lack theirs, one of these with an upper-case extension. The
// text file must not be listed although its content is a valid table.
TEST_F(TableChooserTest, OnlyMissingPicturesAreDrawnWithTheTableSetAsideOnce) {
    Table(QStringLiteral("alpha.scn"), true);
    Table(QStringLiteral("beta.SCN"));
    Table(QStringLiteral("gamma.scn"));
    SmallTable()->save(TablesFolder() + QStringLiteral("notes.txt"), 0, {});
    // Switched on so that turning it off for the drawing and on again afterwards can both be
    // observed.
    host->editing = true;
    Show(TableChooser::kLoad);

    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose a table to load"));
    EXPECT_EQ(chooser->BtnGo->property("tag").toString(), QStringLiteral("Load"));
    QStringList files = chooser->Files();
    // Sorted because the order in which the folder is listed is not part of what is checked.
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("alpha.scn"), QStringLiteral("beta.SCN"), QStringLiteral("gamma.scn")}));
    QStringList drawn = Calls(QStringLiteral("MakeThumbnail"));
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("MakeThumbnail beta 256x256 editing 0"),
                                  QStringLiteral("MakeThumbnail gamma 256x256 editing 0")}));
    // One for two drawn pictures: the mesh is set aside around the whole batch, not around each
    // picture.
    EXPECT_EQ(Calls(QStringLiteral("KeepTableMesh")).size(), 1);
    EXPECT_EQ(Calls(QStringLiteral("RestoreTableMesh")).size(), 1);
    EXPECT_TRUE(host->editing) << "the editor is back on once the pictures are drawn";
    EXPECT_EQ(VisibleThumbs(), 3);

    // Opened again on the same folder: every picture is there, nothing drawn.
    calls.clear();
    Show(TableChooser::kInsert);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose an object to insert"));
    EXPECT_TRUE(Calls(QStringLiteral("MakeThumbnail")).isEmpty());
    EXPECT_TRUE(Calls(QStringLiteral("KeepTableMesh")).isEmpty());
    // Nothing was drawn this time, so these pictures must come from the files, including the two
    // written during the first opening.
    for (size_t i = 1; i <= 3; ++i) EXPECT_FALSE(chooser->Thumb[i]->thumbnail->Picture().isNull());
}

TEST_F(TableChooserTest, AnEmptyFolderShowsAndDrawsNothing) {
    Show(TableChooser::kLoad);
    EXPECT_TRUE(chooser->Files().isEmpty());
    EXPECT_EQ(VisibleThumbs(), 0);
    // The whole list is empty, so the table in play is not even set aside when there is nothing to
    // draw.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(chooser->VScroll->isVisible());
}

TEST_F(TableChooserTest, FivePicturesTwoToARowTakeThreeRowsWithTheScrollBar) {
    for (const char* n : {"a", "b", "c", "d", "e"}) Table(QString::fromLatin1(n) + QStringLiteral(".scn"), true);
    // Room for two pictures a row: 10 + 2 x (145 + 10) <= inner width < 10 + 3 x 155.
    chooser->resize(400 + 50, 400);
    Show(TableChooser::kLoad);
    ASSERT_EQ(VisibleThumbs(), 5);
    // Sets reduce the five positions to the distinct rows and columns, whichever picture stands
    // where.
    std::set<int> rows, columns;
    for (size_t i = 1; i <= 5; ++i) {
        rows.insert(chooser->Thumb[i]->y());
        columns.insert(chooser->Thumb[i]->x());
    }
    // Rows lie 169 + 10 = 179 apart: 10, 189, 368. Columns lie 145 + 10 = 155 apart: 10, 165.
    EXPECT_EQ(rows, (std::set<int>{10, 189, 368}));
    EXPECT_EQ(columns, (std::set<int>{10, 165}));
    // Top of the last row, plus the height of a picture, plus 20 below: 557 in all.
    EXPECT_EQ(chooser->Inner->height(), 368 + 169 + 20);
    EXPECT_TRUE(chooser->VScroll->isVisible());
    chooser->VScroll->setValue(chooser->VScroll->maximum());
    // At the end of the bar the bottom of the inner panel meets the bottom of the outer one, so
    // the last row is fully in view and no empty space follows it.
    EXPECT_EQ(chooser->Inner->y(), -(chooser->Inner->height() - chooser->Outer->height()));

    // A tall window shows all three rows without the bar.
    chooser->resize(450, 50 + 10 + 557 + 20);
    // A resize may take effect only after some events have run, so up to 50 rounds are allowed for
    // the height to reach 50 + 10 + 557 + 20 = 637.
    for (int i = 0; i < 50 && chooser->height() != 637; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(chooser->height(), 637);
    EXPECT_FALSE(chooser->VScroll->isVisible());
}

TEST_F(TableChooserTest, SavingAskesBeforeOverwritingAndNoKeepsTheChooser) {
    Table(QStringLiteral("mytable.scn"));
    const QByteArray before = [this] {
        QFile f(TablesFolder() + QStringLiteral("mytable.scn"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Makes the table in play differ from the file; otherwise an unwanted overwrite could leave
    // the same bytes and go unnoticed.
    InPlay().Scene->addvert({1, 2, 3});
    Show(TableChooser::kSave, QStringLiteral("snooker7.scn"));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Save as ...."));
    EXPECT_EQ(chooser->TxtFilename->text(), QStringLiteral("snooker7.scn"));

    host->answer = false;
    Go(QStringLiteral("mytable"));
    // The extension is added before the file is looked for, so "mytable" meets the existing
    // "mytable.scn" and the question is asked.
    EXPECT_EQ(chooser->TxtFilename->text(), QStringLiteral("mytable.scn"));
    EXPECT_EQ(Calls(QStringLiteral("Ask")), QStringList{QStringLiteral("Ask Are you sure you want to overwrite")});
    EXPECT_FALSE(chooser->Unloaded());
    QFile f(TablesFolder() + QStringLiteral("mytable.scn"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // A press on the picture saves under its name after the same question.
    host->answer = true;
    // Drops the question asked for the refused attempt, so the count below belongs to the press on
    // the picture.
    calls.clear();
    ASSERT_GE(chooser->Thumb.size(), 2u);
    PressOn(chooser->Thumb[1]);
    EXPECT_EQ(Calls(QStringLiteral("Ask")).size(), 1);
    EXPECT_TRUE(chooser->Unloaded());
    clsscene saved;
    ASSERT_TRUE(saved.Load(TablesFolder() + QStringLiteral("mytable.scn")));
    EXPECT_EQ(saved.verts(), InPlay().Scene->verts());
    EXPECT_EQ(saved.Data().ThumbViewIndex, 2);
}

TEST_F(TableChooserTest, AnEmptyNameSavesDotScnWhichIsThenListed) {
    Show(TableChooser::kSave);
    Go(QString());
    // No file of that name exists yet, so there is nothing to ask about.
    EXPECT_TRUE(Calls(QStringLiteral("Ask")).isEmpty());
    EXPECT_TRUE(QFile::exists(TablesFolder() + QStringLiteral(".scn")));
    delete chooser.data();
    chooser = new TableChooser(std::make_unique<RecordingChooserHost>(calls));
    Show(TableChooser::kLoad);
    EXPECT_EQ(chooser->Files(), QStringList{QStringLiteral(".scn")});
    ASSERT_EQ(VisibleThumbs(), 1);
    // The label is the file name without its extension, which leaves nothing of ".scn".
    EXPECT_EQ(chooser->Thumb[1]->Label->text(), QString());
}

TEST_F(TableChooserTest, LoadingStartsAGameOnlyWhenNotEditingAndNotOnLine) {
    Table(QStringLiteral("snooker7.scn"), true);
    struct Case {
        bool editing, online;
        QStringList expected;
    };
    // The part common to all three rows; NewGame comes between it and SetGameMenus only when both
    // flags are false.
    const QStringList load{QStringLiteral("LoadForPlay tables snooker7.scn"), QStringLiteral("RebuildResources")};
    const std::vector<Case> cases{
        {false, false, load + QStringList{QStringLiteral("NewGame"), QStringLiteral("SetGameMenus")}},
        {true, false, load + QStringList{QStringLiteral("SetGameMenus")}},
        {false, true, load + QStringList{QStringLiteral("SetGameMenus")}},
    };
    for (const Case& c : cases) {
        // A successful load unloads the chooser, so each row gets a new one and points host at the
        // new recorder before setting its flags.
        delete chooser.data();
        auto recording = std::make_unique<RecordingChooserHost>(calls);
        host = recording.get();
        host->editing = c.editing;
        host->online = c.online;
        chooser = new TableChooser(std::move(recording));
        Show(TableChooser::kLoad);
        // Cleared after showing, because the comparison below takes the entire list and should see
        // just what the button did.
        calls.clear();
        Go(QStringLiteral("snooker7.scn"));
        EXPECT_EQ(calls, c.expected) << "editing " << c.editing << " online " << c.online;
        EXPECT_TRUE(chooser->Unloaded());
        EXPECT_EQ(Hive().GetValue(QStringLiteral("StartTable"), QString()), QStringLiteral("snooker7.scn"));
    }
}

TEST_F(TableChooserTest, MissingFilesAreToldAndTheChooserStays) {
    Show(TableChooser::kLoad);
    Go(QStringLiteral("gone.scn"));
    // A name of blanks is treated as a missing file, not as an empty name to be completed.
    Go(QStringLiteral("   "));
    Show(TableChooser::kInsert);
    Go(QStringLiteral("gone.scn"));
    // Loading adds a hint to click on a picture, inserting does not; three failed tries on one
    // chooser give three messages.
    EXPECT_EQ(Calls(QStringLiteral("Tell")),
              (QStringList{QStringLiteral("Tell File not found (click on a thumbnail image)"),
                           QStringLiteral("Tell File not found (click on a thumbnail image)"),
                           QStringLiteral("Tell File not found")}));
    EXPECT_FALSE(chooser->Unloaded());
}

TEST_F(TableChooserTest, InsertingAPictureMergesItsTable) {
    Table(QStringLiteral("part.scn"), true);
    const int before = InPlay().Scene->verts();
    Show(TableChooser::kInsert);
    ASSERT_EQ(VisibleThumbs(), 1);
    PressOn(chooser->Thumb[1]);
    EXPECT_EQ(chooser->TxtFilename->text(), QStringLiteral("part.scn"));
    // The inserted file and the table in play are the same small table, so merging n vertices into
    // n gives exactly 2n; replacing the table would leave n.
    EXPECT_EQ(InPlay().Scene->verts(), 2 * before);
    EXPECT_TRUE(chooser->Unloaded());
}

}  // namespace
