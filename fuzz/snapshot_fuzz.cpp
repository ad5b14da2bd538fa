// A saved game state (ar.dat and the others), which also arrives from the
// game server: loaded as the game loads it, the whole file read and checked
// before the game changes, then the game rebuilt from it with its cameras
// given to a set of views.
#include "shell/game_snapshots.h"
#include "support/fuzz_views.h"
#include "support/fuzz_world.h"

namespace {

class FuzzSnapshotWindow : public SnapshotWindow {
public:
    explicit FuzzSnapshotWindow(FuzzViews& views) : views_(views) {}
    ClsViewSet* ViewSet() override { return views_.set.get(); }
    bool GotSpectateGame() const override { return false; }

private:
    FuzzViews& views_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    static FuzzViews views;
    static const bool built = (views.Load(), true);
    (void)built;
    static FuzzSnapshotWindow window(views);
    const QString file = w.folders.WriteDataFile(QStringLiteral("ar.dat"), InputBytes(data, size));
    LoadState(window, file, true);
    return 0;
}
