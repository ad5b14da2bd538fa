#pragma once
// The light editor "Light properties". It works on a copy of the highlit
// light: every change of a control goes into the copy, and the whole copy
// (type, colour, range, cones and both flags) is then given to every
// selected light of the scene and the lights are sent to the device again.
// Several lights are edited together by selecting them first.
//
// Filling the controls runs the handler of each control whose value changes,
// so opening the window already gives the selected lights the highlit
// light's settings, rounded to the slider steps.
#include <QWidget>
#include <memory>

#include "scene/scene_record.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSlider;
class clsscene;

// What the window asks of the main window.
class LightFormWindow {
public:
    virtual ~LightFormWindow() = default;
    // The look of light into every selected light of scene, then every light
    // of the scene to the device.
    virtual void ApplyLight(clsscene& scene, const SceneLight& light) = 0;
};

class LightForm : public QWidget {
    Q_OBJECT
public:
    explicit LightForm(LightFormWindow& window, QWidget* parent = nullptr);

    // Takes a copy of the scene's highlit light, fills the controls and shows
    // the window without blocking.
    void edit(std::shared_ptr<clsscene> scene);

    const SceneLight& Copy() const { return light_; }

    QGroupBox* LightType;
    QRadioButton* OptDirectional;
    QRadioButton* OptPoint;
    QRadioButton* OptSpot;
    QCheckBox* ChkAffectsBalls;
    QCheckBox* ChkAffectsObjects;
    QSlider* SliderRed;
    QSlider* SliderGreen;
    QSlider* SliderBlue;
    QSlider* SliderRange;
    QSlider* SliderInnerCone;
    QSlider* SliderOuterCone;

private:
    void FillControls();
    // The copy to every selected light.
    void Apply();

    LightFormWindow& window_;
    std::shared_ptr<clsscene> scene_;
    SceneLight light_;
};
