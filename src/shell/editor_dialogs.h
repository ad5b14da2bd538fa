#pragma once
// The table editor's dialogs as the main window holds them: the material
// editor, the light editor, the object list and the table construction
// dialog, each made on first use as a window of its own over the main
// window and shown without blocking it. This object answers what the
// dialogs ask of the main window.
#include <QPointer>

#include "editor/light_form.h"
#include "editor/object_form.h"
#include "editor/strip_form.h"
#include "editor/table_form.h"

class Holder;

class EditorDialogs : public StripFormWindow, public LightFormWindow, public TableFormWindow {
public:
    explicit EditorDialogs(Holder& holder) : h_(holder) {}

    // The material editor is on screen.
    bool StripFormVisible() const;
    // With a light highlit the light editor opens on it, else with a strip
    // highlit the material editor opens on it, else nothing.
    void EditUnderCursor();
    // F2: the object list filled from the scene under edit and shown.
    void ShowObjectList();
    // The design menu's "!Table from parameters".
    void TableFromParameters();

    // StripFormWindow
    void SavematerialInScene(int16_t mi) override;
    void SaveSet() override;
    void SelectSkinsByMaterial(int16_t mi) override;
    void PoolTexture(const QString& name, int16_t width, int16_t height, int16_t levels) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override;
    // LightFormWindow
    void ApplyLight(clsscene& scene, const SceneLight& light) override;
    // TableFormWindow: Holder.MakeTable.
    void MakeTable(const TableValues& values) override;
    void ShowMessage(const QString& text) override;

    StripForm* stripForm() const { return stripForm_; }
    LightForm* lightForm() const { return lightForm_; }
    ObjectForm* objectForm() const { return objectForm_; }

private:
    Holder& h_;
    QPointer<StripForm> stripForm_;
    QPointer<LightForm> lightForm_;
    QPointer<ObjectForm> objectForm_;
};
