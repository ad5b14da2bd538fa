#pragma once
// The table's imposter objects (decorations round the table) as pictures:
// each is rendered now and then, with an orthographic camera, into its own
// 128 x 128 cell of the view's 512 x 512 target "!imposters" & view, which
// the view drawing then shows on a quad.
//  - A flat imposter (ip1 not 0) lies in the plane of its vertices ip1,
//    ip2, ip3: pictured square on, only when the pictures are forced, and
//    shown in that plane.
//  - A solid imposter (ip1 0) is pictured as the view's camera sees it and
//    shown across the line of sight; it is pictured again once the line of
//    sight to it has turned by more than about 2.6 degrees.
// The k-th imposter object (counting from 0 in object order) takes cell
// column k mod 4, row k \ 4: a forced picture clears the whole target to
// opaque green, so unused cells stay green. The texture holds sixteen
// cells: from the seventeenth imposter object on nothing is pictured and
// the drawing shows none of them ("Insufficient Impostering space" logged).
//
// The pictures are kept in the scene's objects (per view 0 to 5); views
// above 5 have none. The target's depth surface is one for all views,
// made on first use and released with the device's resources.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/cls_camera.h"
#include "foundation/cls_extents.h"
#include "render/make_resources.h"

class clsscene;
struct TableTargets;

class SceneImposterPictures : public SceneImposters {
public:
    explicit SceneImposterPictures(TableTargets& targets) : targets_(targets) {}
    // The engine's parts once they exist; nothing is pictured before.
    void SetContext(ResourceContext* context) { ctx_ = context; }

    // Renews the pictures of view viewindex: with force every imposter
    // object's, else the solid ones whose line of sight turned. Called
    // outside the frame's scene: it begins and ends its own. A flat
    // imposter above object 20, or any other fault, ends the call with a
    // message box; the scene is ended and the render target, depth surface
    // and viewport put back.
    void MakeImposters(const MeshPtr& mesh, const std::vector<bool>& SubsetUsed, int16_t viewindex,
                       bool force) override;
    int16_t objects() const override;
    ObjectImposter GetObject(int16_t o) const override;

    // True when the line of sight from view viewindex's camera to object o
    // turned (dot product below 0.999), remembering the new one.
    bool ImposterFacing(int16_t o, int16_t viewindex);
    // The plane, box and quad of flat object o, and camera set for its
    // picture: square on from 1 m along the normal.
    void ImposterFlatObject(int16_t o, ClsCamera& camera, int16_t viewindex);
    // The quad of solid object o across view viewindex's line of sight (the
    // nearest face of its projected box), and camera set to picture exactly
    // that. Its own faults are reported (shown) and leave camera as it was.
    void impostersolidobject(int16_t o, ClsCamera& viewcamera, ClsCamera& camera, int16_t viewindex);
    // Queues the outline of every object's quad in view viewindex as white
    // lines into the engine's 3D line queue, when there is a current view.
    void BufferObjectExtents(int16_t viewindex);

    // A flat imposter's box in its plane's frame, per object 0 to 20.
    std::array<ClsExtents, 21> ImposterExtents{};

private:
    void Picture(const MeshPtr& mesh, const std::vector<bool>& SubsetUsed, int16_t viewindex, bool force,
                 const std::vector<bool>& needed);

    TableTargets& targets_;
    ResourceContext* ctx_ = nullptr;
    ClsCamera camera_;  // the pictures' camera
};
