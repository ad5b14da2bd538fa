#pragma once
// Helpers shared by the programs that write the shipped pictures and sounds:
// the output folder from the command line, saving pictures and 16-bit mono
// wave files below it, a seeded random source (the same data on every build)
// and smooth value noise for grain and texture.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace media {

constexpr double kPi = 3.14159265358979323846;

// The data folder named by the one argument; ends the program with a usage
// message otherwise.
inline QString DataFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argc > 0 ? argv[0] : "datagen");
        std::exit(2);
    }
    return QString::fromLocal8Bit(argv[1]);
}

[[noreturn]] inline void Fail(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// The full path of relative ("pics/baize.jpg") below the data folder, its
// folder made when missing.
inline QString OutputPath(const QString& data, const QString& relative) {
    const QString path = data + QLatin1Char('/') + relative;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) Fail(QStringLiteral("cannot make the folder of ") + path);
    return path;
}

// Saves a picture; the format follows the file's extension (jpg at quality 92).
inline void SavePicture(const QImage& image, const QString& data, const QString& relative) {
    const QString path = OutputPath(data, relative);
    const bool jpeg = relative.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
    const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!out.save(path, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) Fail(QStringLiteral("cannot write ") + path);
}

// Writes samples (-1..1, clipped) as a 16-bit mono PCM wave file.
inline void SaveWave(const std::vector<float>& samples, int rate, const QString& data, const QString& relative) {
    const QString path = OutputPath(data, relative);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) Fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + QString::fromUtf8(sf_strerror(nullptr)));
    std::vector<float> clipped(samples.size());
    std::transform(samples.begin(), samples.end(), clipped.begin(), [](float s) { return std::clamp(s, -1.0f, 1.0f); });
    const sf_count_t written = sf_writef_float(file, clipped.data(), static_cast<sf_count_t>(clipped.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(clipped.size())) Fail(QStringLiteral("short write to ") + path);
}

// The one random source of a program, seeded so that every build writes the same files.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    // Uniform in [lo, hi).
    double Uniform(double lo = 0.0, double hi = 1.0) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
    // Normally distributed.
    double Gauss(double sd = 1.0) { return std::normal_distribution<double>(0.0, sd)(engine_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

private:
    std::mt19937 engine_;
};

// Smooth value noise on a lattice that wraps every periodX cells across and
// periodY cells down, so that a texture sampling it at (u * periodX, v *
// periodY) for u, v in [0, 1) tiles without seams (and so do its octaves).
class ValueNoise {
public:
    ValueNoise(int periodX, int periodY, uint32_t seed)
        : px_(periodX), py_(periodY), values_(static_cast<size_t>(periodX * periodY)) {
        Random random(seed);
        for (double& v : values_) v = random.Uniform();
    }

    // Noise in [0, 1] at (x, y) in lattice cells.
    double At(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const double tx = Smooth(x - fx), ty = Smooth(y - fy);
        const int x0 = Wrap(static_cast<int>(fx), px_), y0 = Wrap(static_cast<int>(fy), py_);
        const int x1 = Wrap(x0 + 1, px_), y1 = Wrap(y0 + 1, py_);
        const double a = Value(x0, y0) + (Value(x1, y0) - Value(x0, y0)) * tx;
        const double b = Value(x0, y1) + (Value(x1, y1) - Value(x0, y1)) * tx;
        return a + (b - a) * ty;
    }

    // Several octaves, each of double frequency and half weight; [0, 1].
    double Fractal(double x, double y, int octaves) const {
        double sum = 0, weight = 1, total = 0, scale = 1;
        for (int i = 0; i < octaves; ++i) {
            sum += At(x * scale, y * scale) * weight;
            total += weight;
            weight *= 0.5;
            scale *= 2;
        }
        return sum / total;
    }

    // Sampled at (u, v) in [0, 1) of a tiling picture.
    double Tile(double u, double v, int octaves = 1) const { return Fractal(u * px_, v * py_, octaves); }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    static int Wrap(int i, int n) { return ((i % n) + n) % n; }
    double Value(int x, int y) const { return values_[static_cast<size_t>(y * px_ + x)]; }

    int px_, py_;
    std::vector<double> values_;
};

// A colour scaled by f (clamped), alpha kept.
inline QColor Shade(const QColor& c, double f) {
    const auto s = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(s(c.red()), s(c.green()), s(c.blue()), c.alpha());
}

}  // namespace media
