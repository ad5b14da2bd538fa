// The lobby's model on its own: what a set leaves in it and that each set
// is announced.
#include <gtest/gtest.h>

#include "online/room/lobby_model.h"

namespace {

TEST(LobbyModelTest, TheStatusSelectionStaysInsideTheListAndEachSetIsAnnounced) {
    LobbyModel model;
    int announced = 0;
    QObject::connect(&model, &LobbyModel::StatusChanged, [&] { ++announced; });
    EXPECT_EQ(model.StatusIndex(), -1);
    EXPECT_TRUE(model.StatusEnabled());
    model.SetStatusList({"Free", "Busy", "Away"});
    struct Row {
        int set;
        int index;
        const char* text;
    };
    const Row rows[] = {{0, 0, "Free"}, {2, 2, "Away"}, {3, -1, ""}, {1, 1, "Busy"}, {-2, -1, ""}};
    for (const Row& r : rows) {
        model.SetStatusIndex(r.set);
        EXPECT_EQ(model.StatusIndex(), r.index) << r.set;
        EXPECT_EQ(model.StatusText(), QString::fromLatin1(r.text)) << r.set;
    }
    // New entries: none selected.
    model.SetStatusIndex(1);
    model.SetStatusList({"Free", "Lurk"});
    EXPECT_EQ(model.StatusIndex(), -1);
    model.SetStatusEnabled(false);
    model.SetStatusEnabled(false);
    EXPECT_FALSE(model.StatusEnabled());
    EXPECT_EQ(announced, 1 + 5 + 2 + 2);
}

}  // namespace
