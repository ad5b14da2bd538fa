// The editor's dialogs over the main window in design mode on the start
// table: a right click on a strip opens the material editor on it, a
// highlit light opens the light editor, F2 the object list, and the table
// construction dialog makes a new table in play. With FELTMARK_SHOTS set the
// screen is saved with each dialog over the window, for a person to look at.
#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include "editor/object_form.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "shell/editor_dialogs.h"
#include "shell/holder_keys.h"
#include "design_cue_cam.h"

namespace {

class EditorDialogsTest : public DesignCueCamTest {
protected:
    // The whole screen: the main window with the dialog beside it.
    static QImage Screen(Holder& holder) {
        Frames(holder);
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }
    static void Beside(Holder& holder, QWidget& dialog) {
        dialog.move(holder.geometry().right() - dialog.width() - 20, holder.geometry().top() + 60);
        QCoreApplication::processEvents();
    }
};

TEST_F(EditorDialogsTest, RightClickOnAStripOpensTheMaterialEditor) {
    Holder holder({}, ProgramDir());
    ClsView& view = DesignCueCam(holder);
    clsscene& scene = *InPlay().Scene;
    SceneRecord& s = scene.Data();
    const Vec2 over = Pointer(view, {0.2f, 0.3f, 0});
    Form_MouseMove(0, 0, over.x, over.y);
    const int16_t skin = s.Highlight.skin;
    ASSERT_GT(skin, 0);
    const int16_t material = s.Skins[size_t(skin)].MaterialIndex;
    ASSERT_GT(material, 0);

    Form_MouseDown(2, 0, over.x, over.y);
    Form_MouseUp(2, 0, over.x, over.y);
    EXPECT_EQ(Modes().mode, kEditorPick);
    EXPECT_TRUE(s.Skins[size_t(skin)].Selected);  // SetHighlight(1) first
    ASSERT_TRUE(holder.StripFormVisible());
    StripForm& form = *holder.Dialogs().stripForm();
    EXPECT_EQ(form.SelectedMaterial(), material);
    EXPECT_EQ(form.MaterialList->count(), Materials().count);

    // While it is open the pointer's moves pick nothing.
    const Vec2 elsewhere = Pointer(view, {-0.5f, -0.6f, 0});
    Form_MouseMove(0, 0, elsewhere.x, elsewhere.y);
    EXPECT_EQ(s.Highlight.skin, skin);
    Beside(holder, form);
    Save(Screen(holder), "material_editor.png");
    form.close();
    EXPECT_FALSE(holder.StripFormVisible());
}

TEST_F(EditorDialogsTest, LightEditorObjectListAndTableFromParameters) {
    Holder holder({}, ProgramDir());
    DesignCueCam(holder);
    std::shared_ptr<clsscene> scene = InPlay().Scene;
    SceneRecord& s = scene->Data();
    ASSERT_GT(s.LightCount, 0);

    s.Highlight = HighlightState{};
    s.Highlight.light = 1;
    holder.Dialogs().EditUnderCursor();
    LightForm* light = holder.Dialogs().lightForm();
    ASSERT_TRUE(light && light->isVisible());
    EXPECT_FALSE(holder.StripFormVisible());
    EXPECT_EQ(light->Copy().LightType, s.Lights[1].LightType);
    Beside(holder, *light);
    Save(Screen(holder), "light_editor.png");
    light->close();

    HolderKeys(holder).ShowObjectList();
    ObjectForm* objects = holder.Dialogs().objectForm();
    ASSERT_TRUE(objects && objects->isVisible());
    EXPECT_EQ(int(objects->rows.size()), scene->objects());
    Beside(holder, *objects);
    Save(Screen(holder), "object_list.png");
    objects->close();

    // The design menu's "!Table from parameters" opens the dialog.
    holder.Item(QStringLiteral("mnuTableParams"))->trigger();
    TableForm* table = holder.findChild<TableForm*>();
    ASSERT_TRUE(table && table->isVisible());
    Beside(holder, *table);
    Save(Screen(holder), "table_form.png");
    table->BtnMake_Click();
    ASSERT_NE(InPlay().Scene, scene);
    EXPECT_GT(InPlay().Scene->skins(), 10);
    EXPECT_TRUE(table->isVisible());
    Save(Screen(holder), "table_made.png");
}

}  // namespace
