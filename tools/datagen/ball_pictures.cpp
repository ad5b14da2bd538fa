// Writes pics/poolballs.png, 512 x 512: the faces of the Pool balls in a 4 x 4
// grid of 128-pixel cells, cell i - 1 (row (i - 1) div 4, column (i - 1) mod 4)
// for ball i of the Pool rack. A ball mesh projects each half of the ball
// straight down onto a disc 0.96 of the cell across, centred in the cell, so
// the middle of a cell is a pole of the ball (where its number sits) and the
// disc's rim its equator (where a stripe runs).
// Usage: datagen_ball_pictures <data folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>

#include "media_support.h"

namespace {

constexpr int kCell = 128;

enum class Kind { Cue, Solid, Stripe };

struct Face {
    Kind kind;
    int number;  // 0: none
    QColor colour;
};

// The Pool colours, by the rack's colour index.
const QColor kYellow(220, 180, 0), kBlue(0, 20, 200), kRed(200, 0, 0), kPurple(150, 20, 250),
    kOrange(255, 100, 20), kGreen(0, 180, 50), kBrown(100, 50, 20), kBlack(20, 20, 20);
const QColor kIvory(250, 248, 240);

// Ball i of the rack at index i - 1: its kind of face, its number and colour.
const std::array<Face, 16> kFaces = {{
    {Kind::Cue, 0, kIvory},        //  1 the white
    {Kind::Solid, 1, kYellow},     //  2
    {Kind::Solid, 2, kBlue},       //  3
    {Kind::Solid, 3, kRed},        //  4
    {Kind::Stripe, 4, kPurple},    //  5
    {Kind::Solid, 5, kOrange},     //  6
    {Kind::Solid, 6, kGreen},      //  7
    {Kind::Solid, 7, kBrown},      //  8
    {Kind::Solid, 8, kBlack},      //  9
    {Kind::Stripe, 9, kYellow},    // 10
    {Kind::Stripe, 10, kBlue},     // 11
    {Kind::Stripe, 11, kRed},      // 12
    {Kind::Solid, 12, kPurple},    // 13
    {Kind::Stripe, 13, kOrange},   // 14
    {Kind::Stripe, 14, kGreen},    // 15
    {Kind::Stripe, 15, kBrown},    // 16
}};

// The disc radius of a point at height z (ball radius 1) above the equator.
double DiscRadius(double z) { return 0.96 * 0.5 * kCell * std::sqrt(1 - z * z); }

void DrawFace(QPainter& p, const QPoint& origin, const Face& face) {
    const QRectF cell(origin, QSizeF(kCell, kCell));
    const QPointF c = cell.center();
    p.setPen(Qt::NoPen);
    if (face.kind == Kind::Stripe) {
        // Coloured band over the middle of the ball, |z| below 0.55; white caps.
        p.fillRect(cell, face.colour);
        const double cap = DiscRadius(0.55);
        p.setBrush(kIvory);
        p.drawEllipse(c, cap, cap);
    } else {
        p.fillRect(cell, face.colour);
    }
    if (face.number == 0) return;

    // The number in a white roundel about the pole.
    const double roundel = DiscRadius(std::sqrt(1 - 0.42 * 0.42));  // 0.42 of the way out
    p.setBrush(kIvory);
    p.drawEllipse(c, roundel, roundel);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(64);
    const QString text = QString::number(face.number);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const double height = roundel * 0.95;
    const double scale = std::min(height / b.height(), roundel * 1.4 / b.width());
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(scale, scale);
    t.translate(-b.center().x(), -b.center().y());
    p.setBrush(QColor(15, 15, 15));
    p.drawPath(t.map(path));
    if (face.number == 6 || face.number == 9) {  // underlined so it reads the right way up
        const QRectF placed = t.mapRect(b);
        p.fillRect(QRectF(placed.left(), placed.bottom() + 2, placed.width(), 2.5), QColor(15, 15, 15));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = media::DataFolder(argc, argv);
    QImage sheet(4 * kCell, 4 * kCell, QImage::Format_RGB32);
    sheet.fill(kIvory);
    {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 16; ++i) DrawFace(p, QPoint((i % 4) * kCell, (i / 4) * kCell), kFaces[static_cast<size_t>(i)]);
    }
    media::SavePicture(sheet, data, QStringLiteral("pics/poolballs.png"));
    return 0;
}
