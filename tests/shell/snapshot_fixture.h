#pragma once
// A Full Snooker game under way on the shot driver's table, five views of
// the default camera types on an engine without a device, and a window
// that answers for them: the ground of the game-state file and replay tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <array>

#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "physics/table_load_links.h"
#include "rules/game_menus.h"
#include "rules/shot_driver.h"
#include "shell/game_snapshots.h"
#include "support/quiet_view_set_host.h"

namespace snapshot_test {

// A point's coordinates, compared whole.
inline std::array<float, 3> Xyz(const Vec3& v) { return {v.x, v.y, v.z}; }

// Table drawing that notes the marks and ball atlases asked for.
class NotedDrawing : public TableDrawing {
public:
    void MakeTableMarks(int32_t gameType, float width) override {
        calls << QStringLiteral("MakeTableMarks %1 %2").arg(gameType).arg(double(width));
    }
    void ClearTableMarks() override {}
    void DropTableMesh() override {}
    void BuildTableMesh(clsscene&) override {}
    void KeepTableMesh() override {}
    void RestoreTableMesh() override {}
    void ApplyAllLights(const clsscene&) override {}
    void makeStripesAndSpots(int16_t) override {}
    int16_t FindView(int16_t) override { return 0; }
    void Imposterballs(int16_t view, const clsscene&) override { calls << QStringLiteral("Imposterballs %1").arg(view); }
    QStringList calls;
};

template <class Window>
class Host : public Window {
public:
    ClsViewSet* ViewSet() override { return views; }
    bool GotSpectateGame() const override { return gotSpectateGame; }
    ClsViewSet* views = nullptr;
    bool gotSpectateGame = false;
};
using SnapshotHost = Host<SnapshotWindow>;

// The five default camera types: free view, cue camera, overhead, score
// panel, help.
constexpr int32_t kViewTypes[] = {1, 3, 7, 5, 6};

template <class Window = SnapshotHost>
class SnapshotFixture : public ShotDriver, public ::testing::Test {
protected:
    SnapshotFixture() {
        InstallLoadDrawing(&drawing);
        NewGame(kFullSnooker);
        ctx.referee.Player(1).Name = QStringLiteral("Alice");
        ctx.referee.Player(2).Name = QStringLiteral("Robert");
        views.SetViews(5);
        for (int16_t i = 1; i <= 5; ++i) {
            ClsCamera& c = views.view(i).camera;
            c.CameraType = kViewTypes[i - 1];
            c.fov = 0.5f + 0.1f * i;
        }
        host.views = &views;
        ar = folders.dataFolder + QStringLiteral("ar.dat");
    }
    ~SnapshotFixture() override { InstallLoadDrawing(nullptr); }

    // A game under way: balls moved, scores, break, flags.
    void PlayALittle() {
        for (int i = 1; i <= ctx.table.NumBalls; ++i) Place(i, -1.5f + 0.12f * i, 0.3f - 0.02f * i);
        Remove(7);
        ctx.referee.Player(1).Score = 40;
        ctx.referee.Player(2).Score = 33;
        ctx.referee.CurrentPlayer = 2;
        ctx.referee.CurrentBreak = 17;
        ctx.referee.FreeBallFlag = true;
        ctx.referee.MissFlag = true;
        ctx.referee.NominatedBall = 5;
        ctx.referee.Breakshot = false;
    }

    QByteArray Bytes(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The game as a file would hold it.
    QByteArray State() {
        const QString file = folders.dataFolder + QStringLiteral("probe.dat");
        saveState(host, file);
        return Bytes(file);
    }
    void Write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    NotedDrawing drawing;
    ClsD3dEngine engine;
    QuietViewSetHost viewHost;
    ViewDrawing viewDrawing;
    ClsViewSet views{engine, viewHost, viewDrawing};
    Window host;
    QString ar;
};

}  // namespace snapshot_test
