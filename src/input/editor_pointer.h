#pragma once
// The table editor's tools as the pointer drives them: the undo snapshot,
// picking, snapping and dragging in the current view, moving and stretching
// a texture, the tool steps of a press.
//
// The tools that need only the scene under edit are the editor's own and
// run here (on no scene they do nothing); those that need the main window
// (whether the editor is open, the current view's camera, its vertex
// markers, the editor's window side, its dialogs) it implements.
#include <cstdint>

#include "foundation/vector_math.h"

class EditorPointer {
public:
    virtual ~EditorPointer() = default;

    // The scene under edit.
    // The editor's undo snapshot.
    virtual void SaveUndo();
    virtual void DragSelected(const Vec3& offset);
    virtual void MoveTexture(const Vec3& amount);
    virtual void StretchTexture(const Vec3& amount);
    // The scene's highlit vertex: true and its position when one is highlit.
    virtual bool HighlitVertex(Vec3& position);
    // A pointer move in the texture-projection modes (92, 94, 95): the
    // texture tool's point 2, 4 or 5 follows the pointer's foot on the grid.
    virtual void EditorTextureMove(int32_t mode);
    // The drag undone: the selection back at its drag start, the highlight
    // set with code 3.
    virtual void EditorUndoDrag();
    virtual void UpdateSkins();

    // The main window's.
    virtual bool EditingTable() const = 0;
    virtual void PickUnderMouse(const Segment& ray) = 0;
    // The scene vertex nearest ray.
    virtual Vec3 SnapToVertex(const Segment& ray) = 0;
    // A press in one of the editor's tool modes.
    virtual void EditorToolPress(int32_t mode, int16_t Shift) = 0;
    // The editor dialog of the light or skin under the pointer.
    virtual void EditUnderCursor() = 0;
};

EditorPointer& EditorUnderPointer();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallEditorPointer(EditorPointer* editor);
