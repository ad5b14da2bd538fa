// Writes pics/words.png, the 256 x 256 sheet of small pictures the game cuts
// by pixel rectangle: the announcements laid over a view (paused, foul,
// miscue, game over, won, lost, next leg, the cue-side notice and the
// replay-paused strip), the nomination halo, the cloth markings (the white
// line and the spot) and the editor's vertex labels. Everything else on the
// sheet is transparent.
// Usage: datagen_word_pictures <data folder>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "media_support.h"

namespace {

// A word fitted into its cell with a margin of two pixels, filled with a
// vertical gradient and outlined, so that it reads over cloth and wood alike.
void Word(QPainter& p, const QRect& cell, const QString& text, const QColor& top, const QColor& bottom,
          const QColor& outline = QColor(0, 0, 0, 230)) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(64);
    QPainterPath path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QPainterPath line;
        line.addText(0, 0, font, lines[i]);
        const QRectF b = line.boundingRect();
        path.addPath(line.translated(-b.center().x(), i * 70.0));
    }
    const QRectF box = cell.adjusted(2, 2, -2, -2);
    const QRectF bounds = path.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath placed = t.map(path);

    p.save();
    p.setClipRect(cell);
    QLinearGradient fill(0, cell.top(), 0, cell.bottom());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setPen(QPen(outline, std::max(1.2, cell.height() / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(placed);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(placed);
    p.restore();
}

// The nomination halo: a glowing golden ring just outside the ball's edge
// (the quad is 1.3 ball radii across each way), clear in the middle.
void Halo(QPainter& p, const QRect& cell) {
    const QPointF c = QRectF(cell).center();
    const double outer = cell.width() / 2.0;
    const double ball = outer / 1.3;
    QRadialGradient glow(c, outer);
    const double edge = ball / outer;
    glow.setColorAt(0.0, QColor(255, 230, 120, 0));
    glow.setColorAt(edge - 0.08, QColor(255, 230, 120, 0));
    glow.setColorAt(edge, QColor(255, 240, 150, 255));
    glow.setColorAt(edge + 0.07, QColor(255, 200, 60, 200));
    glow.setColorAt(0.99, QColor(255, 170, 20, 0));
    glow.setColorAt(1.0, QColor(255, 170, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(cell));
}

// The cloth's white line: solid white with softened long edges.
void Line(QImage& image, const QRect& cell) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const bool edge = x == cell.left() || x == cell.right();
            image.setPixel(x, y, qRgba(255, 255, 255, edge ? 150 : 255));
        }
    }
}

// A round white spot filling its cell.
void Spot(QPainter& p, const QRect& cell) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5));
}

// An editor vertex label: a ringed dot in the given colour.
void Label(QPainter& p, const QRect& cell, const QColor& colour) {
    const QRectF r = QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(QColor(0, 0, 0, 220), 1.5));
    p.setBrush(colour);
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(r.left() + 2.5, r.top() + 2.5, 3, 3));  // a glint
}

// The replay-paused strip: a red bar with a lighter middle line.
void Strip(QImage& image, const QRect& cell) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
        image.setPixel(x, cell.top(), qRgba(150, 0, 0, 255));
        image.setPixel(x, cell.top() + 1, qRgba(255, 70, 60, 255));
        image.setPixel(x, cell.top() + 2, qRgba(150, 0, 0, 255));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = media::DataFolder(argc, argv);

    // Transparent white, so that filtering at a picture's edge does not darken it.
    QImage sheet(256, 256, QImage::Format_ARGB32);
    sheet.fill(qRgba(255, 255, 255, 0));
    Line(sheet, QRect(213, 15, 5, 24));  // also holds the thin lines' texel (215, 24)
    Strip(sheet, QRect(136, 112, 60, 3));
    {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        Spot(p, QRect(220, 20, 11, 11));
        Halo(p, QRect(13, 111, 67, 67));
        Label(p, QRect(191, 51, 14, 14), QColor(235, 235, 235));  // plain vertex
        Label(p, QRect(210, 51, 14, 14), QColor(255, 230, 0));    // highlighted vertex
        Label(p, QRect(225, 51, 14, 14), QColor(255, 0, 255));    // selected vertex, pocket aim point

        const QColor white(255, 255, 255), silver(190, 200, 215);
        Word(p, QRect(32, 12, 129, 57), QStringLiteral("FOUL"), QColor(255, 90, 70), QColor(170, 0, 0));
        Word(p, QRect(12, 73, 181, 37), QStringLiteral("GAME OVER"), white, silver);
        Word(p, QRect(137, 157, 59, 24), QStringLiteral("PAUSED"), QColor(255, 240, 140), QColor(230, 170, 20));
        Word(p, QRect(86, 147, 45, 33), QStringLiteral("CUE SIDE\nCLEAR"), QColor(170, 255, 170), QColor(40, 190, 60));
        Word(p, QRect(18, 186, 134, 32), QStringLiteral("YOU WON"), QColor(255, 240, 140), QColor(225, 160, 10));
        // The lost picture is cut 29 or 31 rows high: the word sits in the first 29.
        Word(p, QRect(19, 220, 137, 29), QStringLiteral("YOU LOST"), QColor(170, 200, 255), QColor(50, 90, 200));
        Word(p, QRect(156, 193, 98, 27), QStringLiteral("NEXT LEG"), white, silver);
        Word(p, QRect(163, 230, 79, 18), QStringLiteral("MISCUE"), QColor(255, 150, 60), QColor(200, 60, 0));
    }
    media::SavePicture(sheet, data, QStringLiteral("pics/words.png"));
    return 0;
}
