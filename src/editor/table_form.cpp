/*
 * Shows a form of numbered rows and a drawn key to their letters, and turns the typed texts into
 * one array of values. Construct fills the parameter table and makes the rows, and BtnMake_Click
 * reads the boxes back, checks and converts them and passes them to the window. Parameters, row
 * widgets and passed values share one index, so their order must stay the same throughout. The
 * diagram is independent of the typed values and draws fixed coordinates.
 */
#include "editor/table_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "protocol/leading_number.h"
#include "foundation/text_numbers.h"

namespace {

// Layout in pixels. Rows follow each other every kBoxHeight + kRowGap = 23.
constexpr int kLeft = 8;
constexpr int kTop = 8;
constexpr int kLetterWidth = 20;
constexpr int kBoxWidth = 70;
constexpr int kBoxHeight = 21;
constexpr int kRowGap = 2;  // between a row's text box and the next row
constexpr int kLimitsWidth = 80;
constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;

QString Limits(const TableParameter& p) {
    return ShortestText(p.minimum) + QStringLiteral("/") + ShortestText(p.maximum);
}

}  // namespace

// Makes only the picture and the button; the rows wait for Construct. Qt::Window gives the form a
// window of its own although parent owns it. The reference to window is kept, so window must
// outlive the form.
TableForm::TableForm(TableFormWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Window), window_(window) {
    setWindowTitle(QStringLiteral("Form1"));
    // 8 + 20 + 70 + 80 + 16 = 194, which leaves a gap between the limits column and the picture.
    const int pictureLeft = kLeft + kLetterWidth + kBoxWidth + kLimitsWidth + 16;
    Picture1 = new TableDiagram(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(pictureLeft, kTop);
    BtnMake = new QPushButton(QStringLiteral("Make"), this);
    BtnMake->setObjectName(QStringLiteral("BtnMake"));
    // Centred under the picture: 194 + (400 - 100) / 2 = 344 from the left, 8 + 300 + 16 = 324
    // from the top.
    BtnMake->setGeometry(pictureLeft + (kPictureWidth - 100) / 2, kTop + kPictureHeight + 16, 100, 28);
    connect(BtnMake, &QPushButton::clicked, this, &TableForm::BtnMake_Click);
    // Leaves room for all the rows before any exists: 194 + 400 + 8 = 602 wide and 8 + 19 * 23 + 8
    // = 453 high. A change of kTableParameters carries through to the height.
    setFixedSize(pictureLeft + kPictureWidth + kLeft,
                 kTop + kTableParameters * (kBoxHeight + kRowGap) + kTop);
}

TableParameter TableForm::MakeParam(const QString& letter, const QString& label, float minimum,
                                    float maximum, float Default, float scale) {
    // Filled by position, so the order must match the fields of TableParameter. Default stands
    // twice because value starts out equal to it.
    return TableParameter{letter, label, minimum, maximum, Default, Default, scale};
}

// Appends to the three vectors, so rows must be made in rising order of i for the vector index to
// equal the row number. The widgets are children of the form, which deletes them; the vectors only
// point to them.
void TableForm::MakeRow(int i) {
    auto* letter = new QLabel(this);
    auto* box = new QLineEdit(this);
    auto* limits = new QLabel(this);
    letter->setObjectName(QStringLiteral("Label"));
    box->setObjectName(QStringLiteral("tb"));
    limits->setObjectName(QStringLiteral("LblMinMax"));
    // Row 0 starts at 8 and row 18 at 8 + 18 * 23 = 422, so the last row ends at 443, inside the
    // form's 453.
    const int top = kTop + i * (kBoxHeight + kRowGap);
    letter->setGeometry(kLeft, top, kLetterWidth, kBoxHeight);
    box->setGeometry(kLeft + kLetterWidth, top, kBoxWidth, kBoxHeight);
    limits->setGeometry(kLeft + kLetterWidth + kBoxWidth + 6, top, kLimitsWidth, kBoxHeight);
    Label.push_back(letter);
    tb.push_back(box);
    LblMinMax.push_back(limits);
}

// Works only on a hidden form. When the form has been closed and is opened again, parameters and
// boxes go back to the defaults while the row widgets are used again.
void TableForm::Construct() {
    if (isVisible()) return;
    // The divisor from typed millimetres to metres: a bed length of 3660 is passed on as 3.66. The
    // two detail counts use 1 and pass unchanged.
    const float mm = 1000;
    // The order is the one MakeTable expects, X, Y, then A to Q; moving an entry would hand its
    // number to another measure.
    params_ = {
        MakeParam(QStringLiteral("X"), QStringLiteral("Bed Length"), 1000, 5000, 3660, mm),
        MakeParam(QStringLiteral("Y"), QStringLiteral("Bed Width"), 1000, 3000, 1870, mm),
        MakeParam(QStringLiteral("A"), QStringLiteral("Skirt underhang"), -100, 300, 0, mm),
        MakeParam(QStringLiteral("B"), QStringLiteral("Skirt Drop"), -10, 1000, 100, mm),
        MakeParam(QStringLiteral("C"), QStringLiteral("Outer Chamfer depth"), -30, 50, 10, mm),
        MakeParam(QStringLiteral("D"), QStringLiteral("Outer Chamfer width"), 0, 100, 10, mm),
        MakeParam(QStringLiteral("E"), QStringLiteral("Outer top suround width"), 10, 300, 80, mm),
        MakeParam(QStringLiteral("F"), QStringLiteral("Cushion width (thickness)"), 10, 200, 45, mm),
        MakeParam(QStringLiteral("G"), QStringLiteral("Cushion face depth"), 2, 150, 10, mm),
        MakeParam(QStringLiteral("H"), QStringLiteral("Cushion face height (from bed)"), 2, 140, 30, mm),
        MakeParam(QStringLiteral("I"), QStringLiteral("Cushion overhang "), -20, 50, 20, mm),
        MakeParam(QStringLiteral("J"), QStringLiteral("Pocket Diameter"), 20, 200, 105, mm),
        MakeParam(QStringLiteral("K"), QStringLiteral("Corner pocket inner slope width"), 5, 200, 70, mm),
        MakeParam(QStringLiteral("L"), QStringLiteral("Corner pocket nose width"), 5, 50, 20, mm),
        MakeParam(QStringLiteral("M"), QStringLiteral("Corner pocket nose depth"), 2, 30, 10, mm),
        MakeParam(QStringLiteral("N"), QStringLiteral("Middle pocket nose width"), 2, 30, 10, mm),
        MakeParam(QStringLiteral("O"), QStringLiteral("Middle pocket inner slope width"), 5, 200, 70, mm),
        MakeParam(QStringLiteral("P"), QStringLiteral("Side Cusion detail"), 1, 10, 5, 1),
        MakeParam(QStringLiteral("Q"), QStringLiteral("End Cusion detail"), 1, 6, 4, 1),
    };
    // Starting at tb.size() makes all nineteen rows on the first call and none on later ones.
    for (int i = static_cast<int>(tb.size()); i < kTableParameters; ++i) MakeRow(i);
    for (int i = 0; i < kTableParameters; ++i) {
        const TableParameter& p = params_[static_cast<size_t>(i)];
        Label[static_cast<size_t>(i)]->setText(p.letter);
        tb[static_cast<size_t>(i)]->setText(ShortestText(p.Default));
        tb[static_cast<size_t>(i)]->setToolTip(p.label);
        LblMinMax[static_cast<size_t>(i)]->setText(Limits(p));
        Label[static_cast<size_t>(i)]->show();
        tb[static_cast<size_t>(i)]->show();
        LblMinMax[static_cast<size_t>(i)]->show();
    }
    show();
    raise();
}

void TableForm::BtnMake_Click() {
    // The loop below indexes tb by parameter, so the rows must exist first.
    if (tb.size() < static_cast<size_t>(kTableParameters)) return;  // not built yet
    // Filled locally and passed on only when complete, so an early return hands nothing over.
    TableValues values{};
    for (size_t i = 0; i < params_.size(); ++i) {
        TableParameter& p = params_[i];
        // Read afresh from the text on every click, so the division further down does not build up
        // over several clicks. After an early return the parameters before the rejected one
        // already hold converted values, and the rejected one holds the typed number.
        p.value = static_cast<float>(LeadingNumber(tb[i]->text()));
        // The bracket stays open here; the message texts below close it, as in "Parameter X (Bed
        // Length) is too small".
        const QString named = QStringLiteral("Parameter ") + p.letter + QStringLiteral(" (") + p.label;
        // Written as a negation so that a NaN, for which every ordered comparison is false, is
        // rejected here as well.
        if (!(p.value >= p.minimum)) {
            window_.ShowMessage(named + QStringLiteral(") is too small ") + QStringLiteral("\r\n") +
                                QStringLiteral(" minimum value is ") + ShortestText(p.minimum));
            return;
        }
        if (p.value > p.maximum) {
            window_.ShowMessage(named + QStringLiteral(") is too big ") + QStringLiteral("\r\n") +
                                QStringLiteral(" maximum value is ") + ShortestText(p.maximum));
            return;
        }
        // Converted after both checks, because the limits and the messages are in the typed unit.
        p.value /= p.scale;
        values[i] = p.value;
    }
    window_.MakeTable(values);
}

// ------------------------------------------------------------------ picture

namespace {

// Positions are pixels of the picture, with y growing downwards. Equal end points mean that the
// letter has no measure line.
struct Measure {
    QPointF from, to;  // the measure line
    QPointF at;        // where its letter stands
    const char* letter;
};

// Section (left, bed level at y = 150) and plan (right) positions.
const Measure kMeasures[] = {
    {{20, 260}, {30, 260}, {25, 280}, "A"},     // skirt underhang
    {{12, 140}, {12, 250}, {8, 195}, "B"},      // skirt drop
    {{52, 125}, {52, 140}, {60, 146}, "C"},     // chamfer depth
    {{30, 116}, {45, 116}, {38, 106}, "D"},     // chamfer width
    {{45, 104}, {110, 104}, {78, 94}, "E"},     // top surround
    {{110, 116}, {150, 116}, {130, 106}, "F"},  // cushion width
    {{178, 133}, {178, 143}, {186, 128}, "G"},  // face depth
    {{160, 143}, {160, 150}, {152, 163}, "H"},  // face height from the bed
    {{172, 180}, {190, 180}, {181, 192}, "I"},  // cushion overhang
    {{218, 60}, {262, 60}, {240, 30}, "J"},     // pocket diameter
    {{262, 82}, {285, 105}, {296, 112}, "K"},   // corner pocket slope
    {{262, 72}, {285, 72}, {292, 64}, "L"},     // corner nose width
    {{292, 82}, {292, 95}, {304, 82}, "M"},     // corner nose depth
    {{275, 205}, {275, 222}, {290, 214}, "N"},  // middle nose width
    {{262, 222}, {285, 200}, {298, 190}, "O"},  // middle pocket slope
    {{}, {}, {288, 150}, "P"},                  // along the side cushion
    {{}, {}, {340, 108}, "Q"},                  // along the end cushion
};

}  // namespace

// The size is fixed because the drawing uses absolute positions and does not scale.
TableDiagram::TableDiagram(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPictureWidth, kPictureHeight);
}

// Paints everything anew from constants: the section, the plan, then measures and letters last so
// that they lie on top. Pen and brush carry over from one step to the next, so the order of the
// set calls matters.
void TableDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QFont font = p.font();
    font.setPointSize(9);
    font.setBold(true);
    p.setFont(font);
    const QPen outline(Qt::black, 1.5);
    const QPen measure(QColor(0, 0, 160), 1, Qt::DashLine);
    // Centres the text in a 16 x 16 box around (x, y): A at (25, 280) fills 17 to 33 across and
    // 272 to 288 down. It sets its own pen, as the dim call before it leaves the dashed one.
    auto letter = [&](double x, double y, const char* text) {
        p.setPen(QColor(180, 0, 0));
        p.drawText(QRectF(x - 8, y - 8, 16, 16), Qt::AlignCenter, QString::fromLatin1(text));
    };
    auto dim = [&](QPointF a, QPointF b) {
        p.setPen(measure);
        p.drawLine(a, b);
    };

    // Section through the table's edge: bed on the right, skirt on the left.
    p.setPen(Qt::black);
    p.drawText(QRectF(10, 4, 180, 16), Qt::AlignLeft, QStringLiteral("Section"));
    // Points given relative to this move with it, but the measures in kMeasures are plain numbers
    // and have to be changed by hand.
    const double bed = 150;  // bed level
    QPolygonF rail;
    rail << QPointF(20, 250)    // foot of the skirt
         << QPointF(30, 250) << QPointF(30, 140)  // skirt face up to the chamfer
         << QPointF(45, 125)                    // outer chamfer
         << QPointF(110, 125)                   // top surround
         << QPointF(110, bed + 20) << QPointF(190, bed + 20) << QPointF(190, bed);
    p.setPen(outline);
    // An open line: the bed's edge is not joined back to the foot of the skirt.
    p.drawPolyline(rail);
    p.drawLine(QPointF(20, 250), QPointF(20, 270));  // underside reference
    p.drawLine(QPointF(190, bed), QPointF(195, bed));
    // Cushion (green) on the rail, its nose over the bed.
    QPolygonF cushion;
    // The face at x = 172 runs from y = 133 to 143, the height of measure G, and ends 7 pixels
    // above the bed level of 150, which is measure H.
    cushion << QPointF(110, 125) << QPointF(150, 125) << QPointF(172, 133) << QPointF(172, 143)
            << QPointF(150, bed - 2) << QPointF(110, bed + 20);
    p.setBrush(QColor(40, 150, 60));
    p.drawPolygon(cushion);
    // Without this the green brush would also fill the pocket circles and the cushion paths of the
    // plan.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 110, 40), 3));
    p.drawLine(QPointF(190, bed), QPointF(195, bed));
    p.setPen(Qt::black);
    p.drawText(QRectF(150, bed + 4, 45, 14), Qt::AlignCenter, QStringLiteral("bed"));

    // Plan of a corner pocket and the middle pocket.
    p.setPen(Qt::black);
    p.drawText(QRectF(215, 4, 180, 16), Qt::AlignLeft, QStringLiteral("Plan"));
    p.setPen(outline);
    const QPointF corner(240, 60);
    // Around x = 240 the corner circle reaches from 218 to 262, exactly the ends of measure J.
    const double radius = 22;
    p.drawEllipse(corner, radius, radius);
    const QPointF middle(240, 240);
    p.drawEllipse(middle, radius, radius);
    // Cushion lines: the end cushion along the top, the side cushion down the left.
    p.setPen(QPen(QColor(40, 110, 40), 2));
    QPainterPath endCushion;
    // Both cushion lines start at this point beside the corner pocket. In quadTo the first point
    // only bends the curve and the second is where it ends.
    endCushion.moveTo(QPointF(262, 82));
    endCushion.quadTo(QPointF(270, 95), QPointF(285, 95));
    endCushion.lineTo(QPointF(390, 95));
    p.drawPath(endCushion);
    QPainterPath sideCushion;
    sideCushion.moveTo(QPointF(262, 82));
    sideCushion.quadTo(QPointF(275, 90), QPointF(275, 105));
    sideCushion.lineTo(QPointF(275, 205));
    // Curves back towards the middle pocket and ends at (262, 222), where measure O begins.
    sideCushion.quadTo(QPointF(275, 218), QPointF(262, 222));
    p.drawPath(sideCushion);

    // Each letter beside the measure it names (no measure line for P and Q,
    // which count steps along the cushions).
    for (const Measure& m : kMeasures) {
        if (m.from != m.to) dim(m.from, m.to);
        letter(m.at.x(), m.at.y(), m.letter);
    }
}
