#pragma once
// The table editor's commands the keys give: the highlit skin's texture,
// the selection, the scene's vertices against the grid, the undo ring, the
// object list, the current view's camera and design mode itself.
//
// The commands on the scene under edit are the editor's own and run here
// (on no scene they do nothing); what needs the main window (its vertex
// markers, the current view, its dialogs, design mode's menus) the main
// window implements.
#include <cstdint>

#include "foundation/vector_math.h"

class EditorKeys {
public:
    virtual ~EditorKeys() = default;

    // The scene under edit.
    virtual void SlideTexture(const Vec2& delta);
    virtual void ScaleTexture(const Vec2& factors);
    virtual void SelectAll(bool v);
    virtual void ScaleSelection(float factor);             // TransformSelected, about the origin
    virtual bool HighlitSkin(int16_t& skin) const;
    virtual void RewindSkin(int16_t skin);
    virtual void DeleteHighlitAndSelected();               // SetHighlight(1), DeleteSelectedSkins
    virtual void ProjectCyl();                             // about MousePoint, 0.1 high, 5 wraps
    virtual void SelectVertsOnGrid();
    virtual void ProjectSelectedOntoGrid();
    virtual void growbuds(int16_t days);
    virtual void GrabTexture(int16_t skin);
    // Undo (-1) or redo (+1) one step of the ring.
    virtual void UndoStep(int16_t direction);

    // The main window's.
    virtual void ToggleShowAllVerts() = 0;
    virtual void CutAtTriangle() = 0;                        // on PointerRay, the current camera
    // The current view's camera applied again.
    virtual void ApplyCamera() = 0;
    virtual void ShowObjectList() = 0;                       // ObjectForm.fill(Scene), shown
    virtual void EnterDesignMode() = 0;
    virtual void LeaveDesignMode() = 0;
};

EditorKeys& EditorKeyHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallEditorKeys(EditorKeys* keys);
