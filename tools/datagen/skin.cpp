// Writes the pictures of the program's own windows:
//   pics/skin_bg.png       the dialogs' background, dark green felt
//   pics/skin_btn.png      the face of a skinned button, bevelled dark blue
//   pics/splash_logo.png   the start screen's logo
//   pics/splash_prev.png, pics/splash_next.png, pics/splash_close.png
//                          the start screen's previous tip, next tip and close buttons
//   pics/shield.png, pics/shield_red.png
//                          the lobby's level shields (level 8 and above, below 8)
//   pics/aim_cursor.png    the main window's pointer while aiming
// Usage: datagen_skin <data folder>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <utility>

#include "media_support.h"

namespace {

QImage Background() {
    QImage image(128, 128, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient felt(QPointF(64, 52), 96);
    felt.setColorAt(0.0, QColor(34, 104, 58));
    felt.setColorAt(0.7, QColor(20, 72, 40));
    felt.setColorAt(1.0, QColor(11, 46, 26));
    painter.fillRect(image.rect(), felt);
    return image;
}

QImage ButtonFace() {
    const int w = 64, h = 24;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient face(0, 0, 0, h);
    face.setColorAt(0.0, QColor(74, 96, 170));
    face.setColorAt(0.45, QColor(38, 56, 128));
    face.setColorAt(1.0, QColor(18, 28, 78));
    painter.fillRect(image.rect(), face);
    painter.setPen(QColor(120, 140, 210));  // light from above
    painter.drawLine(0, 0, w - 1, 0);
    painter.setPen(QColor(96, 116, 190));
    painter.drawLine(0, 1, w - 1, 1);
    painter.setPen(QColor(10, 16, 48));  // shade below
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.setPen(QColor(14, 22, 62));
    painter.drawLine(0, h - 2, w - 1, h - 2);
    return image;
}

// The start screen's logo: a racked triangle of reds with the black beyond,
// each ball shaded and lit, on a clear ground.
QImage Logo() {
    const int w = 160, h = 130;
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = 10;
    const auto ball = [&](QPointF c, QColor colour) {
        QRadialGradient shade(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
        shade.setColorAt(0.0, colour.lighter(190));
        shade.setColorAt(0.25, colour);
        shade.setColorAt(1.0, colour.darker(300));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));  // its shadow on the cloth
        painter.drawEllipse(c + QPointF(2, 3), r, r * 0.9);
        painter.setBrush(shade);
        painter.drawEllipse(c, r, r);
    };
    // The black beyond the apex, then five rows of reds 1.75 r apart.
    ball(QPointF(w / 2.0, 15), QColor(30, 30, 30));
    for (int row = 0; row <= 4; ++row)
        for (int i = 0; i <= row; ++i) ball(QPointF(w / 2.0 + (i - row / 2.0) * 2.02 * r, 40 + row * 1.75 * r), QColor(190, 20, 20));
    return image;
}

// A round picture button with a symbol: the start screen's previous and next
// tip and close buttons.
QImage RoundButton(int symbol) {
    const int n = 24;
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(9, 8), 16);
    face.setColorAt(0.0, QColor(120, 140, 210));
    face.setColorAt(1.0, QColor(18, 28, 78));
    painter.setPen(QPen(QColor(10, 16, 48), 1));
    painter.setBrush(face);
    painter.drawEllipse(QRectF(1, 1, n - 2, n - 2));
    painter.setPen(QPen(QColor(235, 235, 245), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (symbol == 0) {  // previous
        painter.drawPolyline(QPolygonF({QPointF(14, 7), QPointF(9, 12), QPointF(14, 17)}));
    } else if (symbol == 1) {  // next
        painter.drawPolyline(QPolygonF({QPointF(10, 7), QPointF(15, 12), QPointF(10, 17)}));
    } else {  // close
        painter.drawLine(QPointF(8, 8), QPointF(16, 16));
        painter.drawLine(QPointF(16, 8), QPointF(8, 16));
    }
    return image;
}

// The lobby's level shield: a heater shield with a bevel, silver for the
// players of level 8 and above, red below.
QImage Shield(const QColor& colour) {
    const int n = 16;
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(2, 1.5);
    outline.lineTo(14, 1.5);
    outline.lineTo(14, 7);
    outline.cubicTo(14, 11, 10.5, 13.5, 8, 14.8);
    outline.cubicTo(5.5, 13.5, 2, 11, 2, 7);
    outline.closeSubpath();
    QLinearGradient face(0, 0, n, n);
    face.setColorAt(0.0, colour.lighter(160));
    face.setColorAt(0.5, colour);
    face.setColorAt(1.0, colour.darker(200));
    painter.setPen(QPen(colour.darker(300), 1));
    painter.setBrush(face);
    painter.drawPath(outline);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
    painter.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    return image;
}

// The main window's pointer while aiming: a fine crosshair with a clear
// centre, white with a dark edge so that it shows on cloth and wood.
QImage AimCursor() {
    const int n = 32;
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 180), 3.0}, std::pair{QColor(255, 255, 255), 1.2}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(QPointF(16, 3), QPointF(16, 12));
        painter.drawLine(QPointF(16, 20), QPointF(16, 29));
        painter.drawLine(QPointF(3, 16), QPointF(12, 16));
        painter.drawLine(QPointF(20, 16), QPointF(29, 16));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(16, 16), 8, 8);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const QString data = media::DataFolder(argc, argv);
    media::SavePicture(Background(), data, QStringLiteral("pics/skin_bg.png"));
    media::SavePicture(ButtonFace(), data, QStringLiteral("pics/skin_btn.png"));
    media::SavePicture(Logo(), data, QStringLiteral("pics/splash_logo.png"));
    media::SavePicture(RoundButton(0), data, QStringLiteral("pics/splash_prev.png"));
    media::SavePicture(RoundButton(1), data, QStringLiteral("pics/splash_next.png"));
    media::SavePicture(RoundButton(2), data, QStringLiteral("pics/splash_close.png"));
    media::SavePicture(Shield(QColor(200, 205, 215)), data, QStringLiteral("pics/shield.png"));
    media::SavePicture(Shield(QColor(200, 30, 30)), data, QStringLiteral("pics/shield_red.png"));
    media::SavePicture(AimCursor(), data, QStringLiteral("pics/aim_cursor.png"));
    return 0;
}
