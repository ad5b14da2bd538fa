#pragma once
// What the view drawing works with: the engine, the pooled textures, the
// drawing resources and table markings, what it asks of the main window, and
// the passes drawn by parts installed on their own.
#include <cstdint>

class ClsD3dEngine;
class EngineTexturePool;
class SceneImposters;
class ViewPasses;
struct DrawingResources;
struct TableMarks;

// What the view drawing reads of the main window.
class DrawingWindow {
public:
    virtual ~DrawingWindow() = default;
    virtual int32_t mode() const = 0;
    virtual bool EditingTable() const = 0;
    // The editor shows the table's skins (showskins).
    virtual bool SkinsShown() const = 0;
    // "Nomination Halo ('H' Key)" is checked.
    virtual bool HaloChecked() const = 0;
};

struct FrameParts {
    ClsD3dEngine& engine;
    EngineTexturePool& pool;
    DrawingResources& res;
    const TableMarks& marks;
    DrawingWindow& window;
    ViewPasses& passes;
    SceneImposters& imposters;
    bool WithReflections = false;  // "/WR"
    // The nominated ball seen at the previous ball pass.
    int16_t LastHaloBall = 0;
};
