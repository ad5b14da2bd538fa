/*
 * Opens the table editor's forms and carries out what they ask on the scene now in play. The forms
 * are held in QPointers, which turn null when Qt destroys a form, so the next use makes a new one.
 * Saving, selecting, pooling a texture and applying a light do nothing when the scene, pool or
 * engine they need is absent.
 */
#include "shell/editor_dialogs.h"

#include "editor/material_saving.h"
#include "editor/object_form.h"
#include "editor/scene_edits.h"
#include "editor/table_from_parameters.h"
#include "engine/cls_d3d_engine.h"
#include "engine/texture_pool.h"
#include "foundation/error_trap.h"
#include "physics/table_in_play.h"
#include "render/scene_lights.h"
#include "scene/cls_scene.h"
#include "scene/table_generator.h"
#include "shell/holder.h"

bool EditorDialogs::StripFormVisible() const { return stripForm_ && stripForm_->isVisible(); }

void EditorDialogs::EditUnderCursor() {
    // The copied pointer keeps the scene, and the highlight state read from it, alive to the end
    // of the method.
    const std::shared_ptr<clsscene> scene = InPlay().Scene;
    if (!scene) return;
    const HighlightState& lit = scene->Data().Highlight;
    if (lit.light != 0) {
        if (!lightForm_) lightForm_ = new LightForm(*this, &h_);
        lightForm_->edit(scene);
    } else if (lit.skin != 0) {
        if (!stripForm_) stripForm_ = new StripForm(*this, &h_);
        stripForm_->edit(scene, lit.skin);
    }
}

void EditorDialogs::ShowObjectList() {
    if (!objectForm_) objectForm_ = new ObjectForm(&h_);
    // The list is filled again on each call, so a form kept from earlier doesn't show an old
    // scene.
    objectForm_->fill(InPlay().Scene);
    objectForm_->show();
    objectForm_->raise();
}

void EditorDialogs::TableFromParameters() { ::TableFromParameters(*this, &h_); }

void EditorDialogs::SavematerialInScene(int16_t mi) {
    // The :: reaches the free function, which the member of the same name hides.
    if (clsscene* scene = InPlay().Scene.get()) ::SavematerialInScene(*scene, mi);
}

void EditorDialogs::SaveSet() {
    if (clsscene* scene = InPlay().Scene.get()) ::SaveSet(*scene, InPlay().Venue);
}

void EditorDialogs::SelectSkinsByMaterial(int16_t mi) {
    if (clsscene* scene = InPlay().Scene.get()) ::SelectSkinsByMaterial(*scene, mi);
}

void EditorDialogs::PoolTexture(const QString& name, int16_t width, int16_t height, int16_t levels) {
    if (PooledTextures* pool = h_.Pool()) pool->PoolTexture(name, width, height, levels);
}

QString EditorDialogs::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return h_.InputBox(prompt, title, Default);
}

void EditorDialogs::ApplyLight(clsscene& scene, const SceneLight& light) {
    if (Engine) ::ApplyLight(*Engine, scene, light);
}

void EditorDialogs::MakeTable(const TableValues& v) {
    TrapErrors(QStringLiteral("MakeTable"), [&] {
        auto scene = std::make_shared<clsscene>();
        // The new scene is in play before it is built, so code that goes through InPlay() during
        // the building meets this one.
        InPlay().Scene = scene;
        ::MakeTable(*scene, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                    v[12], v[13], v[14], v[15], v[16], v[17], v[18]);
    });
}

void EditorDialogs::ShowMessage(const QString& text) { h_.PlainMessage(text, h_.windowTitle()); }

EditorDialogs& Holder::Dialogs() {
    if (!editorDialogs_) editorDialogs_ = std::make_unique<EditorDialogs>(*this);
    return *editorDialogs_;
}

// Asks the pointer itself, since Dialogs() would create the object merely to answer no.
bool Holder::StripFormVisible() const { return editorDialogs_ && editorDialogs_->StripFormVisible(); }
