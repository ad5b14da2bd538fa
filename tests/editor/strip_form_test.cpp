// The material editor: opening on a strip, the list's choice given to the
// selected strips, the controls written into the selected material (slider
// formulas, rounding to the slider steps, lower-cased textures, sounds by
// number, drag rounded), "Add/Copy" and the saving buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "editor/material_saving.h"
#include "editor/scene_edits.h"
#include "editor/strip_form.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "physics/physics_fixture.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "support/test_folders.h"

namespace {

// The fixture is the form's window as well as the test: the overrides below either log the request
// as a text line in calls or pass it to the scene, so a test can check what the form asked for
// without real dialogs or textures.
class StripFormTest : public ::testing::Test, protected PhysicsFixture, public StripFormWindow {
protected:
    // Members are built before this body runs, so form already exists while the library is still
    // being filled; the tests see these materials because the form reads them when it is opened.
    StripFormTest() {
        MaterialLibrary& lib = Materials();
        lib.entries.assign(4, Material{});
        // Four entries but a count of 3: entry 0 is the spare one and is not counted, so the
        // materials proper are 1 to 3.
        lib.count = 3;
        const char* names[] = {"spare", "Cloth", "Wood", "Leather"};
        for (int i = 0; i <= 3; ++i) lib.entries[size_t(i)].name = QString::fromLatin1(names[i]);
        lib.entries[3].texture = QStringLiteral("pics\\Leather.JPG");
        lib.entries[3].red = 0.5f;
        lib.entries[3].alpha = 1;
        for (const char* f : {"sounds\\click.wav", "sounds\\cushion.wav", "sounds\\pot.wav"}) {
            SoundEntry e;
            e.file = QString::fromLatin1(f);
            Sound().sounds.push_back(e);
        }
        for (const char* pic : {"zebra.png", "Leather.jpg", "Baize.PNG", "wood.jpg", "notes.txt"})
            folders.WriteProgramFile(QStringLiteral("pics/") + QString::fromLatin1(pic), "x");
        // Strips 1 and 2 of Cloth, strip 3 of Leather (the last material).
        for (int16_t m : {1, 1, 3}) {
            scene->Addskin(m, false, 0);
            for (int k = 0; k < 3; ++k)
                scene->Continueskin(int16_t(scene->addvert(Vec3{float(k), float(m), 0})), {}, {});
        }
    }
    // Sound() outlives the test, so the three sounds are cut off again; entry 0 stays, because a
    // material's sound number 0 means none.
    ~StripFormTest() override { Sound().sounds.resize(1); }

    void SavematerialInScene(int16_t mi) override { ::SavematerialInScene(*scene, mi); }
    void SaveSet() override { calls << QStringLiteral("SaveSet"); }
    void SelectSkinsByMaterial(int16_t mi) override { calls << QStringLiteral("Select %1").arg(mi); }
    void PoolTexture(const QString& name, int16_t w, int16_t h, int16_t levels) override {
        calls << QStringLiteral("Pool %1 %2 %3 %4").arg(name).arg(w).arg(h).arg(levels);
    }
    // An empty answer, the initial value, stands for a cancelled box.
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override {
        calls << title + QStringLiteral("|") + prompt + QStringLiteral("|") + Default;
        return answer;
    }

    Material& M(int i) { return Materials().entries[size_t(i)]; }
    // A mouse click on list entry row.
    void Click(int row) {
        // Item views take mouse events on their viewport, and visualItemRect gives viewport
        // coordinates, so events sent to the list itself would miss the row. sendEvent returns
        // after the handlers have run.
        QWidget* viewport = form.MaterialList->viewport();
        const QPointF at = form.MaterialList->visualItemRect(form.MaterialList->item(row)).center();
        const QPointF global = viewport->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }
    Skin& S(int i) { return scene->Data().Skins[size_t(i)]; }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    QStringList calls;
    QString answer;
    // Declared last so that scene, calls and answer exist when the form is built with this window,
    // and outlive it at the end.
    StripForm form{*this};
};

TEST_F(StripFormTest, OpeningOnAStripSelectsItsMaterialAndGivesItToTheSelection) {
    S(1).Selected = true;
    form.edit(scene, 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Strip Properties"));
    EXPECT_EQ(form.MaterialList->count(), 3);
    EXPECT_EQ(form.MaterialList->currentRow(), 2);
    EXPECT_EQ(form.SelectedMaterial(), 3);
    EXPECT_EQ(form.TxtName->text(), QStringLiteral("Leather"));
    EXPECT_EQ(S(1).MaterialIndex, 3);  // the selected strip took the highlit one's material
    EXPECT_EQ(S(2).MaterialIndex, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.BtnSelectSkinsByMaterial->toolTip(),
              QStringLiteral("Selects ALL the visible strips in the scene  that are made of this material (use"));

    // Choosing another entry does the same.
    form.MaterialList->setCurrentRow(1);
    EXPECT_EQ(S(1).MaterialIndex, 2);
    EXPECT_EQ(form.TxtName->text(), QStringLiteral("Wood"));

    // A click on the entry already chosen gives it to strips selected since.
    S(2).Selected = true;
    // Row 1 is current already, so the list signals no change of row; it takes the click itself to
    // hand material 2 to strip 2.
    Click(1);
    EXPECT_EQ(S(2).MaterialIndex, 2);
    // A click on another entry chooses it once.
    S(2).Selected = false;
    Click(0);
    EXPECT_EQ(S(1).MaterialIndex, 1);
    EXPECT_EQ(S(2).MaterialIndex, 2);
}

// With strip 0 no row is current, and row -1 plus one gives entry 0, so edits in the controls land
// in the spare entry and leave the real materials alone.
TEST_F(StripFormTest, WithoutAStripChangesGoToTheSpareEntry) {
    form.edit(scene, 0);
    EXPECT_EQ(form.MaterialList->currentRow(), -1);
    EXPECT_EQ(form.SelectedMaterial(), 0);
    form.TxtName->setText(QStringLiteral("scratch"));
    form.SliderRed->setValue(32767);
    EXPECT_EQ(M(0).name, QStringLiteral("scratch"));
    EXPECT_EQ(M(0).red, 1.0f);
    EXPECT_EQ(M(1).name, QStringLiteral("Cloth"));
}

TEST_F(StripFormTest, SliderFormulas) {
    form.edit(scene, 1);
    struct Case {
        QSlider* slider;
        int position;
        float Material::*field;
        float expected;
    };
    // Alpha runs against its slider, 1 - position / 32767, while ambient and blue run with theirs
    // and specular is stretched to the range 0 to 300.
    const std::vector<Case> cases = {
        {form.SliderAlpha, 32767, &Material::alpha, 0.0f},
        {form.SliderAlpha, 0, &Material::alpha, 1.0f},
        {form.SliderSpecular, 16384, &Material::specular, float(16384.0 / 32767 * 300)},
        {form.SliderAmbient, 32767, &Material::ambient, 1.0f},
        {form.SliderBlue, 8192, &Material::blue, float(8192.0 / 32767)},
    };
    for (const Case& c : cases) {
        // A slider signals only a change of value, so it is first put somewhere else; position 0
        // is approached from 1, since the slider could already stand at 0.
        c.slider->setValue(c.position == 0 ? 1 : 0);
        c.slider->setValue(c.position);
        EXPECT_FLOAT_EQ(M(1).*c.field, c.expected) << c.slider->objectName().toStdString();
    }
    EXPECT_NEAR(M(1).specular, 150.005f, 0.001f);
}

TEST_F(StripFormTest, OpeningRoundsToTheSliderStepsAndLowerCasesAListedTexture) {
    // Not a whole step: opening puts the slider at 9830 and writes 9830 / 32767, about 0.299997,
    // back, so merely opening a material can change it slightly.
    M(3).green = 0.300001f;
    form.edit(scene, 3);
    EXPECT_EQ(form.SliderGreen->value(), 9830);  // round(0.300001 x 32767)
    EXPECT_FLOAT_EQ(M(3).green, 9830.0f / 32767);
    EXPECT_EQ(M(3).red, float(16384.0 / 32767));  // 0.5 lies between steps
    EXPECT_EQ(M(3).texture, QStringLiteral("pics\\leather.jpg"));
    EXPECT_EQ(form.cmbtextures->currentText(), QStringLiteral("pics\\leather.jpg"));
    EXPECT_TRUE(calls.contains(QStringLiteral("Pool pics\\leather.jpg 0 0 1")));
    // An alpha beyond the slider is kept.
    M(2).alpha = 2;
    // Alpha 2 would need a position of -32767, and position 0 already means 1. Writing the
    // slider's value back would lower the alpha to 1, so the field must be left alone.
    form.edit(scene, 0);
    form.editmaterial(2);
    EXPECT_EQ(M(2).alpha, 2.0f);
}

TEST_F(StripFormTest, TextureListHoldsPngThenJpgInLowerCase) {
    form.edit(scene, 1);
    QStringList entries;
    for (int i = 0; i < form.cmbtextures->count(); ++i) entries << form.cmbtextures->itemText(i);
    EXPECT_EQ(entries, (QStringList{"pics\\baize.png", "pics\\zebra.png", "pics\\leather.jpg", "pics\\wood.jpg"}));
    EXPECT_EQ(form.cmbtextures->currentIndex(), -1);  // Cloth has no texture
    form.cmbtextures->setCurrentIndex(1);
    EXPECT_EQ(M(1).texture, QStringLiteral("pics\\zebra.png"));
    EXPECT_EQ(calls.last(), QStringLiteral("Pool pics\\zebra.png 0 0 1"));

    // At most 200 pictures, the .png ones first.
    for (int i = 0; i < 200; ++i)
        folders.WriteProgramFile(QStringLiteral("pics/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "x");
    // The folder now holds 2 .png and 202 .jpg files. The list is read anew here, so 198 of the
    // .jpg files fit after the two .png ones.
    form.editmaterial(1);
    EXPECT_EQ(form.cmbtextures->count(), 200);
    EXPECT_EQ(form.cmbtextures->itemText(1), QStringLiteral("pics\\zebra.png"));
    EXPECT_EQ(form.cmbtextures->currentText(), QStringLiteral("pics\\zebra.png"));
}

TEST_F(StripFormTest, SoundsByLoadOrderAndDragRounding) {
    form.edit(scene, 1);
    EXPECT_EQ(form.CmbSound->count(), 3);
    EXPECT_EQ(form.CmbSound->currentIndex(), -1);
    EXPECT_EQ(M(1).sound, 0);
    // The list leaves out sound 0, so index 2 stands for sound 3, and reopening has to subtract
    // the one again.
    form.CmbSound->setCurrentIndex(2);
    EXPECT_EQ(M(1).sound, 3);
    form.editmaterial(1);
    EXPECT_EQ(form.CmbSound->currentIndex(), 2);

    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4), a leading number is read and the rest
    // ignored, text with no number gives 0, and 1e9 is held at 32767, the largest value of the
    // 16-bit field.
    for (const auto& [typed, drag] : std::vector<std::pair<QString, int16_t>>{
             {"12.7", 13}, {"2.5", 2}, {"3.5", 4}, {"x", 0}, {" 7 percent", 7}, {"1e9", 32767}}) {
        form.txtdrag->setText(typed);
        EXPECT_EQ(M(1).drag, drag) << typed.toStdString();
    }
    form.txtbounce->setText(QStringLiteral("0.75"));
    form.TxtFriction->setText(QStringLiteral("none"));
    EXPECT_EQ(M(1).bounce, 0.75f);
    EXPECT_EQ(M(1).friction, 0.0f);
    form.editmaterial(1);
    EXPECT_EQ(form.txtbounce->text(), QStringLiteral("0.75"));
}

TEST_F(StripFormTest, AddCopyAppendsANamedCopyAndCancelAddsNothing) {
    S(2).Selected = true;
    M(1).bounce = 0.25f;
    form.edit(scene, 1);
    form.BtnAdd_Click();
    EXPECT_EQ(calls.last(), QStringLiteral("Copy a material (for modification)|New Name|Cloth"));
    EXPECT_EQ(Materials().count, 3);
    EXPECT_EQ(form.MaterialList->count(), 3);

    answer = QStringLiteral("Cloth 2");
    form.BtnAdd_Click();
    // Stops here on failure, since M(4) would reach past the four entries that exist before the
    // copy.
    ASSERT_EQ(Materials().count, 4);
    EXPECT_EQ(M(4).name, QStringLiteral("Cloth 2"));
    EXPECT_EQ(M(4).bounce, 0.25f);
    // The copy becomes the current row, and that choice hands material 4 to the selected strip 2,
    // as a choice by hand would.
    EXPECT_EQ(form.MaterialList->currentRow(), 3);
    EXPECT_EQ(form.MaterialList->item(3)->text(), QStringLiteral("Cloth 2"));
    EXPECT_EQ(S(2).MaterialIndex, 4);
    EXPECT_EQ(form.TxtName->text(), QStringLiteral("Cloth 2"));
}

TEST_F(StripFormTest, SavingButtons) {
    Material cloth;
    // The leading blank makes this name differ from the library's Cloth; the save must still find
    // the scene's material, or the scene would hold two.
    cloth.name = QStringLiteral(" Cloth");
    scene->SaveMaterial(cloth.name, cloth);
    form.edit(scene, 1);
    M(1).bounce = 0.9f;
    form.BtnSceneSave_Click();
    ASSERT_EQ(scene->Data().MaterialCount, 1);  // replaced, not added
    EXPECT_EQ(scene->Data().Materials[1].name, QStringLiteral("Cloth"));
    EXPECT_EQ(scene->Data().Materials[1].bounce, 0.9f);

    form.MaterialList->setCurrentRow(1);
    form.BtnSaveSet_Click();
    // Besides asking for the set, the button stores the current material, Wood, in the scene, so
    // the count grows to 2.
    EXPECT_EQ(scene->Data().MaterialCount, 2);
    EXPECT_EQ(calls.last(), QStringLiteral("SaveSet"));

    form.BtnSelectSkinsByMaterial_Click();
    EXPECT_EQ(calls.last(), QStringLiteral("Select 2"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(StripFormTest, SaveSetWritesTheLoadedTablesSetFile) {
    QDir().mkpath(folders.programFolder + QStringLiteral("tables"));
    scene->SaveMaterial(QStringLiteral("Wood"), M(2));
    ResetDefaultSettings(false);  // the physics entries become the overrides
    ::SaveSet(*scene, QStringLiteral("mytable.scn"));
    // A fresh scene, so whatever it holds after the read came out of the file. The name
    // mytable.scn is turned into mytable.set in the tables folder.
    clsscene back;
    back.ReadSetFile(folders.programFolder + QStringLiteral("tables/mytable.set"));
    ASSERT_EQ(back.Data().MaterialCount, 1);
    EXPECT_EQ(back.Data().Materials[1].name, QStringLiteral("Wood"));
    EXPECT_GT(back.Data().OverrideCount, 0);
    // A venue that is not a bare name never steers the path.
    EXPECT_THROW(::SaveSet(*scene, QStringLiteral("../escape.scn")), ProgramError);
}

}  // namespace
