#pragma once
// The table rendering as loading a table reaches it: the markings, the
// table's mesh, the lights, the pool ball faces and the ball atlases.
#include "physics/table_load_links.h"
#include "render/make_resources.h"
#include "render/table_markings.h"

class RenderTableDrawing : public TableDrawing {
public:
    RenderTableDrawing(DrawingResources& resources, TableMarks& marks, ResourceContext& context)
        : res_(resources), marks_(marks), ctx_(&context) {}
    // Without a device yet: the marks and the kept mesh work at once, what
    // needs the engine once SetContext gave it ("Object variable not set"
    // until then).
    RenderTableDrawing(DrawingResources& resources, TableMarks& marks) : res_(resources), marks_(marks) {}
    void SetContext(ResourceContext* context) { ctx_ = context; }

    void MakeTableMarks(int32_t gameType, float width) override;
    void ClearTableMarks() override;
    void DropTableMesh() override;
    // Smooth, radial normals and optimising off, no cache file.
    void BuildTableMesh(clsscene& s) override;
    void KeepTableMesh() override;
    void RestoreTableMesh() override;
    void ApplyAllLights(const clsscene& s) override;
    void makeStripesAndSpots(int16_t size) override;
    int16_t FindView(int16_t cameraType) override;
    // A whole new atlas for the view (nothing for view 0).
    void Imposterballs(int16_t viewindex, const clsscene& s) override;
    // Renders again only the balls whose picture in the view went stale.
    void RefreshImposterballs(int16_t viewindex, const clsscene& s);

private:
    ResourceContext& Context() const;
    void PictureBalls(int16_t viewindex, const clsscene& s, bool rebuild);

    DrawingResources& res_;
    TableMarks& marks_;
    ResourceContext* ctx_ = nullptr;
    MeshPtr keptMesh_;
    std::vector<bool> keptMaterialInUse_;
};
