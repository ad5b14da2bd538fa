// Writes the skin pictures and the flag of the shipped data:
//   pics/skin_bg.png   the dialogs' background, dark green felt
//   pics/skin_btn.png  the face of a skinned button, bevelled dark blue
//   flags/uk.png       the flag beside the English language button
// Usage: datagen_skin <data folder>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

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

// A small Union flag, 30 x 20.
QImage UnionFlag() {
    const int w = 30, h = 20;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(1, 33, 105));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255);
    const QColor red(200, 16, 46);
    painter.setPen(QPen(white, 4));
    painter.drawLine(QPointF(0, 0), QPointF(w, h));
    painter.drawLine(QPointF(0, h), QPointF(w, 0));
    painter.setPen(QPen(red, 1.4));
    painter.drawLine(QPointF(0, 0), QPointF(w, h));
    painter.drawLine(QPointF(0, h), QPointF(w, 0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 7, w, 6), white);
    painter.fillRect(QRect(12, 0, 6, h), white);
    painter.fillRect(QRect(0, 8, w, 4), red);
    painter.fillRect(QRect(13, 0, 4, h), red);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    if (image.save(path, "PNG", 9)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen_skin <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const bool ok = Save(Background(), data + QStringLiteral("/pics"), QStringLiteral("skin_bg.png")) &&
                    Save(ButtonFace(), data + QStringLiteral("/pics"), QStringLiteral("skin_btn.png")) &&
                    Save(UnionFlag(), data + QStringLiteral("/flags"), QStringLiteral("uk.png"));
    return ok ? 0 : 1;
}
