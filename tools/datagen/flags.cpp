// Writes the flags:
//   flags/uk.png      30 x 20, beside the English button of the language chooser
//   flags/<code>.gif  24 x 16, the country and language flags the servers name
//                     by code (a player's country in the lobby, the languages
//                     offered for translating chat)
// The GIFs are written by ImageMagick's convert (Qt reads GIF but cannot write
// it); scripts/install-deps.sh installs it, and without it the build stops here.
// Usage: datagen_flags <data folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "media_support.h"

using namespace media;

namespace {

using Draw = std::function<void(QPainter&, double w, double h)>;

// Bands of colour with relative weights, across (horizontal) or down.
Draw Bands(bool horizontal, std::initializer_list<std::pair<QColor, double>> bands) {
    // Copied into a vector because the returned lambda runs long after this call, when the
    // initializer_list's own storage is gone.
    std::vector<std::pair<QColor, double>> list(bands);
    return [list, horizontal](QPainter& p, double w, double h) {
        // The weights are relative, so their sum sets the scale: weights 1, 2, 1 over a height of
        // 16 give bands of 4, 8 and 4 pixels.
        double total = 0;
        for (const auto& b : list) total += b.second;
        double at = 0;
        for (const auto& [colour, weight] : list) {
            const double size = weight / total * (horizontal ? h : w);
            // Each band is painted half a pixel too long and the next one covers the surplus. With
            // antialiasing, thirds of 16 pixels meet at 5.33, inside a pixel row; without the
            // overlap much more of the white background would show through there as a pale seam.
            // The last band's surplus falls outside the picture.
            p.fillRect(horizontal ? QRectF(0, at, w, size + 0.5) : QRectF(at, 0, size + 0.5, h), colour);
            at += size;
        }
    };
}

// A cross offset towards the hoist, as on the Nordic flags; inner optional.
Draw Nordic(QColor field, QColor cross, QColor inner = QColor()) {
    // The colours are captured by value, since the lambda outlives the parameters. Both bars take
    // their thickness from the height, so they match: at 24 x 16, t is 4 and the upright bar spans
    // x = 6.64 to 10.64.
    return [=](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), field);
        const double x = w * 0.36, t = h * 0.25;
        p.fillRect(QRectF(x - t / 2, 0, t, h), cross);
        p.fillRect(QRectF(0, h / 2 - t / 2, w, t), cross);
        // A default-constructed QColor is invalid, so flags given two colours skip this step.
        // Otherwise a bar half as thick is laid along the middle of each arm, leaving a quarter of
        // t of the cross colour on either side.
        if (inner.isValid()) {
            p.fillRect(QRectF(x - t / 4, 0, t / 2, h), inner);
            p.fillRect(QRectF(0, h / 2 - t / 4, w, t / 2), inner);
        }
    };
}

// Paints the Union flag into any rectangle of the painter, a whole picture or just the corner of
// another flag. Every thickness is a fraction of the rectangle's height, and the layers go from
// back to front: white diagonals, red diagonals, white cross, red cross. At height 20 the upright
// cross is 6.67 wide in white with 4 of red on top, which leaves a white edge of 1.33 on each
// side.
void Union(QPainter& p, const QRectF& r) {
    const QColor blue(1, 33, 105), red(200, 16, 46), white(255, 255, 255);
    p.fillRect(r, blue);
    // The clip and pens set below must not reach the caller, which may go on drawing, as the
    // Australian flag does with its stars.
    p.save();
    // The thick diagonals run into the corners and their ends would spill over the rectangle's
    // edges, which shows when it fills only a quarter of the flag.
    p.setClipRect(r);
    p.setPen(QPen(white, r.height() / 5));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(QPen(red, r.height() / 15));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.fillRect(QRectF(r.left(), r.center().y() - r.height() / 6, r.width(), r.height() / 3), white);
    p.fillRect(QRectF(r.center().x() - r.height() / 6, r.top(), r.height() / 3, r.height()), white);
    p.fillRect(QRectF(r.left(), r.center().y() - r.height() / 10, r.width(), r.height() / 5), red);
    p.fillRect(QRectF(r.center().x() - r.height() / 10, r.top(), r.height() / 5, r.height()), red);
    p.restore();
}

// Builds a star as a closed outline of 2 * points corners, alternately at the outer radius and at
// 0.42 of it. The angle starts at -90 degrees, which is up because y grows downwards, and advances
// by 180 / points degrees: 36 for five points. The caller sets pen and brush.
QPainterPath Star(QPointF c, double outer, int points = 5) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? outer * 0.42 : outer;
        const double a = -kPi / 2 + i * kPi / points;
        const QPointF q = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

// Band flags with something laid over them.
Draw With(Draw base, Draw over) {
    // Both drawings are copied into the lambda and run on the same painter, base first. Nothing is
    // saved between them, so over starts with whatever pen and brush base left; Bands leaves them
    // alone because it uses only fillRect.
    return [=](QPainter& p, double w, double h) {
        base(p, w, h);
        over(p, w, h);
    };
}

const QColor kWhite(255, 255, 255), kRed(206, 17, 38), kBlue(0, 56, 168), kGreen(0, 150, 64), kYellow(255, 206, 0),
    kBlack(0, 0, 0), kNavy(1, 33, 105), kOrange(255, 130, 0);

// Pairs each code with its drawing. The code becomes the GIF's file name, so it must be unique
// here, while several codes may share one drawing. The drawings work in fractions of w and h,
// apart from some details given in whole pixels that suit the small 24 x 16 size.
std::vector<std::pair<QString, Draw>> CountryFlags() {
    const Draw unionFlag = [](QPainter& p, double w, double h) { Union(p, QRectF(0, 0, w, h)); };
    const Draw england = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), kWhite);
        p.fillRect(QRectF(0, h * 0.4, w, h * 0.2), kRed);
        p.fillRect(QRectF(w / 2 - h * 0.1, 0, h * 0.2, h), kRed);
    };
    const Draw scotland = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0, 94, 184));
        // The pen's width is centred on the line, so the strokes overrun the corners and the
        // picture's edge cuts them off.
        p.setPen(QPen(kWhite, h * 0.2));
        p.drawLine(QPointF(0, 0), QPointF(w, h));
        p.drawLine(QPointF(0, h), QPointF(w, 0));
    };
    const Draw wales = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h / 2), kWhite);
        p.fillRect(QRectF(0, h / 2, w, h / 2), QColor(0, 177, 64));
        // A new painter has a thin black pen, which would outline the shape; the other filled
        // shapes turn it off for the same reason.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);  // the dragon, in outline only at this size
        p.drawEllipse(QPointF(w / 2, h / 2), w * 0.22, h * 0.28);
    };
    const Draw usa = [](QPainter& p, double w, double h) {
        // Even stripes are red, so the 13 begin and end with red. Each is only 16 / 13 = 1.23
        // pixels high, hence the same half-pixel overlap as in Bands.
        for (int i = 0; i < 13; ++i) p.fillRect(QRectF(0, i * h / 13, w, h / 13 + 0.5), i % 2 ? kWhite : QColor(178, 34, 52));
        // The canton covers exactly the top seven stripes and is painted after them.
        const QRectF canton(0, 0, w * 0.4, h * 7 / 13);
        p.fillRect(canton, QColor(60, 59, 110));
        // Single pixels in a 3 x 4 grid stand for the stars, as there is no room for more in a
        // canton about 9.6 x 8.6 pixels large.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.fillRect(QRectF(canton.left() + 1 + c * canton.width() / 4, canton.top() + 1 + r * canton.height() / 3, 1, 1), kWhite);
    };
    const Draw australia = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), kNavy);
        Union(p, QRectF(0, 0, w / 2, h / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawPath(Star(QPointF(w * 0.25, h * 0.75), h * 0.16, 7));
        // Star centres are fractions of the width and height, scaled below; the radius depends on
        // the height alone so that the stars keep their shape.
        for (const QPointF& s : {QPointF(0.75, 0.2), QPointF(0.62, 0.5), QPointF(0.88, 0.45), QPointF(0.75, 0.85)})
            p.drawPath(Star(QPointF(w * s.x(), h * s.y()), h * 0.09, 7));
    };
    const Draw canada = With(Bands(false, {{kRed, 1}, {kWhite, 2}, {kRed, 1}}), [](QPainter& p, double w, double h) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        // The radius of 5.12 at height 16 keeps the shape within the white band, which is 12
        // pixels wide.
        p.drawPath(Star(QPointF(w / 2, h / 2), h * 0.32, 11));  // the maple leaf's points
    });
    const Draw china = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), QColor(222, 41, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawPath(Star(QPointF(w * 0.17, h * 0.27), h * 0.17));
        for (const QPointF& s : {QPointF(0.33, 0.1), QPointF(0.4, 0.22), QPointF(0.4, 0.38), QPointF(0.33, 0.48)})
            p.drawPath(Star(QPointF(w * s.x(), h * s.y()), h * 0.06));
    };
    const Draw india = With(Bands(true, {{QColor(255, 153, 51), 1}, {kWhite, 1}, {QColor(19, 136, 8), 1}}),
                            [](QPainter& p, double w, double h) {
                                p.setPen(QPen(QColor(0, 0, 128), 1));
                                p.setBrush(Qt::NoBrush);
                                p.drawEllipse(QPointF(w / 2, h / 2), h * 0.13, h * 0.13);
                            });
    const Draw japan = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), kWhite);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(188, 0, 45));
        p.drawEllipse(QPointF(w / 2, h / 2), h * 0.3, h * 0.3);
    };
    const Draw swiss = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), QColor(213, 43, 30));
        // Both bars are measured from the height, so the arms come out equal: 9.6 long and 2.88
        // wide at height 16.
        p.fillRect(QRectF(w / 2 - h * 0.09, h * 0.2, h * 0.18, h * 0.6), kWhite);
        p.fillRect(QRectF(w / 2 - h * 0.3, h / 2 - h * 0.09, h * 0.6, h * 0.18), kWhite);
    };
    const Draw portugal = With(Bands(false, {{QColor(0, 102, 0), 2}, {QColor(255, 0, 0), 3}}), [](QPainter& p, double w, double h) {
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        // The bands weigh 2 to 3, so they meet at 2 / 5 of the width, and the disc is centred on
        // that border.
        p.drawEllipse(QPointF(w * 0.4, h / 2), h * 0.22, h * 0.22);
    });
    const Draw brazil = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0, 155, 58));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(254, 223, 0));
        // The margins of 1.5 and 2 are in pixels, not fractions: at 24 x 16 the diamond reaches
        // from x = 2 to 22 and from y = 1.5 to 14.5.
        p.drawPolygon(QPolygonF({QPointF(w / 2, 1.5), QPointF(w - 2, h / 2), QPointF(w / 2, h - 1.5), QPointF(2, h / 2)}));
        p.setBrush(QColor(0, 39, 118));
        p.drawEllipse(QPointF(w / 2, h / 2), h * 0.22, h * 0.22);
    };
    const Draw israel = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), kWhite);
        const QColor blue(0, 56, 184);
        p.fillRect(QRectF(0, h * 0.1, w, h * 0.14), blue);
        // Mirrors the upper stripe: that one ends at 0.24 of the height, this one starts at 1 -
        // 0.24 = 0.76.
        p.fillRect(QRectF(0, h * 0.76, w, h * 0.14), blue);
        p.setPen(QPen(blue, 1));
        p.setBrush(Qt::NoBrush);
        const QPointF c(w / 2, h / 2);
        const double r = h * 0.2;
        // Two outlined triangles on the same centre make the star, the first pointing up and the
        // second turned by half a circle.
        for (double turn : {0.0, kPi}) {
            QPolygonF tri;
            for (int i = 0; i < 3; ++i) {
                const double a = -kPi / 2 + turn + i * 2 * kPi / 3;
                tri << c + QPointF(std::cos(a) * r, std::sin(a) * r);
            }
            p.drawPolygon(tri);
        }
    };
    const Draw arabic = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h), QColor(0, 108, 53));
        p.fillRect(QRectF(w * 0.25, h * 0.62, w * 0.5, 1), kWhite);  // the sword under the script
        // Alpha 200 lets some of the green through, so this bar looks softer than the line below
        // it.
        p.fillRect(QRectF(w * 0.25, h * 0.35, w * 0.5, 2), QColor(255, 255, 255, 200));
    };
    const Draw malta = With(Bands(false, {{kWhite, 1}, {QColor(207, 20, 43), 1}}), [](QPainter& p, double, double h) {
        p.fillRect(QRectF(2, 2, h * 0.2, h * 0.2), QColor(160, 160, 160));
    });
    const Draw southAfrica = [](QPainter& p, double w, double h) {
        p.fillRect(QRectF(0, 0, w, h / 2), QColor(224, 60, 49));
        p.fillRect(QRectF(0, h / 2, w, h / 2), QColor(0, 35, 149));
        // The sideways Y is drawn twice along the same lines, wide in white and then narrower in
        // green. At height 16 the widths are 5.44 and 3.2, so 1.12 of white stays visible on each
        // side. The black triangle comes last and lies over part of the arms' inner white border.
        p.setPen(QPen(kWhite, h * 0.34));
        p.drawLine(QPointF(0, 0), QPointF(w * 0.4, h / 2));
        p.drawLine(QPointF(0, h), QPointF(w * 0.4, h / 2));
        p.drawLine(QPointF(w * 0.4, h / 2), QPointF(w, h / 2));
        p.setPen(QPen(QColor(0, 122, 77), h * 0.2));
        p.drawLine(QPointF(0, 0), QPointF(w * 0.4, h / 2));
        p.drawLine(QPointF(0, h), QPointF(w * 0.4, h / 2));
        p.drawLine(QPointF(w * 0.4, h / 2), QPointF(w, h / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        p.drawPolygon(QPolygonF({QPointF(0, h * 0.2), QPointF(w * 0.28, h / 2), QPointF(0, h * 0.8)}));
    };

    return {
        {QStringLiteral("en"), unionFlag},
        {QStringLiteral("uk"), unionFlag},
        {QStringLiteral("gb"), unionFlag},
        {QStringLiteral("eng"), england},
        {QStringLiteral("sco"), scotland},
        {QStringLiteral("wal"), wales},
        {QStringLiteral("ie"), Bands(false, {{QColor(22, 155, 98), 1}, {kWhite, 1}, {kOrange, 1}})},
        {QStringLiteral("us"), usa},
        {QStringLiteral("ca"), canada},
        {QStringLiteral("au"), australia},
        {QStringLiteral("fr"), Bands(false, {{kBlue, 1}, {kWhite, 1}, {kRed, 1}})},
        {QStringLiteral("de"), Bands(true, {{kBlack, 1}, {QColor(221, 0, 0), 1}, {kYellow, 1}})},
        {QStringLiteral("es"), Bands(true, {{QColor(198, 11, 30), 1}, {kYellow, 2}, {QColor(198, 11, 30), 1}})},
        {QStringLiteral("it"), Bands(false, {{kGreen, 1}, {kWhite, 1}, {kRed, 1}})},
        {QStringLiteral("nl"), Bands(true, {{QColor(174, 28, 40), 1}, {kWhite, 1}, {QColor(33, 70, 139), 1}})},
        {QStringLiteral("be"), Bands(false, {{kBlack, 1}, {QColor(253, 218, 36), 1}, {QColor(239, 51, 64), 1}})},
        {QStringLiteral("pl"), Bands(true, {{kWhite, 1}, {QColor(220, 20, 60), 1}})},
        {QStringLiteral("ru"), Bands(true, {{kWhite, 1}, {QColor(0, 57, 166), 1}, {QColor(213, 43, 30), 1}})},
        {QStringLiteral("th"), Bands(true, {{QColor(165, 25, 49), 1}, {kWhite, 1}, {QColor(45, 42, 74), 2}, {kWhite, 1}, {QColor(165, 25, 49), 1}})},
        {QStringLiteral("se"), Nordic(QColor(0, 106, 167), QColor(254, 204, 0))},
        {QStringLiteral("no"), Nordic(QColor(186, 12, 47), kWhite, QColor(0, 32, 91))},
        {QStringLiteral("dk"), Nordic(QColor(200, 16, 46), kWhite)},
        {QStringLiteral("fi"), Nordic(kWhite, QColor(0, 47, 108))},
        {QStringLiteral("ch"), swiss},
        {QStringLiteral("pt"), portugal},
        {QStringLiteral("br"), brazil},
        {QStringLiteral("cn"), china},
        {QStringLiteral("zh"), china},
        {QStringLiteral("hk"), china},
        {QStringLiteral("in"), india},
        {QStringLiteral("jp"), japan},
        {QStringLiteral("he"), israel},
        {QStringLiteral("il"), israel},
        {QStringLiteral("ar"), arabic},
        {QStringLiteral("mt"), malta},
        {QStringLiteral("za"), southAfrica},
    };
}

// Renders one drawing at the given size. A new QImage holds undefined pixels, so it is filled
// first; white is also what partly covered edge pixels blend with.
QImage Picture(const Draw& draw, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, w, h);
    return image;
}

// Saves a picture as GIF through ImageMagick's convert (run with no shell).
void SaveGif(const QImage& image, const QString& data, const QString& relative, const QString& scratch) {
    // One scratch name serves every flag: the call returns only once convert has ended, so the
    // next flag can overwrite it.
    const QString png = scratch + QStringLiteral("/flag.png");
    if (!image.save(png, "PNG")) Fail(QStringLiteral("cannot write ") + png);
    QProcess convert;
    // Lets convert's own messages appear in the build's output, next to the failure reported here.
    convert.setProcessChannelMode(QProcess::ForwardedChannels);
    // The arguments go as a list, so spaces in a path need no quoting. OutputPath creates the
    // flags folder if needed, and convert picks the output format from the .gif extension.
    convert.start(QStringLiteral("convert"), {png, OutputPath(data, relative)});
    if (!convert.waitForStarted(30000))
        Fail(QStringLiteral("ImageMagick's convert is needed to write the GIF flags and could not be started (") +
             convert.errorString() + QStringLiteral("); scripts/install-deps.sh installs it"));
    // The checks run in order: not finished within 60 seconds, crashed, or ended with an error
    // code. The exit code means something only after a normal exit, so it is tested last.
    if (!convert.waitForFinished(60000) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        Fail(QStringLiteral("convert failed on ") + relative);
}

}  // namespace

// Writes the PNG first, then the GIFs one after another. DataFolder ends the program with code 2
// on wrong arguments, and Fail ends it with code 1 at the first error, leaving the flags written
// so far in place.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = DataFolder(argc, argv);
    // The folder is removed when scratch is destroyed, so it has to live until the last SaveGif
    // has returned.
    QTemporaryDir scratch;
    if (!scratch.isValid()) Fail(QStringLiteral("no scratch folder for the flags"));
    // Qt can write PNG itself, so this picture needs no convert. It is drawn afresh at 30 x 20
    // rather than scaled up from the 24 x 16 flag, which Union allows because it works from the
    // rectangle's size.
    SavePicture(Picture([](QPainter& p, double w, double h) { Union(p, QRectF(0, 0, w, h)); }, 30, 20), data,
                QStringLiteral("flags/uk.png"));
    for (const auto& [code, draw] : CountryFlags())
        SaveGif(Picture(draw, 24, 16), data, QStringLiteral("flags/") + code + QStringLiteral(".gif"), scratch.path());
    return 0;
}
