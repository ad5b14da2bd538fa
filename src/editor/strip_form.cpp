/*
 * Builds the material window and ties its controls directly to the entries of the shared material
 * library. Choosing a row gives that material to the scene's selected skins and then fills the
 * controls from the entry; an edit to a control travels back through Change, which writes to the
 * entry of the current row. Filling mostly leaves the handlers live, so the row has to be current
 * before the controls are filled, or the values would land in another entry. The lists are rebuilt
 * with their signals blocked, and the wanted row or item is selected afterwards with signals on.
 */
#include "editor/strip_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "editor/slider_steps.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "protocol/leading_number.h"
#include "foundation/sound_engine.h"
#include "foundation/text_numbers.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"

namespace {

// The specular value at the top end of its slider: position 32767 stores 300 and position 16384
// about 150. The handler and FillControls have to use the same scale, or showing a material would
// change it.
constexpr double kFullSpecular = 300;

QLineEdit* NewBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// The number at the start of a text as a 16-bit whole number: a half goes
// to the even neighbour; beyond the 16-bit range it stops at the nearer end.
int16_t WholeNumber(const QString& text) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(LeadingNumber(text));
    // A NaN would pass both range tests below, and casting it or an out-of-range number to an
    // integer is undefined, so all three cases are settled before the cast. For example, 40000
    // gives 32767.
    if (std::isnan(v)) return 0;
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

// The pictures of the program folder's pics folder matching pattern, in the
// folder's name order, as "pics\" + the lower-case name.
QStringList Pictures(const QString& pattern) {
    const QDir pics(platform::FindFile(Shared().ProgramFolder + QStringLiteral("pics")));
    QStringList entries;
    // The lower-casing matters to FillTextures, which looks for a lower-cased texture name with a
    // case-sensitive match.
    for (const QString& name : pics.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        entries.push_back(QStringLiteral("pics\\") + name.toLower());
    return entries;
}

}  // namespace

// Creates the controls first and connects them last, so setting ranges and limits runs no handler.
// The widgets belong to this form through Qt's parent links. The window is held by reference and
// has to outlive the form.
StripForm::StripForm(StripFormWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Window), window_(window) {
    setWindowTitle(QStringLiteral("Strip Properties"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Choose a material for the selected strips"), this));
    auto* choose = new QHBoxLayout;
    MaterialList = new QListWidget(this);
    MaterialList->setObjectName(QStringLiteral("MaterialList"));
    MaterialList->setMinimumHeight(120);
    choose->addWidget(MaterialList, 1);
    auto* listButtons = new QVBoxLayout;
    BtnSelectSkinsByMaterial = new QPushButton(QStringLiteral("Select Strips"), this);
    BtnSelectSkinsByMaterial->setObjectName(QStringLiteral("BtnSelectSkinsByMaterial"));
    BtnSelectSkinsByMaterial->setToolTip(
        QStringLiteral("Selects ALL the visible strips in the scene  that are made of this material (use"));
    BtnAdd = new QPushButton(QStringLiteral("Add/Copy"), this);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    listButtons->addWidget(BtnSelectSkinsByMaterial);
    listButtons->addWidget(BtnAdd);
    listButtons->addStretch();
    choose->addLayout(listButtons);
    layout->addLayout(choose);

    layout->addWidget(
        new QLabel(QStringLiteral("Alter this material... (will change ALL strips made of this material)"), this));
    auto* form = new QFormLayout;
    TxtName = NewBox(this, QStringLiteral("TxtName"));
    form->addRow(QStringLiteral("Name"), TxtName);
    cmbtextures = new QComboBox(this);
    cmbtextures->setObjectName(QStringLiteral("cmbtextures"));
    // The box is editable so that it can show a texture name that is not among its items, as
    // FillControls does with setEditText. The read-only line edit keeps the user from typing one.
    cmbtextures->setEditable(true);
    cmbtextures->setInsertPolicy(QComboBox::NoInsert);
    cmbtextures->lineEdit()->setReadOnly(true);
    cmbtextures->setMaxVisibleItems(20);
    form->addRow(QStringLiteral("Texture"), cmbtextures);
    SliderAmbient = NewSlider(this, QStringLiteral("SliderAmbient"));
    form->addRow(QStringLiteral("Brightness"), SliderAmbient);
    SliderSpecular = NewSlider(this, QStringLiteral("SliderSpecular"));
    form->addRow(QStringLiteral("Specular Sharpness"), SliderSpecular);
    SliderAlpha = NewSlider(this, QStringLiteral("SliderAlpha"));
    form->addRow(QStringLiteral("Transparency"), SliderAlpha);
    ChkLight = new QCheckBox(QStringLiteral("Light this material"), this);
    ChkLight->setObjectName(QStringLiteral("ChkLight"));
    Chk2dInvisible = new QCheckBox(QStringLiteral("Invisible in 2d"), this);
    Chk2dInvisible->setObjectName(QStringLiteral("Chk2dInvisible"));
    form->addRow(ChkLight);
    form->addRow(Chk2dInvisible);
    txtbounce = NewBox(this, QStringLiteral("txtbounce"));
    form->addRow(QStringLiteral("Bounce"), txtbounce);
    CmbSound = new QComboBox(this);
    CmbSound->setObjectName(QStringLiteral("CmbSound"));
    form->addRow(QStringLiteral("Bounce sound"), CmbSound);
    TxtFriction = NewBox(this, QStringLiteral("TxtFriction"));
    form->addRow(QStringLiteral("Friction"), TxtFriction);
    txtdrag = NewBox(this, QStringLiteral("txtdrag"));
    form->addRow(QStringLiteral("Drag"), txtdrag);
    SliderRed = NewSlider(this, QStringLiteral("SliderRed"));
    form->addRow(QStringLiteral("Red"), SliderRed);
    SliderGreen = NewSlider(this, QStringLiteral("SliderGreen"));
    form->addRow(QStringLiteral("Green"), SliderGreen);
    SliderBlue = NewSlider(this, QStringLiteral("SliderBlue"));
    form->addRow(QStringLiteral("Blue"), SliderBlue);
    layout->addLayout(form);

    auto* saving = new QHBoxLayout;
    BtnSceneSave = new QPushButton(QStringLiteral("Save in Scene"), this);
    BtnSceneSave->setObjectName(QStringLiteral("BtnSceneSave"));
    BtnSaveSet = new QPushButton(QStringLiteral("Save Set"), this);
    BtnSaveSet->setObjectName(QStringLiteral("BtnSaveSet"));
    saving->addWidget(BtnSceneSave);
    saving->addWidget(BtnSaveSet);
    layout->addLayout(saving);

    // Runs for a change of row by mouse, by keyboard or by setCurrentRow. The count lets the click
    // handler below tell whether this click has already been dealt with.
    connect(MaterialList, &QListWidget::currentRowChanged, this, [this](int row) {
        ++rowChanges_;
        MaterialList_Click(row);
    });
    // Mouse presses on a list arrive at its viewport, not at the list widget itself, so the filter
    // has to sit there.
    MaterialList->viewport()->installEventFilter(this);
    connect(MaterialList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // If the count is 4 at the press and the press moves to another row, it is 5 by the time
        // of the click and the row handler has already run. On the row already current it is still
        // 4, so the choice is made here.
        if (rowChanges_ == rowChangesAtPress_) MaterialList_Click(MaterialList->row(item));
    });
    connect(BtnAdd, &QPushButton::clicked, this, &StripForm::BtnAdd_Click);
    connect(BtnSceneSave, &QPushButton::clicked, this, &StripForm::BtnSceneSave_Click);
    connect(BtnSaveSet, &QPushButton::clicked, this, &StripForm::BtnSaveSet_Click);
    connect(BtnSelectSkinsByMaterial, &QPushButton::clicked, this, &StripForm::BtnSelectSkinsByMaterial_Click);

    connect(TxtName, &QLineEdit::textChanged, this,
            [this](const QString& t) { Change([&](Material& m) { m.name = t; }); });
    // textChanged also fires for setText, so these handlers run while FillControls fills the boxes
    // as well as on each keystroke.
    connect(txtbounce, &QLineEdit::textChanged, this, [this](const QString& t) {
        Change([&](Material& m) { m.bounce = static_cast<float>(LeadingNumber(t)); });
    });
    connect(TxtFriction, &QLineEdit::textChanged, this, [this](const QString& t) {
        Change([&](Material& m) { m.friction = static_cast<float>(LeadingNumber(t)); });
    });
    connect(txtdrag, &QLineEdit::textChanged, this,
            [this](const QString& t) { Change([&](Material& m) { m.drag = WholeNumber(t); }); });
    // The connection keeps its own copy of write, since it is called long after this helper has
    // returned.
    auto onSlider = [this](QSlider* s, auto write) {
        connect(s, &QSlider::valueChanged, this,
                [this, write](int p) { Change([&](Material& m) { write(m, p); }); });
    };
    onSlider(SliderAmbient, [](Material& m, int p) { m.ambient = SliderValue(p, 1); });
    onSlider(SliderSpecular, [](Material& m, int p) { m.specular = SliderValue(p, kFullSpecular); });
    // The slider shows transparency while the entry holds alpha, so the scale is reversed:
    // position 0 stores alpha 1 and position 32767 stores 0. FillControls applies the same
    // reversal.
    onSlider(SliderAlpha, [](Material& m, int p) { m.alpha = 1 - SliderValue(p, 1); });
    onSlider(SliderRed, [](Material& m, int p) { m.red = SliderValue(p, 1); });
    onSlider(SliderGreen, [](Material& m, int p) { m.green = SliderValue(p, 1); });
    onSlider(SliderBlue, [](Material& m, int p) { m.blue = SliderValue(p, 1); });
    connect(ChkLight, &QCheckBox::toggled, this, [this](bool c) { Change([&](Material& m) { m.lit = c; }); });
    connect(Chk2dInvisible, &QCheckBox::toggled, this,
            [this](bool c) { Change([&](Material& m) { m.invisible2d = c; }); });
    connect(CmbSound, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that no item is chosen, and the stored sound is then left alone.
        // Sounds are numbered from 1, so item 0 stores 1.
        if (index < 0) return;
        Change([&](Material& m) { m.sound = static_cast<int16_t>(index + 1); });
    });
    connect(cmbtextures, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        // The text is read by index, not from the edit line, which may show a name outside the
        // list.
        const QString texture = cmbtextures->itemText(index);
        Change([&](Material& m) { m.texture = texture; });
        // The entry is written before the picture is pooled, so an error raised by the pooling
        // leaves the new texture name in place.
        TrapErrors(QStringLiteral("cmbtextures"), [&] { window_.PoolTexture(texture.toLower(), 0, 0, 1); });
    });
}

template <class Write>
void StripForm::Change(Write&& write) {
    MaterialLibrary& library = Materials();
    const int16_t mi = SelectedMaterial();
    // Both limits are tested because the count and the vector's size are separate values, and the
    // index has to be within both. Entry 0 passes when the vector holds it, so edits made with no
    // row selected go there.
    if (mi > library.count || static_cast<size_t>(mi) >= library.entries.size()) return;
    write(library.entries[static_cast<size_t>(mi)]);
}

// Only notes the count; the base class returns false, so the press goes on to the list, which may
// then change the row.
bool StripForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaterialList->viewport() && event->type() == QEvent::MouseButtonPress)
        rowChangesAtPress_ = rowChanges_;
    return QWidget::eventFilter(watched, event);
}

int16_t StripForm::SelectedMaterial() const {
    const int row = MaterialList->currentRow();
    return row >= 0 ? static_cast<int16_t>(row + 1) : int16_t{0};
}

void StripForm::edit(std::shared_ptr<clsscene> scene, int16_t si) {
    scene_ = std::move(scene);
    si_ = si;
    {
        // Clearing and refilling must not count as a choice of row, which would give a material to
        // the selected strips.
        const QSignalBlocker quiet(MaterialList);
        MaterialList->clear();
        const MaterialLibrary& library = Materials();
        // Entry 0 is left out, so row 0 shows entry 1 and row r shows entry r + 1, the relation
        // SelectedMaterial relies on. The loop stops at the count or at the end of the vector,
        // whichever comes first.
        for (int32_t i = 1; i <= library.count && static_cast<size_t>(i) < library.entries.size(); ++i)
            MaterialList->addItem(library.entries[static_cast<size_t>(i)].name);
        MaterialList->setCurrentRow(-1);
    }
    // Stays 0 when there is no scene or the lookup raises an error.
    int16_t mi = 0;
    if (scene_) TrapErrors(QStringLiteral("StripForm.edit"), [&] { mi = scene_->GetSkinMaterial(si_); });
    // The row was just set to -1, so selecting one is a change and runs MaterialList_Click even
    // for the material shown last time. Material 3 selects row 2, and the handler turns that back
    // into 3.
    if (si_ != 0 && mi >= 1 && mi <= MaterialList->count()) MaterialList->setCurrentRow(mi - 1);
    // When a row was selected above, its handler has already filled the controls. This call also
    // covers the case without one: with mi 0 it shows entry 0.
    editmaterial(mi);
    show();
    raise();
}

void StripForm::MaterialList_Click(int row) {
    // A row of -1 means the list has no current row; the strips keep their material.
    if (row < 0) return;
    const auto mi = static_cast<int16_t>(row + 1);
    if (scene_) scene_->SetSkinMaterial(mi);
    editmaterial(mi);
}

void StripForm::editmaterial(int16_t mi) {
    // The upper limit is the number of rows in the list, and 0 is let through for the spare entry.
    // The size test that follows is needed because FillControls indexes the vector without
    // checking.
    if (mi < 0 || mi > MaterialList->count()) return;
    if (static_cast<size_t>(mi) >= Materials().entries.size()) return;
    FillControls(mi);
}

void StripForm::FillControls(int16_t mi) {
    // The handlers may write the entry shown while it is filled: fill from a copy.
    const Material m = Materials().entries[static_cast<size_t>(mi)];
    txtbounce->setText(ShortestText(m.bounce));
    TxtFriction->setText(ShortestText(m.friction));
    txtdrag->setText(QString::number(m.drag));
    Chk2dInvisible->setChecked(m.invisible2d);
    TxtName->setText(m.name);
    ChkLight->setChecked(m.lit);
    ShowOnSlider(*SliderRed, m.red, 1);
    ShowOnSlider(*SliderGreen, m.green, 1);
    ShowOnSlider(*SliderBlue, m.blue, 1);
    // An alpha of 0.25 shows as 0.75, position 24575.
    ShowOnSlider(*SliderAlpha, 1 - double(m.alpha), 1);
    ShowOnSlider(*SliderAmbient, m.ambient, 1);
    ShowOnSlider(*SliderSpecular, m.specular, kFullSpecular);
    Chk2dInvisible->setChecked(m.invisible2d);
    FillTextures(m.texture);
    // The texture box shows the material's texture as the list's handler left it.
    if (static_cast<size_t>(mi) < Materials().entries.size())
        cmbtextures->setEditText(Materials().entries[static_cast<size_t>(mi)].texture);
    FillSounds(m.sound);
}

void StripForm::FillTextures(const QString& texture) {
    {
        // Adding items to an empty combo box makes the first one current. With signals on, that
        // would write the first picture into the material.
        const QSignalBlocker quiet(cmbtextures);
        cmbtextures->clear();
        // PNG files come before JPG files, so the limit drops JPG files first: 150 and 80 leave
        // all 150 PNG files and 50 JPG files.
        QStringList entries = Pictures(QStringLiteral("*.png")) + Pictures(QStringLiteral("*.jpg"));
        if (entries.size() > kMostTextures) entries.resize(kMostTextures);
        cmbtextures->addItems(entries);
        cmbtextures->setCurrentIndex(-1);
    }
    const int chosen = cmbtextures->findText(texture.toLower(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // The index is -1 here, so a match is a change: its handler stores the lower-case name and
    // pools the picture. Without a match the entry keeps its texture.
    if (chosen >= 0) cmbtextures->setCurrentIndex(chosen);
}

void StripForm::FillSounds(int16_t sound) {
    {
        // Blocked for the same reason as in FillTextures: the first sound added would become
        // current and be stored.
        const QSignalBlocker quiet(CmbSound);
        CmbSound->clear();
        const SoundState& sounds = Sound();
        for (int32_t i = 1; i <= sounds.SoundCount(); ++i)
            CmbSound->addItem(sounds.sounds[static_cast<size_t>(i)].file);
        CmbSound->setCurrentIndex(-1);
    }
    // Sound 3 selects item 2, whose handler stores 3 again. A number outside the list leaves the
    // box without a choice and the entry unchanged.
    if (sound >= 1 && sound <= CmbSound->count()) CmbSound->setCurrentIndex(sound - 1);
}

void StripForm::BtnAdd_Click() {
    const int16_t mi = SelectedMaterial();
    MaterialLibrary& library = Materials();
    // With no row selected, mi is 0 and the spare entry serves as the source, provided the vector
    // holds it.
    if (static_cast<size_t>(mi) >= library.entries.size()) return;
    const QString name = window_.InputBox(QStringLiteral("New Name"),
                                          QStringLiteral("Copy a material (for modification)"),
                                          library.entries[static_cast<size_t>(mi)].name);
    // An empty answer (Cancel among them) adds nothing.
    if (name.isEmpty()) return;
    // Copied by value before the resize below, which may move the entries and would leave a
    // reference dangling.
    Material copy = library.entries[static_cast<size_t>(mi)];
    copy.name = name;
    library.count += 1;
    // Entry 0 takes a place too, so a count that goes from 5 to 6 needs 7 entries.
    if (library.entries.size() < static_cast<size_t>(library.count) + 1)
        library.entries.resize(static_cast<size_t>(library.count) + 1);
    library.entries[static_cast<size_t>(library.count)] = copy;
    MaterialList->addItem(name);
    // Selecting the new row runs MaterialList_Click, which gives the copy to the selected strips
    // and shows it. The entry therefore has to be stored in the library first.
    MaterialList->setCurrentRow(MaterialList->count() - 1);
}

void StripForm::BtnSceneSave_Click() {
    TrapErrors(QStringLiteral("BtnSceneSave_Click"), [&] { window_.SavematerialInScene(SelectedMaterial()); });
}

void StripForm::BtnSaveSet_Click() {
    // Both steps share one trap, so an error in the first skips the second. The material goes into
    // the scene first because the set is written from the scene's materials.
    TrapErrors(QStringLiteral("BtnSaveSet_Click"), [&] {
        window_.SavematerialInScene(SelectedMaterial());
        window_.SaveSet();
    });
}

void StripForm::BtnSelectSkinsByMaterial_Click() {
    TrapErrors(QStringLiteral("BtnSelectSkinsByMaterial_Click"),
               [&] { window_.SelectSkinsByMaterial(SelectedMaterial()); });
    close();
}
