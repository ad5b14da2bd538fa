/*
 * Shows one light's settings in controls and passes each change on to the selected lights. Every
 * control's handler writes its own field of light_ and then calls Apply, which sends the whole
 * copy to the main window. Filling the controls goes through the same handlers, so edit must set
 * the scene and the copy before it calls FillControls. The scene is held by shared_ptr, so it
 * stays alive while the window refers to it.
 */
#include "editor/light_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <numbers>

#include "editor/slider_steps.h"
#include "foundation/error_trap.h"
#include "scene/cls_scene.h"

namespace {

// These are the numbers stored in SceneLight::LightType, and they match Direct3D's point, spot and
// directional light types.
constexpr int16_t kPoint = 1;
constexpr int16_t kSpot = 2;
constexpr int16_t kDirectional = 3;
constexpr double kFullRange = 100;  // metres
// Cone angles are in radians, so a slider's far end means half a turn.
constexpr double kFullCone = std::numbers::pi;

}  // namespace

// window is kept as a reference and must outlive the form. Qt::Window makes the form a separate
// window even when it has a parent, and the parent still deletes it.
LightForm::LightForm(LightFormWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Window), window_(window) {
    setWindowTitle(QStringLiteral("Light properties"));
    auto* layout = new QVBoxLayout(this);
    LightType = new QGroupBox(QStringLiteral("Type"), this);
    LightType->setObjectName(QStringLiteral("LightType"));
    auto* types = new QVBoxLayout(LightType);
    OptDirectional = new QRadioButton(QStringLiteral("Directional"), LightType);
    OptDirectional->setObjectName(QStringLiteral("OptDirectional"));
    OptPoint = new QRadioButton(QStringLiteral("Point"), LightType);
    OptPoint->setObjectName(QStringLiteral("OptPoint"));
    OptSpot = new QRadioButton(QStringLiteral("Spot"), LightType);
    OptSpot->setObjectName(QStringLiteral("OptSpot"));
    types->addWidget(OptDirectional);
    types->addWidget(OptPoint);
    types->addWidget(OptSpot);
    layout->addWidget(LightType);
    ChkAffectsBalls = new QCheckBox(QStringLiteral("Lights Balls"), this);
    ChkAffectsBalls->setObjectName(QStringLiteral("ChkAffectsBalls"));
    ChkAffectsObjects = new QCheckBox(QStringLiteral("Lights objects"), this);
    ChkAffectsObjects->setObjectName(QStringLiteral("ChkAffectsObjects"));
    layout->addWidget(ChkAffectsBalls);
    layout->addWidget(ChkAffectsObjects);
    auto* sliders = new QFormLayout;
    SliderRed = NewSlider(this, QStringLiteral("SliderRed"));
    SliderGreen = NewSlider(this, QStringLiteral("SliderGreen"));
    SliderBlue = NewSlider(this, QStringLiteral("SliderBlue"));
    SliderRange = NewSlider(this, QStringLiteral("SliderRange"));
    SliderInnerCone = NewSlider(this, QStringLiteral("SliderInnerCone"));
    SliderOuterCone = NewSlider(this, QStringLiteral("SliderOuterCone"));
    sliders->addRow(QStringLiteral("Red"), SliderRed);
    sliders->addRow(QStringLiteral("Green"), SliderGreen);
    sliders->addRow(QStringLiteral("Blue"), SliderBlue);
    sliders->addRow(QStringLiteral("Range"), SliderRange);
    sliders->addRow(QStringLiteral("Inner"), SliderInnerCone);
    sliders->addRow(QStringLiteral("Outer"), SliderOuterCone);
    layout->addLayout(sliders);

    // write is captured by copy because the connection outlives this call. The field is written
    // before Apply, which sends the copy as it then stands.
    auto onSlider = [this](QSlider* s, auto write) {
        connect(s, &QSlider::valueChanged, this, [this, write](int position) {
            write(position);
            Apply();
        });
    };
    // Colour channels run from 0 to 1 over the slider; range and cones use their own full values.
    // FillControls must pass the same full value for each slider, or a light would change just by
    // being shown.
    onSlider(SliderRed, [this](int p) { light_.r = SliderValue(p, 1); });
    onSlider(SliderGreen, [this](int p) { light_.g = SliderValue(p, 1); });
    onSlider(SliderBlue, [this](int p) { light_.b = SliderValue(p, 1); });
    onSlider(SliderRange, [this](int p) { light_.Range = SliderValue(p, kFullRange); });
    onSlider(SliderInnerCone, [this](int p) { light_.ConeA = SliderValue(p, kFullCone); });
    onSlider(SliderOuterCone, [this](int p) { light_.ConeB = SliderValue(p, kFullCone); });
    auto onOption = [this](QRadioButton* b, int16_t type) {
        connect(b, &QRadioButton::toggled, this, [this, type](bool chosen) {
            // Choosing another option toggles two buttons, the old one off and the new one on.
            // Only the one turned on writes the type, so the lights are updated once.
            if (!chosen) return;
            light_.LightType = type;
            Apply();
        });
    };
    onOption(OptDirectional, kDirectional);
    onOption(OptPoint, kPoint);
    onOption(OptSpot, kSpot);
    connect(ChkAffectsBalls, &QCheckBox::toggled, this, [this](bool checked) {
        light_.AffectsBalls = checked;
        Apply();
    });
    connect(ChkAffectsObjects, &QCheckBox::toggled, this, [this](bool checked) {
        light_.AffectsObjects = checked;
        Apply();
    });
}

// The scene is replaced first, because handlers run by the fill apply to scene_ and would
// otherwise change the lights of the previous one. With a null scene the controls show the last
// copy and Apply does nothing.
void LightForm::edit(std::shared_ptr<clsscene> scene) {
    scene_ = std::move(scene);
    if (scene_) light_ = scene_->GetLight();
    FillControls();
    show();
    raise();
}

void LightForm::FillControls() {
    // The fill writes the copy as it goes: keep the values it is filled from.
    const SceneLight from = light_;
    // A control already in the right place runs no handler, so its field keeps the exact value.
    // One that moves stores the value of its slider step and applies the copy at once, before the
    // remaining controls are filled.
    ShowOnSlider(*SliderRed, from.r, 1);
    ShowOnSlider(*SliderGreen, from.g, 1);
    ShowOnSlider(*SliderBlue, from.b, 1);
    ShowOnSlider(*SliderRange, from.Range, kFullRange);
    ShowOnSlider(*SliderInnerCone, from.ConeA, kFullCone);
    ShowOnSlider(*SliderOuterCone, from.ConeB, kFullCone);
    // A type that is neither point nor directional is shown as a spot, and if that turns the Spot
    // button on, its handler stores type 2 in the copy.
    if (from.LightType == kPoint)
        OptPoint->setChecked(true);
    else if (from.LightType == kDirectional)
        OptDirectional->setChecked(true);
    else
        OptSpot->setChecked(true);
    ChkAffectsBalls->setChecked(from.AffectsBalls);
    ChkAffectsObjects->setChecked(from.AffectsObjects);
}

// Without a scene a change stays in the copy alone.
void LightForm::Apply() {
    if (!scene_) return;
    // This runs inside Qt signal handlers, and an exception must not travel back through Qt's
    // signal code, so the call goes through TrapErrors.
    TrapErrors(QStringLiteral("LightForm"), [&] { window_.ApplyLight(*scene_, light_); });
}
