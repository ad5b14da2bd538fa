#pragma once
// The tiling surface textures of the table and the room, each drawn from
// seeded noise so that it tiles without seams: cloth, wood, burr, leather,
// floor boards and bricks.
#include <QImage>
#include <QPointF>

#include "media_support.h"

namespace media {

// The colour t of the way from a to b (t clamped to 0..1).
inline QRgb Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// Woven wool: a fine random fibre speckle over a slow cloudy variation, with
// faint diagonal twill and a nap that runs along the table (x).
inline QImage Baize(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    const ValueNoise cloud(8, 8, 11), fibre(size / 2, size / 2, 12), streak(4, 64, 13);
    Random random(14);
    const QColor dark(18, 92, 38), light(44, 140, 64);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = double(x) / size, v = double(y) / size;
            double t = 0.5 + 0.35 * (cloud.Tile(u, v, 3) - 0.5);
            t += 0.30 * (fibre.Tile(u, v) - 0.5);
            t += 0.12 * (streak.Tile(u, v) - 0.5);  // the nap: long streaks along x
            t += 0.05 * (((x + y) % 4) < 2 ? 1 : -1);                   // twill
            t += random.Gauss(0.06);
            image.setPixel(x, y, Mix(dark, light, t));
        }
    }
    return image;
}

// Wood: rings around a distant centre, bent by noise, with fine pores along
// the grain. The grain runs along x; period in both directions.
inline QImage Wood(int w, int h, const QColor& early, const QColor& late, double rings, uint32_t seed) {
    QImage image(w, h, QImage::Format_RGB32);
    const ValueNoise bend(4, 8, seed), pores(8, 64, seed + 1), figure(4, 4, seed + 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const double warp = 1.6 * bend.Tile(u, v, 3);
            const double ring = v * rings + warp * 0.9;
            double t = 0.5 + 0.5 * std::sin(ring * 2 * kPi);
            t = std::pow(t, 3.0);                                          // thin dark late wood
            t += 0.25 * (pores.Tile(u, v) - 0.5);       // pores stretched along x
            t += 0.20 * (figure.Tile(u, v, 2) - 0.5);   // light and dark figure
            image.setPixel(x, y, Mix(early, late, t));
        }
    }
    return image;
}

// Burr: wavy grain swirling round small dark knot eyes.
inline QImage Burr(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    Random random(33);
    std::vector<QPointF> knots;
    for (int i = 0; i < 24; ++i) knots.emplace_back(random.Uniform(0, w), random.Uniform(0, h));
    const ValueNoise swirl(8, 2, 31);
    const QColor gold(190, 130, 64), brown(78, 40, 16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rings about the nearest knot (wrapping), bent by the swirl.
            double nearest = 1e9;
            for (const QPointF& k : knots) {
                const double dx = std::min(std::abs(x - k.x()), w - std::abs(x - k.x()));
                const double dy = std::min(std::abs(y - k.y()), h - std::abs(y - k.y()));
                nearest = std::min(nearest, std::hypot(dx, dy));
            }
            const double bend = swirl.Tile(double(x) / w, double(y) / h, 3);
            double t = 0.5 + 0.5 * std::sin((nearest / 2.2 + bend * 6) * kPi);
            t = 0.25 + 0.45 * t * t;
            if (nearest < 1.6) t = 0.95;  // the eye itself
            image.setPixel(x, y, Mix(gold, brown, t));
        }
    }
    return image;
}

// Leather: a dark hide with raised pebbles (cells of a jittered grid) and
// the creases between them.
inline QImage Leather(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    const int cells = 24;
    Random random(41);
    std::vector<QPointF> centres;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            centres.emplace_back((i + random.Uniform(0.15, 0.85)) * size / cells, (j + random.Uniform(0.15, 0.85)) * size / cells);
    const ValueNoise tone(4, 4, 42);
    const QColor crease(34, 18, 10), top(104, 58, 30);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances to the nearest two pebble centres (wrapping).
            double d1 = 1e9, d2 = 1e9;
            const int ci = x * cells / size, cj = y * cells / size;
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int i = (ci + di + cells) % cells, j = (cj + dj + cells) % cells;
                    QPointF c = centres[static_cast<size_t>(j * cells + i)];
                    c += QPointF(((ci + di) - i) * double(size) / cells, ((cj + dj) - j) * double(size) / cells);
                    const double d = std::hypot(c.x() - x, c.y() - y);
                    if (d < d1) { d2 = d1; d1 = d; } else if (d < d2) d2 = d;
                }
            }
            const double edge = std::clamp((d2 - d1) / 2.0, 0.0, 1.0);  // 0 in a crease
            double t = 0.45 + 0.4 * edge - 0.3 * d1 / (double(size) / cells);
            t += 0.3 * (tone.Tile(double(x) / size, double(y) / size, 2) - 0.5);
            image.setPixel(x, y, Mix(crease, top, t));
        }
    }
    return image;
}

// Oak boards: four boards across, each with its own grain offset and tone,
// dark joints between boards and staggered end joints.
inline QImage Floor(int size) {
    const QImage grain = Wood(size, size, QColor(196, 150, 96), QColor(120, 78, 40), 10, 51);
    QImage image(size, size, QImage::Format_RGB32);
    const int boards = 4, board = size / boards;
    Random random(52);
    for (int b = 0; b < boards; ++b) {
        const int shift = random.Below(size);
        const double tone = random.Uniform(0.85, 1.1);
        const int joint = (b * size / boards + random.Below(size / 2)) % size;
        for (int y = b * board; y < (b + 1) * board; ++y) {
            for (int x = 0; x < size; ++x) {
                QColor c = QColor(grain.pixel((x + shift) % size, (y * 3 + shift) % size));
                c = Shade(c, tone);
                if (y == b * board || y == b * board + 1 || x == joint) c = Shade(c, 0.45);
                image.setPixel(x, y, c.rgb());
            }
        }
    }
    return image;
}

// Bricks in stretcher bond: eight courses of two bricks each, every brick
// its own shade with speckle, pale mortar between.
inline QImage Bricks(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    const int courses = 8, perCourse = 2;
    const int ch = size / courses, bw = size / perCourse, mortar = 3;
    Random random(61);
    std::vector<double> tones(courses * perCourse);
    for (double& t : tones) t = random.Uniform(0.75, 1.15);
    const ValueNoise speckle(64, 64, 62), grime(8, 8, 63);
    const QColor brick(150, 62, 40), lime(178, 170, 152);
    for (int y = 0; y < size; ++y) {
        const int course = y / ch;
        const int shift = (course % 2) * bw / 2;
        for (int x = 0; x < size; ++x) {
            const int xs = (x + shift) % size;
            const int index = course * perCourse + xs / bw;
            const bool inMortar = (y % ch) < mortar || (xs % bw) < mortar;
            const double n = speckle.Tile(double(x) / size, double(y) / size);
            const double g = grime.Tile(double(x) / size, double(y) / size, 3);
            QColor c = inMortar ? Shade(lime, 0.85 + 0.2 * n) : Shade(brick, tones[static_cast<size_t>(index)] * (0.8 + 0.4 * n));
            c = Shade(c, 0.8 + 0.3 * g);
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

}  // namespace media
