// Writes the smileys the web service offers in its smiley page:
//   smileys/<name>.png   19 x 19 faces
//   smileys/smileys.txt  one line a smiley: file, code, caption (tab between)
// The servers program copies both into its web/smileys/ at its first start
// and builds smileys.htm from the list.
// Usage: datagen_smileys <data folder>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "media_support.h"

using namespace media;

namespace {

// Each table entry pairs its list texts with a function that draws its features, so a new smiley
// needs only a new entry. The main loop has the shared face painted first, lets the entry's
// function draw over it, saves the picture and adds the matching list line under the same file
// name. The feature functions share one painter: they use the pen set for them beforehand but must
// choose their own brush.
struct Smiley {
    const char* file;
    const char* code;
    const char* caption;
    // Draws the mouth and the eyes on a face of size 19.
    std::function<void(QPainter&)> features;
};

void Eyes(QPainter& p, bool wink = false) {
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(5.5, 5.5, 2.4, 3.2));
    if (wink) p.drawRect(QRectF(11, 7, 3.5, 1.2));
    else p.drawEllipse(QRectF(11, 5.5, 2.4, 3.2));
}

// The lift moves the curve's control point, so the middle of the mouth shifts by half of it. As y
// grows downwards, 4 puts the middle at y = 14, a smile, and -4 at y = 10, a frown.
void Mouth(QPainter& p, double lift) {
    QPainterPath path;
    path.moveTo(5, 12);
    path.quadTo(9.5, 12 + lift, 14, 12);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

const Smiley kSmileys[] = {
    {"smile.png", ":)", "smile", [](QPainter& p) { Eyes(p); Mouth(p, 4); }},
    {"grin.png", ":D", "big grin",
     [](QPainter& p) {
         Eyes(p);
         p.setBrush(Qt::white);
         // Angles count in sixteenths of a degree, counter-clockwise from three o'clock, so this
         // fills the lower half of the ellipse, from y = 11.5 to 16.
         p.drawChord(QRectF(4.5, 7, 10, 9), 180 * 16, 180 * 16);
     }},
    {"wink.png", ";)", "wink", [](QPainter& p) { Eyes(p, true); Mouth(p, 4); }},
    {"sad.png", ":(", "sad", [](QPainter& p) { Eyes(p); Mouth(p, -4); }},
    {"tongue.png", ":P", "tongue out",
     [](QPainter& p) {
         Eyes(p);
         Mouth(p, 0);
         // Mouth leaves the painter without a brush, so the tongue's colour has to be set after
         // it.
         p.setBrush(QColor(230, 60, 80));
         p.drawEllipse(QRectF(8, 12, 4, 4));
     }},
    {"surprise.png", ":O", "surprised",
     [](QPainter& p) {
         Eyes(p);
         p.setBrush(Qt::black);
         p.drawEllipse(QRectF(7.5, 11, 4, 4.5));
     }},
    {"cool.png", "8)", "cool",
     [](QPainter& p) {
         p.setBrush(Qt::black);
         p.drawRoundedRect(QRectF(3.5, 5, 5, 3.5), 1, 1);
         p.drawRoundedRect(QRectF(10.5, 5, 5, 3.5), 1, 1);
         p.drawLine(QPointF(8.5, 6), QPointF(10.5, 6));
         Mouth(p, 4);
     }},
};

QImage Face(const Smiley& s) {
    QImage image(19, 19, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 0), 1));
    QRadialGradient face(QPointF(7, 6), 12);
    face.setColorAt(0, QColor(255, 245, 120));
    face.setColorAt(1, QColor(240, 190, 0));
    p.setBrush(face);
    // The half-pixel inset keeps the 1 wide outline inside the 19 pixels.
    p.drawEllipse(QRectF(0.5, 0.5, 18, 18));
    p.setPen(QPen(Qt::black, 1.2));
    s.features(p);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = DataFolder(argc, argv);
    QString list;
    for (const Smiley& s : kSmileys) {
        SavePicture(Face(s), data, QStringLiteral("smileys/") + QLatin1String(s.file));
        // Tabs and line ends separate the fields, so no table text may contain them.
        list += QLatin1String(s.file) + QLatin1Char('\t') + QString::fromUtf8(s.code) + QLatin1Char('\t') +
                QLatin1String(s.caption) + QLatin1Char('\n');
    }
    QFile f(OutputPath(data, QStringLiteral("smileys/smileys.txt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(list.toUtf8()) < 0) Fail(QStringLiteral("cannot write smileys.txt"));
    return 0;
}
