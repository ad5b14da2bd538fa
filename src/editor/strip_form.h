#pragma once
// The material editor "Strip Properties". It chooses the material of the
// selected strips from the material library (the entry selected in its list
// is given to every selected strip) and changes a library material in place:
// every change of a control is written at once into the selected material,
// which the drawing reads each time it sets a material. Nothing here writes
// materials.dat: "Save in Scene" keeps the material in the scene, "Save Set"
// in the table's set file too.
//
// The selected material is the library entry whose number is the list's
// selected position + 1; with nothing selected it is entry 0, the spare entry
// no strip uses. Filling the controls runs the handler of each control whose
// value changes, so showing a material rounds it to the slider steps and
// lower-cases a texture found in the list.
#include <QWidget>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class clsscene;
struct Material;

// What the window asks of the main window.
class StripFormWindow {
public:
    virtual ~StripFormWindow() = default;
    // Library entry mi kept in the scene.
    virtual void SavematerialInScene(int16_t mi) = 0;
    // The table's set file written with the scene's materials and overrides.
    virtual void SaveSet() = 0;
    // Every strip of material mi in no object or a visible one selected.
    virtual void SelectSkinsByMaterial(int16_t mi) = 0;
    // The picture put in the texture pool before it is drawn.
    virtual void PoolTexture(const QString& name, int16_t width, int16_t height, int16_t levels) = 0;
    // A prompt box; empty when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& Default) = 0;
};

class StripForm : public QWidget {
    Q_OBJECT
public:
    explicit StripForm(StripFormWindow& window, QWidget* parent = nullptr);

    // Opens the window for strip si of scene (0: no strip): the list filled
    // from the library, the strip's material selected (which gives it to
    // every selected strip) and shown; then shown without blocking.
    void edit(std::shared_ptr<clsscene> scene, int16_t si);
    // Shows library material mi in the controls; nothing when mi is beyond
    // the list.
    void editmaterial(int16_t mi);
    // The list's position + 1, or 0 with no entry selected.
    int16_t SelectedMaterial() const;

    void BtnAdd_Click();
    void BtnSceneSave_Click();
    void BtnSaveSet_Click();
    void BtnSelectSkinsByMaterial_Click();

    QListWidget* MaterialList;
    QPushButton* BtnSelectSkinsByMaterial;
    QPushButton* BtnAdd;
    QLineEdit* TxtName;
    QComboBox* cmbtextures;
    QSlider* SliderAmbient;
    QSlider* SliderSpecular;
    QSlider* SliderAlpha;
    QCheckBox* ChkLight;
    QCheckBox* Chk2dInvisible;
    QLineEdit* txtbounce;
    QComboBox* CmbSound;
    QLineEdit* TxtFriction;
    QLineEdit* txtdrag;
    QSlider* SliderRed;
    QSlider* SliderGreen;
    QSlider* SliderBlue;
    QPushButton* BtnSceneSave;
    QPushButton* BtnSaveSet;

    // The most pictures the texture list holds.
    static constexpr int kMostTextures = 200;

private:
    void FillControls(int16_t mi);
    void FillTextures(const QString& texture);
    void FillSounds(int16_t sound);
    void MaterialList_Click(int row);
    // A click on the entry already selected chooses it again (for strips
    // selected since): the press is seen before the list handles it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs write on the selected material, when the library holds it.
    template <class Write>
    void Change(Write&& write);

    StripFormWindow& window_;
    std::shared_ptr<clsscene> scene_;
    int16_t si_ = 0;
    int rowChanges_ = 0;       // selection changes of the list so far
    int rowChangesAtPress_ = 0;  // as they stood when the mouse was pressed on it
};
