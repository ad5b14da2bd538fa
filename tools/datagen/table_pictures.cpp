// Writes the game's pictures of the table, its accessories and the room:
//   pics/blank.png       1 x 1 white: "no texture" for untextured drawing
//   pics/shadow.png      32 x 32, a ball's soft round shadow (black, alpha)
//   pics/shadsq.png      128 x 128, a soft square shadow
//   pics/tj.png          32 x 1, the cross-section of a guide ribbon (alpha)
//   pics/chalk.png       32 x 32, the chalk mark where the cue tip meets the ball
//   pics/net.png         128 x 128, the knotted cord of a pocket net (alpha)
//   pics/cue.png         32 x 256, the cue from tip (row 0) to butt (row 255)
//   pics/glass.png       32 x 32, window glass (alpha)
//   pics/broken.png      128 x 128, a smashed pane's cracks (alpha)
//   pics/environ.jpg     512 x 512, the room the balls reflect
//   pics/panel.jpg       256 x 128, the score panel's board
//   pics/mytable.jpg     800 x 400, a snooker table seen from above
//   pics/pool_table.png  1024 x 549, a Pool table seen from above (the editor's background)
// Usage: datagen_table_pictures <data folder>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

#include "surfaces.h"

using namespace media;

namespace {

double SmoothStep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

QImage Blank() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Black, darkest in the middle and fading to nothing at the picture's edge
// (the picture is drawn with border addressing: its rim must be clear).
QImage Shadow() {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 15.5;
            const int a = static_cast<int>(std::lround(190 * (1 - SmoothStep(0.15, 1.0, r))));
            image.setPixel(x, y, qRgba(0, 0, 0, a));
        }
    }
    return image;
}

QImage ShadowSquare() {
    const int n = 128;
    QImage image(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double edge = std::min({x + 0.5, n - x - 0.5, y + 0.5, n - y - 0.5});
            const int a = static_cast<int>(std::lround(170 * SmoothStep(0, 28, edge)));
            image.setPixel(x, y, qRgba(0, 0, 0, a));
        }
    }
    return image;
}

// Solid along the middle of the ribbon, fading to clear at both edges.
QImage GuideSection() {
    QImage image(32, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 32; ++x) {
        const double d = std::abs((x + 0.5) / 16.0 - 1.0);  // 0 in the middle, 1 at the edge
        const int a = static_cast<int>(std::lround(255 * (1 - SmoothStep(0.35, 1.0, d))));
        image.setPixel(x, 0, qRgba(255, 255, 255, a));
    }
    return image;
}

// A smudge of blue chalk with a grainy edge.
QImage Chalk() {
    QImage image(32, 32, QImage::Format_ARGB32);
    Random random(71);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 14.0;
            double a = 1 - SmoothStep(0.55, 1.0, r + random.Gauss(0.06));
            const double shade = 0.85 + random.Uniform(0, 0.25);
            image.setPixel(x, y, qRgba(static_cast<int>(90 * shade), static_cast<int>(150 * shade),
                                       std::min(255, static_cast<int>(230 * shade)),
                                       static_cast<int>(std::lround(235 * std::clamp(a, 0.0, 1.0)))));
        }
    }
    return image;
}

// Diagonal cords 16 pixels apart with knots where they cross; tiles.
QImage Net() {
    const int n = 128, step = 16;
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(qRgba(235, 228, 210, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(235, 228, 210), 2.2, Qt::SolidLine, Qt::FlatCap));
    for (int k = -n; k <= 2 * n; k += step) {
        p.drawLine(QPointF(k, 0), QPointF(k + n, n));   // down to the right
        p.drawLine(QPointF(k, 0), QPointF(k - n, n));   // down to the left
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 205, 180));
    for (int y = 0; y <= n; y += step)
        for (int x = 0; x <= n; x += step) p.drawEllipse(QPointF(x, y), 2.4, 2.4);
    return image;
}

// The cue's rows: the leather tip (0-10) and its back (10-24), the brass
// ferrule (24-29) and its end (29-35), the ash shaft (35-128) with the
// ebony splice points reaching into it, and the ebony butt (128-255) with a
// brass ring and a black cap. The picture wraps twice round the cue.
QImage Cue() {
    const int w = 32, h = 256;
    QImage image(w, h, QImage::Format_RGB32);
    const ValueNoise grain(8, 4, 81), fine(32, 16, 82);
    const QColor tip(70, 100, 150), tipBack(72, 48, 32), brass(204, 164, 78), ivory(236, 226, 200);
    const QColor ashLight(232, 204, 150), ashDark(196, 158, 98), ebony(34, 22, 16), ebonyLight(70, 46, 30);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const double g = grain.Tile(u, v, 2), f = fine.Tile(u, v);
            QRgb c;
            if (y < 10) {
                c = Mix(tip, Shade(tip, 0.7), f);
            } else if (y < 24) {
                c = Mix(tipBack, Shade(tipBack, 0.8), f);
            } else if (y < 29) {
                c = Mix(brass, Shade(brass, 1.15), std::abs(std::sin(u * 4 * kPi)));
            } else if (y < 35) {
                c = ivory.rgb();
            } else {
                // Four splice points (two per wrap of the picture) rising from the butt.
                const double across = std::abs(std::fmod(u * 2, 1.0) - 0.5) * 2;  // 0 at a point's middle
                const bool point = y >= 96 && across < (y - 96) / 32.0;
                if (y >= 128 || point) {
                    c = Mix(ebony, ebonyLight, g * 0.8 + f * 0.2);
                    if (y >= 236 && y < 242) c = Mix(brass, Shade(brass, 1.15), f);
                    if (y >= 250) c = qRgb(12, 10, 10);
                } else {
                    c = Mix(ashLight, ashDark, 0.6 * g + 0.4 * f);
                }
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// Pale blue-green glass, a little clearer in the middle, with a faint sheen.
QImage Glass() {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double sheen = std::max(0.0, 1 - std::abs((x - y) / 6.0));
            const int a = static_cast<int>(std::lround(70 + 50 * sheen));
            image.setPixel(x, y, qRgba(190 + static_cast<int>(50 * sheen), 220 + static_cast<int>(30 * sheen), 230, a));
        }
    }
    return image;
}

// Cracks from the point of impact: jagged radial lines, broken rings between
// them and a shattered hole in the middle; clear elsewhere.
QImage Broken() {
    const int n = 128;
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(qRgba(230, 240, 245, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Random random(91);
    const QPointF c(n / 2.0, n / 2.0);
    const int spokes = 11;
    std::vector<double> angles;
    for (int i = 0; i < spokes; ++i) angles.push_back((i + random.Uniform(-0.3, 0.3)) * 2 * kPi / spokes);
    p.setPen(QPen(QColor(240, 248, 255, 230), 1.3));
    for (double a : angles) {
        QPainterPath path(c);
        double r = 0;
        double angle = a;
        while (r < n / 2.0 - 3) {
            r += random.Uniform(5, 11);
            angle += random.Gauss(0.08);
            path.lineTo(c + QPointF(std::cos(angle) * std::min(r, n / 2.0 - 3), std::sin(angle) * std::min(r, n / 2.0 - 3)));
        }
        p.drawPath(path);
    }
    p.setPen(QPen(QColor(240, 248, 255, 180), 1.0));
    for (double ring : {14.0, 27.0, 43.0}) {
        for (int i = 0; i < spokes; ++i) {
            if (random.Uniform() < 0.3) continue;  // not every segment of a ring cracks
            const double a0 = angles[static_cast<size_t>(i)], a1 = angles[static_cast<size_t>((i + 1) % spokes)] + (i + 1 == spokes ? 2 * kPi : 0);
            const double r0 = ring + random.Uniform(-3, 3), r1 = ring + random.Uniform(-3, 3);
            p.drawLine(c + QPointF(std::cos(a0) * r0, std::sin(a0) * r0), c + QPointF(std::cos(a1) * r1, std::sin(a1) * r1));
        }
    }
    QRadialGradient hole(c, 8);
    hole.setColorAt(0, QColor(20, 25, 30, 230));
    hole.setColorAt(0.7, QColor(60, 70, 80, 200));
    hole.setColorAt(1, QColor(200, 220, 230, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hole);
    p.drawEllipse(c, 8, 8);
    return image;
}

// The room around the table as the balls mirror it: a dark ceiling with the
// bright shades of the table lamps, warm walls, and the green cloth below.
QImage Environment() {
    const int n = 512;
    QImage image(n, n, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient room(0, 0, 0, n);
    room.setColorAt(0.0, QColor(16, 14, 14));
    room.setColorAt(0.45, QColor(70, 52, 40));
    room.setColorAt(0.62, QColor(40, 30, 24));
    room.setColorAt(0.66, QColor(24, 70, 36));
    room.setColorAt(1.0, QColor(12, 50, 24));
    p.fillRect(image.rect(), room);
    // Three lamp shades over the table, each glowing.
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(n * (0.25 + 0.25 * i), n * 0.22);
        QRadialGradient glow(centre, 90);
        glow.setColorAt(0, QColor(255, 250, 225, 200));
        glow.setColorAt(1, QColor(255, 240, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 90, 90);
        p.setBrush(QColor(255, 252, 240));
        p.drawRoundedRect(QRectF(centre.x() - 38, centre.y() - 10, 76, 20), 6, 6);
    }
    // Windows on the side walls.
    for (int side = 0; side < 2; ++side) {
        const QRectF window(side == 0 ? 18 : n - 78, n * 0.3, 60, 80);
        p.setBrush(QColor(150, 170, 190));
        p.drawRect(window);
        p.setPen(QPen(QColor(50, 36, 28), 4));
        p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
        p.drawLine(QPointF(window.left(), window.center().y()), QPointF(window.right(), window.center().y()));
        p.setPen(Qt::NoPen);
    }
    return image;
}

// The score panel's board: dark mahogany with a brass frame and a sunken field.
QImage Panel() {
    const int w = 256, h = 128;
    QImage image = Wood(w, h, QColor(92, 36, 22), QColor(40, 12, 8), 5, 101);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient brass(0, 0, 0, h);
    brass.setColorAt(0, QColor(236, 200, 110));
    brass.setColorAt(0.5, QColor(170, 126, 50));
    brass.setColorAt(1, QColor(120, 84, 30));
    p.setPen(QPen(QBrush(brass), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 110), 2));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(9, 9, w - 18, h - 18), 4, 4);
    return image;
}

// A table seen from above, filling the picture: wooden rails, cushions,
// six pockets and the cloth with its markings (snooker: baulk line, D and
// spots; Pool: head string and foot spot).
QImage TablePlan(int w, int h, bool snooker) {
    QImage image(w, h, QImage::Format_RGB32);
    const QImage cloth = Baize(256);
    const QImage rail = Wood(256, 64, QColor(150, 58, 34), QColor(66, 20, 12), 6, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QBrush(rail));
    const double frame = h * 0.075;
    const QRectF bed(frame, frame, w - 2 * frame, h - 2 * frame);
    p.fillRect(bed, QBrush(cloth));
    // Cushions: a darker band of cloth just inside the rails.
    const double cushion = frame * 0.35;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    QPainterPath band;
    band.addRect(bed);
    band.addRect(bed.adjusted(cushion, cushion, -cushion, -cushion));
    p.drawPath(band);
    // Brass corner plates and the six pockets.
    const double pocket = frame * 0.62;
    const std::array<QPointF, 6> pockets = {QPointF(bed.left(), bed.top()), QPointF(bed.center().x(), bed.top() - pocket * 0.25),
                                            QPointF(bed.right(), bed.top()), QPointF(bed.left(), bed.bottom()),
                                            QPointF(bed.center().x(), bed.bottom() + pocket * 0.25), QPointF(bed.right(), bed.bottom())};
    for (const QPointF& c : pockets) {
        QRadialGradient plate(c, pocket * 1.5);
        plate.setColorAt(0, QColor(230, 196, 110));
        plate.setColorAt(1, QColor(140, 100, 40));
        p.setBrush(plate);
        p.drawEllipse(c, pocket * 1.45, pocket * 1.45);
        p.setBrush(QColor(8, 8, 8));
        p.drawEllipse(c, pocket, pocket);
    }
    // Markings.
    const QColor white(245, 245, 240, 220);
    p.setPen(QPen(white, std::max(1.0, h / 300.0)));
    p.setBrush(Qt::NoBrush);
    const double length = bed.width();
    const double mid = bed.center().y();
    const double spot = std::max(2.0, h / 160.0);
    const auto dot = [&](double x, double y) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(x, y), spot, spot);
    };
    if (snooker) {
        const double baulk = bed.left() + length * 0.74 / 3.57;
        const double d = length * 0.292 / 3.57;
        p.drawLine(QPointF(baulk, bed.top()), QPointF(baulk, bed.bottom()));
        p.drawArc(QRectF(baulk - d, mid - d, 2 * d, 2 * d), 90 * 16, 180 * 16);
        dot(baulk, mid);
        dot(baulk, mid - d);
        dot(baulk, mid + d);
        dot(bed.center().x(), mid);
        dot(bed.left() + length * 0.75, mid);
        dot(bed.right() - length * 0.324 / 3.57, mid);
    } else {
        const double head = bed.left() + length * 0.25;
        p.drawLine(QPointF(head, bed.top()), QPointF(head, bed.bottom()));
        dot(head, mid);
        dot(bed.left() + length * 0.75, mid);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = DataFolder(argc, argv);
    SavePicture(Blank(), data, QStringLiteral("pics/blank.png"));
    SavePicture(Shadow(), data, QStringLiteral("pics/shadow.png"));
    SavePicture(ShadowSquare(), data, QStringLiteral("pics/shadsq.png"));
    SavePicture(GuideSection(), data, QStringLiteral("pics/tj.png"));
    SavePicture(Chalk(), data, QStringLiteral("pics/chalk.png"));
    SavePicture(Net(), data, QStringLiteral("pics/net.png"));
    SavePicture(Cue(), data, QStringLiteral("pics/cue.png"));
    SavePicture(Glass(), data, QStringLiteral("pics/glass.png"));
    SavePicture(Broken(), data, QStringLiteral("pics/broken.png"));
    SavePicture(Environment(), data, QStringLiteral("pics/environ.jpg"));
    SavePicture(Panel(), data, QStringLiteral("pics/panel.jpg"));
    SavePicture(TablePlan(800, 400, true), data, QStringLiteral("pics/mytable.jpg"));
    SavePicture(TablePlan(1024, 549, false), data, QStringLiteral("pics/pool_table.png"));
    return 0;
}
