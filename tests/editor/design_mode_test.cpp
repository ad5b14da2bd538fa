// Design mode in and out on the start table: picking at the bottom of the
// mode stack, then the table made again from the scene with the "Making
// table" notice shown and closed, the zone tree rebuilt in memory with no
// file written, ball in hand at the bottom of the stack.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "editor/design_mode.h"
#include "physics/collision/cls_zone.h"
#include "physics/table_load_fixture.h"
#include "physics/tick_window.h"
#include "rules/modes.h"
#include "support/start_table_shots.h"

namespace {

// Writes each call as text into a list it does not own. The fixture passes its own calls list,
// where the ball setup and mesh building are also logged, so one list shows the order across both.
class RecordingDesignWindow : public DesignWindow {
public:
    explicit RecordingDesignWindow(QStringList& log) : log_(log) {}
    void ClearWheel() override { log_ << QStringLiteral("ClearWheel"); }
    void EnableLoadTable() override { log_ << QStringLiteral("EnableLoadTable"); }
    void LoadLightModels() override { log_ << QStringLiteral("LoadLightModels"); }
    void SetEditingTable(bool v) override { log_ << QStringLiteral("EditingTable %1").arg(v); }
    void ShowDesignMenu(bool v) override { log_ << QStringLiteral("DesignMenu %1").arg(v); }
    void MakeResources() override { log_ << QStringLiteral("MakeResources"); }

private:
    QStringList& log_;
};

// Every file under folder with a digest of its bytes.
std::map<QString, QByteArray> Files(const QString& folder) {
    // Two such maps are equal when the same paths hold the same bytes, so one comparison finds
    // added, removed and changed files. A file that cannot be opened is left out.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    return files;
}

class DesignModeTest : public ::testing::Test, protected TableLoadFixture {
protected:
    DesignModeTest() {
        InstallTickWindow(&tickWindow);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), folders.programFolder));
    }
    // The installed pointer refers to a member, so it is withdrawn before that member is
    // destroyed.
    ~DesignModeTest() override { InstallTickWindow(nullptr); }

    start_table::StillTickWindow tickWindow;
    RecordingDesignWindow design{calls};
};

TEST_F(DesignModeTest, InAndOutOnTheStartTable) {
    ASSERT_TRUE(start_table::Load(folders.programFolder));
    // Starts from a mode other than 9, so the check after entering shows a real change. The logs
    // are then cleared to drop what loading the table recorded.
    Setmode(2, 1, true);
    calls.clear();
    window.boxes.clear();
    window.clearedMessages.clear();

    EnterDesignMode(design);
    EXPECT_EQ(calls, (QStringList{"ClearWheel", "EnableLoadTable", "LoadLightModels", "EditingTable 1",
                                  "DesignMenu 1"}));
    EXPECT_EQ(Modes().mode, 9);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
    EXPECT_EQ(Modes().ModeStack[1], 9);

    // Taken after entering design mode, so the later comparison covers leaving it alone.
    const auto before = Files(folders.programFolder);
    const auto dataBefore = Files(folders.dataFolder);
    // Zone and strips are emptied first. If they are filled afterwards, LeaveDesignMode rebuilt
    // them and they are not left over from loading.
    InPlay().Zone.reset();
    ctx.table.CollisionStrips.clear();
    calls.clear();
    LeaveDesignMode(design);

    const int32_t gameType = referee.gameType;
    // Fatal, because the checks below index into the list and would run past its end if calls were
    // missing.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[0], QStringLiteral("DesignMenu 0"));
    EXPECT_EQ(calls[1], QStringLiteral("EditingTable 0"));
    EXPECT_EQ(calls[2], QStringLiteral("Setupballs %1").arg(gameType));
    // Just the start is compared, which leaves the arguments of the mesh call open.
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("BuildTableMesh ")));
    EXPECT_EQ(calls[4], QStringLiteral("MakeResources"));
    // One box and one cleared message with the same text: the notice is shown once and taken down
    // again.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Making table"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Making table"));
    EXPECT_EQ(window.clearedMessages, QStringList{"Making table"});
    EXPECT_TRUE(InPlay().Zone);
    EXPECT_FALSE(ctx.table.CollisionStrips.empty());
    EXPECT_FALSE(ctx.table.CollisionVertices.empty());
    EXPECT_EQ(Files(folders.programFolder), before);
    EXPECT_EQ(Files(folders.dataFolder), dataBefore);
    // Mode 3 takes the place of 9 in the bottom entry instead of being pushed above it, so no
    // design mode is left underneath to return to.
    EXPECT_EQ(Modes().mode, 3);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
    EXPECT_EQ(Modes().ModeStack[1], 3);
}

}  // namespace
