/*
 * Shows a scene's objects as editable rows and writes the edits back by object number.
 * ObjectForm::fill keeps the scene and gives each object an objedit row; a change of a row's
 * Visible box then travels as the Change signal to StoreRow, which reads the whole row and passes
 * it to the scene. The two buttons reach the scene by the same way. The rows are children of one
 * container widget, and scrolling moves that container rather than the rows.
 */
#include "editor/object_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "foundation/error_trap.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

constexpr int32_t kOddRowColour = 8421631;    // RGB(255, 128, 128)
constexpr int32_t kEvenRowColour = 16777215;  // white
// The scroll range is fixed whatever the number of rows; a position is read as a fraction of it.
constexpr int kPositions = 32767;
constexpr int kRowWidth = 360;
constexpr int kButtonsLeft = kRowWidth + 30;

// Unpacks a colour whose red is in the low byte: 8421631 is 0x8080FF, which gives red 255, green
// 128 and blue 128.
QColor FormColourValue(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

objedit::objedit(int16_t index, QWidget* parent) : QWidget(parent), index_(index) {
    // A child widget does not paint its own background by default, so without this the row colours
    // set in fill would not show.
    setAutoFillBackground(true);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    ChkImposter = new QCheckBox(QStringLiteral("Imposter"), this);
    ChkImposter->setObjectName(QStringLiteral("ChkImposter"));
    ChkVisible = new QCheckBox(QStringLiteral("Visible"), this);
    ChkVisible->setObjectName(QStringLiteral("ChkVisible"));
    ChkCollide = new QCheckBox(QStringLiteral("Collide"), this);
    ChkCollide->setObjectName(QStringLiteral("ChkCollide"));
    txtName->setGeometry(4, 2, 140, ObjectForm::kRowHeight - 4);
    ChkImposter->setGeometry(150, 2, 75, ObjectForm::kRowHeight - 4);
    ChkVisible->setGeometry(228, 2, 62, ObjectForm::kRowHeight - 4);
    ChkCollide->setGeometry(292, 2, 66, ObjectForm::kRowHeight - 4);
    resize(kRowWidth, ObjectForm::kRowHeight);
    // Only this box reports its changes. Edits to the name and the other two boxes wait until the
    // row is next stored, by Save or by a change of visibility.
    connect(ChkVisible, &QCheckBox::toggled, this, [this] { emit Change(index_); });
}

void objedit::fill(const QString& name, bool imposter, bool visible, bool Collide, int32_t bgcol) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormColourValue(bgcol));
    setPalette(pal);
    txtName->setText(name);
    ChkImposter->setChecked(imposter);
    ChkCollide->setChecked(Collide);
    // This can emit Change at once, and StoreRow then reads all four fields back. Set any earlier,
    // it would store the row's previous name or flags in the new object.
    ChkVisible->setChecked(visible);
}

void objedit::GetValues(QString& name, bool& imposter, bool& visible, bool& Collide) const {
    name = txtName->text();
    imposter = ChkImposter->isChecked();
    visible = ChkVisible->isChecked();
    Collide = ChkCollide->isChecked();
}

void objedit::ToggleVisibility() { ChkVisible->setChecked(!ChkVisible->isChecked()); }

ObjectForm::ObjectForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Objects"));
    container = new QWidget(this);
    container->setObjectName(QStringLiteral("container"));
    container->setGeometry(0, kContainerTop, kRowWidth + 8, 0);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, kPositions);
    BtnAll = new QPushButton(QStringLiteral("Toggle Vis"), this);
    BtnAll->setObjectName(QStringLiteral("BtnAll"));
    BtnSave = new QPushButton(QStringLiteral("Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    resize(kButtonsLeft + 110, 400);
    BtnAll->setGeometry(kButtonsLeft, 10, 100, 28);
    BtnSave->setGeometry(kButtonsLeft, 46, 100, 28);
    connect(BtnAll, &QPushButton::clicked, this, &ObjectForm::BtnAll_Click);
    connect(BtnSave, &QPushButton::clicked, this, &ObjectForm::BtnSave_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &ObjectForm::VScroll1_Change);
}

void ObjectForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    VScroll1->setGeometry(kRowWidth + 8, 0, 18, height());
}

void ObjectForm::fill(std::shared_ptr<clsscene> scn) {
    // The scene is replaced before any row is filled, because filling a row can call StoreRow,
    // which writes to scn_.
    scn_ = std::move(scn);
    const SceneRecord data = scn_ ? scn_->GetSceneData() : SceneRecord{};
    const int16_t n = data.ObjectCount;
    for (int16_t i = 1; i <= n; ++i) {
        if (static_cast<int>(rows.size()) < i) {
            auto* row = new objedit(i, container);
            row->setObjectName(QStringLiteral("objedit"));
            connect(row, &objedit::Change, this, &ObjectForm::StoreRow);
            // The row joins the list before it is filled, since StoreRow ignores a number beyond
            // the list's size.
            rows.push_back(row);
        }
        objedit* row = rows[static_cast<size_t>(i - 1)];
        row->move(4, i * kRowHeight);
        const SceneObject& o = At(data.Objects, i);
        row->fill(o.name, o.imposter, o.visible, o.Collide, i % 2 == 1 ? kOddRowColour : kEvenRowColour);
        row->show();
    }
    while (static_cast<int>(rows.size()) > n) {
        // Deleting a row also takes it out of the container, its Qt parent, so only the list entry
        // is left to drop.
        delete rows.back();
        rows.pop_back();
    }
    container->move(container->x(), kContainerTop);
    BtnAll->move(BtnAll->x(), 10);
    // Row i starts at i * kRowHeight, which leaves one row height free above the first. Three rows
    // start at 26, 52 and 78 and end at 104, which is 4 * 26.
    container->resize(container->width(), n > 0 ? (n + 1) * kRowHeight : 0);
    // One arrow click moves by one object's share of the range: 10 objects give a step of 3277.
    // The test for n keeps the division from a zero count.
    if (n > 0) VScroll1->setSingleStep(static_cast<int>(std::nearbyint(double(kPositions) / n)));
}

void ObjectForm::VScroll1_Change(int position) {
    const int lastTop = rows.empty() ? 0 : rows.back()->y();
    // At the far end of the bar the last row's top lies kContainerTop above the window's bottom
    // edge. With 20 rows and a height of 400, the last row is at 520, the extent is 170, and the
    // container at -170 shows that row at 350.
    const double extent = lastTop + kContainerTop - height();
    container->move(container->x(), static_cast<int>(std::lround(-(double(position) / kPositions) * extent)));
}

void ObjectForm::StoreRow(int16_t i) {
    if (!scn_ || i < 1 || i > static_cast<int>(rows.size())) return;
    QString name;
    bool imposter = false, visible = false, Collide = false;
    // All four values are read, so a click on Visible also stores a name that was typed but not
    // yet saved.
    rows[static_cast<size_t>(i - 1)]->GetValues(name, imposter, visible, Collide);
    TrapErrors(QStringLiteral("ObjectForm"), [&] { scn_->SetObjectInfo(i, name, imposter, visible, Collide); });
}

void ObjectForm::BtnAll_Click() {
    // Each flip emits that row's Change, so every row is stored as it is toggled, without Save.
    for (objedit* row : rows) row->ToggleVisibility();
}

void ObjectForm::BtnSave_Click() {
    for (int16_t i = 1; i <= static_cast<int>(rows.size()); ++i) StoreRow(i);
    close();
}
