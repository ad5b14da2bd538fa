#pragma once
// The table in play as the main window holds it: the current scene, the root
// of its collision zone tree, its frame and its name, and the store that
// keeps it while another scene is made current for a picture. The game
// context owns one and installs it; code reaches it through InPlay().
#include <QString>
#include <memory>

#include "physics/collision/cls_zone.h"
#include "physics/table_frame.h"

class clsscene;

struct TableInPlay {
    // The current scene; replaced by every table load.
    std::shared_ptr<clsscene> Scene;
    // The root of the table's collision zone tree; empty before the first
    // load. Never changed in place: a copy of the world shares it.
    std::shared_ptr<ClsZone> Zone;
    ::TableFrame TableFrame;
    // The trimmed file name of the loaded table.
    QString Venue;
    // The scene kept by PushTable for PopTable (one deep).
    std::shared_ptr<clsscene> KeptScene;
};

// The live world's table in play (physics/physics_world.h).
TableInPlay& InPlay();
// The current scene; an error (91) when there is none.
clsscene& CurrentScene();
