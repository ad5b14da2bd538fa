#pragma once
// The passes of a view that are drawn by parts of the table rendering built
// on their own: the balls' reflection pictures and mirror images, the
// automatic cue camera, the aiming guides and trails, the pictures laid over
// the view, and the table editor's drawing. The part that draws them
// installs its own on the view renderer.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsView;

class ViewPasses {
public:
    virtual ~ViewPasses() = default;

    // The reflection picture of ball (slot r) as seen from the camera.
    virtual void MakeReflectionTexture(int16_t r, const Vec3& ballPosition,
                                       const Vec3& cameraPosition, ClsView& v, int16_t viewindex,
                                       int16_t ball) = 0;
    // The balls' mirror images in the reflecting surfaces, ExcludeBall left out.
    virtual void MirrorBalls(ClsCamera& cam, int16_t ExcludeBall) = 0;
    // Places a cue camera for this frame.
    virtual void DirectCamera(ClsView& v) = 0;
    // The aiming guides and ball trails of the view; the caller has set the
    // states and bound "pics\tj.png".
    virtual void drawTrajectories(int16_t viewindex) = 0;
    // The colour-blind ball numbers and the word pictures (Overhead and cue
    // camera views).
    virtual void DrawWordsAndNumbers(ClsCamera& cam, int16_t viewindex) = 0;
    // The percentage picture beside the cue (modes 2, 33 and 111).
    virtual void DrawPercentage(ClsCamera& cam, int16_t viewindex) = 0;
    // The computer's commentary text in a cue camera view while it thinks.
    virtual void DrawCommentary(int16_t viewindex) = 0;

    // The table editor's picture.
    virtual void DrawSkinsOfMaterial(int16_t m) = 0;
    virtual void DrawLights() = 0;
    virtual void DrawBuds() = 0;
    virtual void DrawHighlightSkin() = 0;
    virtual void DrawEditorLabels(int32_t mode) = 0;
    virtual void DrawGrid() = 0;
    virtual void DrawEditcursor() = 0;
    virtual void DrawEditorLines() = 0;
    // Recomputes the skins' texture coordinates from the editor's texturing
    // matrix (the editor's texture modes).
    virtual void ReProjectTexture() = 0;
};
