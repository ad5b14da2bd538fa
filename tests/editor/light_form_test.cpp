// The light editor: the copy of the highlit light filled into the controls
// (which already restyles the selected lights), every change reaching every
// selected light and no other, the slider ends and the type options.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <numbers>

#include "editor/light_form.h"
#include "render/render_fixture.h"
#include "render/scene_lights.h"

namespace {

class LightFormTest : public render_test::RenderTest, public LightFormWindow {
protected:
    void ApplyLight(clsscene& s, const SceneLight& light) override {
        ++applied;
        ::ApplyLight(*engine, s, light);
    }
    // A second light, spot-like, different in every field the window edits.
    void SetUp() override {
        RenderTest::SetUp();
        scene->Addlight(Vec3{2, 0, 3}, Vec3{0, 0, -1}, 2);
        SceneLight& l = L(2);
        l.r = 0.1f, l.g = 0.2f, l.b = 0.3f, l.a = 0.5f;
        l.Range = 20;
        l.ConeA = 0.4f, l.ConeB = 0.9f;
        l.AffectsBalls = true;
        l.AffectsObjects = false;
        SceneLight& first = L(1);
        first.AffectsBalls = false;
        first.AffectsObjects = true;
        first.ConeA = 0.2f, first.ConeB = 0.3f;
    }
    SceneLight& L(int i) { return scene->Data().Lights[size_t(i)]; }
    void Highlight(int light) { scene->Data().Highlight.light = int16_t(light); }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    int applied = 0;
    LightForm form{*this};
};

TEST_F(LightFormTest, OpeningGivesTheSelectedLightsTheHighlitOnesSettings) {
    Highlight(1);
    L(2).Selected = true;
    const Vec3 where = L(2).Position;
    form.edit(scene);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Light properties"));
    EXPECT_TRUE(form.OptPoint->isChecked());
    EXPECT_EQ(L(2).LightType, 1);
    EXPECT_NEAR(L(2).r, 0.6f, 1e-4);
    EXPECT_NEAR(L(2).b, 0.6f, 1e-4);
    EXPECT_NEAR(L(2).Range, 5.0f, 2e-3);  // 1638 steps
    EXPECT_NEAR(L(2).ConeA, 0.2f, 1e-4);
    EXPECT_NEAR(L(2).ConeB, 0.3f, 1e-4);
    EXPECT_FALSE(L(2).AffectsBalls);
    EXPECT_TRUE(L(2).AffectsObjects);
    EXPECT_EQ(L(2).a, 1.0f);  // the copy's alpha travels with it
    EXPECT_TRUE(Vec3Equal(L(2).Position, where));
    // The highlit light itself is not selected and keeps its own values.
    EXPECT_EQ(L(1).r, 0.6f);
    EXPECT_EQ(form.SliderRed->value(), 19660);  // round(0.6 x 32767)
}

TEST_F(LightFormTest, ChangesReachOnlySelectedLights) {
    Highlight(2);
    const SceneLight before1 = L(1), before2 = L(2);
    form.edit(scene);
    EXPECT_GT(applied, 0);
    form.SliderGreen->setValue(32767);
    form.OptDirectional->setChecked(true);
    EXPECT_EQ(form.Copy().g, 1.0f);
    EXPECT_EQ(form.Copy().LightType, 3);
    // Nothing selected: only the copy changed.
    EXPECT_EQ(L(1).g, before1.g);
    EXPECT_EQ(L(2).g, before2.g);
    EXPECT_EQ(L(2).LightType, before2.LightType);

    L(1).Selected = true;
    form.SliderBlue->setValue(0);
    EXPECT_EQ(L(1).b, 0.0f);
    EXPECT_EQ(L(1).g, 1.0f);  // the whole copy goes
    EXPECT_EQ(L(1).LightType, 3);
    EXPECT_FALSE(L(1).AffectsObjects);
    EXPECT_EQ(L(2).b, before2.b);
}

TEST_F(LightFormTest, SliderEndsAndConesTheWrongWayRound) {
    Highlight(2);
    L(2).Selected = true;
    form.edit(scene);
    form.SliderRange->setValue(32767);
    form.SliderInnerCone->setValue(32767);
    form.SliderOuterCone->setValue(0);
    EXPECT_FLOAT_EQ(L(2).Range, 100.0f);
    EXPECT_FLOAT_EQ(L(2).ConeA, float(std::numbers::pi));
    EXPECT_EQ(L(2).ConeB, 0.0f);  // the inner cone stays wider in the record
    form.ChkAffectsObjects->setChecked(true);
    EXPECT_TRUE(L(2).AffectsObjects);
}

TEST_F(LightFormTest, TypesOpenAsTheirOptionsAndAnyOtherAsSpot) {
    struct Case {
        int16_t type;
        QRadioButton* LightForm::*option;
    };
    for (const Case& c : {Case{1, &LightForm::OptPoint}, Case{3, &LightForm::OptDirectional},
                          Case{2, &LightForm::OptSpot}, Case{7, &LightForm::OptSpot}}) {
        LightForm fresh(*this);
        L(2).LightType = c.type;
        Highlight(2);
        fresh.edit(scene);
        EXPECT_TRUE((fresh.*c.option)->isChecked()) << c.type;
    }
}

TEST_F(LightFormTest, AValueBeyondItsSliderIsNotWrittenBack) {
    Highlight(2);
    L(2).Selected = true;
    L(2).Range = 250;
    form.edit(scene);
    EXPECT_EQ(form.SliderRange->value(), 32767);
    EXPECT_EQ(L(2).Range, 250.0f);
}

}  // namespace
