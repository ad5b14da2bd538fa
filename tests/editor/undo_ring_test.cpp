// The undo ring: snapshots into slots 0 to 20 of the data folder, undo and
// redo wrapping round it and bringing back the mode and stack slot of the
// snapshot; a missing slot leaves the scene as it was.
#include <gtest/gtest.h>

#include <QFile>

#include "editor/undo_ring.h"
#include "physics/table_load_fixture.h"
#include "rules/modes.h"

namespace {

class UndoRingTest : public ::testing::Test, protected TableLoadFixture {
protected:
    UndoRingTest() {
        Undo() = UndoRing{};
        InPlay().Scene = std::make_shared<clsscene>();
    }
    ~UndoRingTest() override { Undo() = UndoRing{}; }

    clsscene& Scene() { return *InPlay().Scene; }
    void AddVerts(int n) {
        for (int i = 0; i < n; ++i) Scene().addvert({float(Scene().verts()), 0, 0});
    }
    // Mode m in slot p.
    void EnterAt(int32_t m, int16_t p) { Setmode(m, p, true); }
    QString Slot(int n) const { return folders.dataFolder + QStringLiteral("undo%1").arg(n); }
    // The scene as a snapshot writes it.
    QByteArray Bytes() {
        const QString file = folders.dataFolder + QStringLiteral("probe");
        Scene().save(file, 0, {});
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A click in design mode: the snapshot, then its edit.
    void Click() {
        SaveUndo();
        AddVerts(1);
        Scene().Data().Vertices[size_t(Scene().verts())].Selected = true;
    }
};

TEST_F(UndoRingTest, ThreeClicksUndoneAndRedoneRestoreTheSceneByteForByte) {
    AddVerts(3);
    Scene().Addskin(1, false, 0);
    for (int16_t v = 1; v <= 3; ++v) Scene().Continueskin(v, {0, 0}, {0, 0, 1});
    Scene().UpdateSkins(true);
    std::vector<QByteArray> states{Bytes()};
    for (int i = 0; i < 3; ++i) {
        Click();
        states.push_back(Bytes());
    }
    ASSERT_EQ(Undo().UndoPointer, 3);
    for (int i = 2; i >= 0; --i) {
        UndoStep(-1);
        EXPECT_EQ(Bytes(), states[size_t(i)]) << "undo to the state before click " << i + 1;
    }
    UndoStep(1);
    EXPECT_EQ(Bytes(), states[1]);
    UndoStep(1);
    EXPECT_EQ(Bytes(), states[2]);
    // Redo reaches no further than the state before the latest click: slot 3
    // was never written in this data folder.
    EXPECT_TRUE(window.plainMessages.empty());
    UndoStep(1);
    EXPECT_EQ(Undo().UndoPointer, 3);
    EXPECT_EQ(Bytes(), states[2]);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral("undo3 is missing")));

    // A click after an undo writes over the slot the undo loaded.
    UndoStep(-1);
    UndoStep(-1);
    EXPECT_EQ(Undo().UndoPointer, 1);
    AddVerts(3);
    Click();
    clsscene slot;
    ASSERT_TRUE(slot.Load(Slot(1)));
    EXPECT_EQ(slot.verts(), 7);
}

TEST_F(UndoRingTest, UndoAtZeroLoadsTwentyAndRedoAtTwentyLoadsZero) {
    // Slot 20: three vertices while tool mode 55 stood in slot 2.
    EnterAt(9, 1);
    EnterAt(55, 2);
    AddVerts(3);
    Undo().UndoPointer = 20;
    SaveUndo();
    EXPECT_TRUE(QFile::exists(Slot(20)));
    EXPECT_EQ(Undo().UndoPointer, 0);
    // Slot 0: four vertices in mode 9 at slot 1.
    EnterAt(9, 1);
    AddVerts(1);
    SaveUndo();
    EXPECT_EQ(Undo().UndoPointer, 1);

    // Back at the bottom of the stack; slot 2 still holds the tool's mode.
    AddVerts(5);
    EnterAt(9, 1);
    Undo().UndoPointer = 0;
    UndoStep(-1);
    EXPECT_EQ(Undo().UndoPointer, 20);
    EXPECT_EQ(Scene().verts(), 3);
    EXPECT_EQ(Modes().mode, 55);
    EXPECT_EQ(Modes().ModeStackPointer, 2);

    UndoStep(1);
    EXPECT_EQ(Undo().UndoPointer, 0);
    EXPECT_EQ(Scene().verts(), 4);
    EXPECT_EQ(Modes().mode, 9);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(UndoRingTest, TheTwentySecondSnapshotOverwritesSlotZero) {
    for (int i = 0; i < 21; ++i) SaveUndo();
    EXPECT_EQ(Undo().UndoPointer, 0);
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(QFile::exists(Slot(i))) << i;
    AddVerts(2);
    SaveUndo();
    EXPECT_EQ(Undo().UndoPointer, 1);
    clsscene slot;
    ASSERT_TRUE(slot.Load(Slot(0)));
    EXPECT_EQ(slot.verts(), 2);
}

TEST_F(UndoRingTest, AMissingSlotIsReportedAndTheModeStillComesBack) {
    EnterAt(9, 1);
    EnterAt(42, 2);
    AddVerts(2);
    Undo().UndoPointer = 5;
    Undo().UndoModeSlot[4] = 1;
    UndoStep(-1);
    EXPECT_EQ(Undo().UndoPointer, 4);
    EXPECT_EQ(Scene().verts(), 2);
    ASSERT_EQ(window.plainMessages.size(), 1);
    EXPECT_TRUE(window.plainMessages[0].endsWith(QStringLiteral("undo4 is missing")));
    EXPECT_EQ(Modes().mode, 9);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
}

}  // namespace
