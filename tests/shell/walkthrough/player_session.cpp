#include "player_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <vector>

#ifndef FELTMARK_PROGRAM
#error "FELTMARK_PROGRAM names the built program"
#endif

namespace {

constexpr int kPollMs = 100;

}  // namespace

PlayerSession::PlayerSession() {
    // Xvfb writes the number of the display it took to the descriptor named.
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    xvfb_.start();
    if (!xvfb_.waitForStarted(10000)) return;
    const QDeadlineTimer deadline(20000);
    QByteArray out;
    while (!deadline.hasExpired() && !out.contains('\n')) {
        if (!xvfb_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) break;
        out += xvfb_.readAllStandardOutput();
    }
    const QString number = QString::fromLatin1(out).trimmed();
    if (!number.isEmpty()) display_ = QStringLiteral(":") + number;
}

PlayerSession::~PlayerSession() {
    StopProgram();
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();  // by its own id
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
}

bool PlayerSession::StartProgram() { return StartProgram(QStringLiteral(FELTMARK_PROGRAM), {}); }

bool PlayerSession::StartProgram(const QString& program, const QStringList& arguments) {
    StopProgram();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setWorkingDirectory(QFileInfo(program).absolutePath());
    // Its output goes to a file, not a pipe: a program it starts (an update
    // starting the new program file) inherits the output and would die of a
    // broken pipe once this one has ended and the pipe is closed.
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->setStandardOutputFile(home_.filePath(QStringLiteral("program-output.txt")), QIODevice::Append);
    program_->start(program, arguments);
    return program_->waitForStarted(10000);
}

bool PlayerSession::WaitForExit(int ms) {
    if (!program_) return true;
    const bool ended = WaitUntil([this] { return program_->state() == QProcess::NotRunning; }, ms);
    if (!ended) StopProgram();
    return ended;
}

void PlayerSession::StopProgram() {
    if (!program_ || program_->state() == QProcess::NotRunning) return;
    program_->terminate();
    if (!program_->waitForFinished(5000)) {
        program_->kill();
        program_->waitForFinished(5000);
    }
}

QString PlayerSession::Run(const QString& program, const QStringList& arguments, int ms) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) return {};
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString PlayerSession::Xdotool(const QStringList& arguments) const {
    return Run(QStringLiteral("xdotool"), arguments);
}

QStringList PlayerSession::Windows(const QString& pattern) const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PlayerSession::WindowsOfClass(const QString& pattern) const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), pattern})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QRect PlayerSession::Geometry(const QString& windowId) const {
    const QString out = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QStringLiteral("X="))) x = value.toInt();
        if (line.startsWith(QStringLiteral("Y="))) y = value.toInt();
        if (line.startsWith(QStringLiteral("WIDTH="))) w = value.toInt();
        if (line.startsWith(QStringLiteral("HEIGHT="))) h = value.toInt();
    }
    return QRect(x, y, w, h);
}

QRect PlayerSession::WaitForWindow(const QString& pattern, int ms) const {
    QRect found;
    WaitUntil(
        [&] {
            const QStringList ids = Windows(pattern);
            if (ids.isEmpty()) return false;
            found = Geometry(ids.first());
            return found.width() > 0;
        },
        ms);
    return found;
}

bool PlayerSession::WaitForNoWindow(const QString& pattern, int ms) const {
    return WaitUntil([&] { return Windows(pattern).isEmpty(); }, ms);
}

QRect PlayerSession::MainWindow() const {
    return WaitForWindow(QStringLiteral("^Feltmark [0-9]+\\.[0-9]+\\.[0-9]+d?$"));
}

void PlayerSession::MoveWindow(const QString& windowId, const QPoint& to) const {
    Xdotool({QStringLiteral("windowmove"), windowId, QString::number(to.x()), QString::number(to.y())});
}

void PlayerSession::MoveTo(const QPoint& p) const {
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

void PlayerSession::MoveBy(int dx, int dy) const {
    Xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(dx), QString::number(dy)});
}

void PlayerSession::Click(const QPoint& p, int button) const {
    MoveTo(p);
    ClickHere(button);
}

void PlayerSession::ClickHere(int button) const {
    Xdotool({QStringLiteral("click"), QString::number(button)});
}

void PlayerSession::Press(int button) const { Xdotool({QStringLiteral("mousedown"), QString::number(button)}); }

void PlayerSession::Release(int button) const { Xdotool({QStringLiteral("mouseup"), QString::number(button)}); }

void PlayerSession::Key(const QString& name) const { Xdotool({QStringLiteral("key"), name}); }

QPoint PlayerSession::Pointer() const {
    const QString out = Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    QPoint p(-1, -1);
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("X="))) p.setX(line.mid(2).toInt());
        if (line.startsWith(QStringLiteral("Y="))) p.setY(line.mid(2).toInt());
    }
    return p;
}

bool PlayerSession::Menu(int x, int y) const {
    const QPoint item(x + 40, y);
    const QRect row(x, y - 6, 60, 12);
    const QImage closed = Screen();
    Click(QPoint(x, 8));
    // The menu is open once its item's row has changed.
    const bool open = WaitUntil([&] { return pictures::Changed(closed, Screen(), row) > row.width() * row.height() / 4; });
    if (open) Click(item);
    return open;
}

QImage PlayerSession::Screen() const {
    const QString path = home_.filePath(QStringLiteral("screen.png"));
    QFile::remove(path);
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 30000);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString PlayerSession::Save(const QImage& picture, const QString& name) const {
    const QString file = QStringLiteral("%1-%2-%3.png").arg(prefix_).arg(++saved_, 2, 10, QLatin1Char('0')).arg(name);
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        picture.save(QDir(shots).filePath(file));
    }
    const QString path = home_.filePath(file);
    picture.save(path);
    return path;
}

bool PlayerSession::WaitUntil(const std::function<bool()>& test, int ms) {
    const QDeadlineTimer deadline(ms);
    while (true) {
        if (test()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::msleep(kPollMs);
    }
}

void PlayerSession::Pause(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(std::min<qint64>(kPollMs, std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

QString PlayerSession::DataFolder() const { return home_.filePath(QStringLiteral("data/feltmark/fm/")); }

QString PlayerSession::Log() const {
    QString text;
    QDirIterator it(DataFolder() + QStringLiteral("logs"), {QStringLiteral("*.txt")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) text += QString::fromLatin1(f.readAll());
    }
    return text;
}

qint64 PlayerSession::Stamp(const QString& name) const {
    const QFileInfo info(DataFolder() + name);
    if (!info.exists()) return 0;
    return info.lastModified().toMSecsSinceEpoch() * 1000 + info.size() % 1000;
}

namespace pictures {

namespace {

bool Cloth(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return g > 40 && g > r + 20 && g > b + 10;
}

// Light and grey: the cue ball under the lights (the pink, the yellow and
// the cue's wood are coloured).
bool NearlyWhite(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r > 160 && g > 160 && b > 150 && std::abs(r - g) < 30 && std::abs(g - b) < 40;
}

QRect Inside(const QImage& picture, const QRect& r) { return r.intersected(picture.rect()); }

}  // namespace

double ClothShare(const QImage& picture, const QRect& r) {
    const QRect in = Inside(picture, r);
    if (in.isEmpty()) return 0;
    long cloth = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (Cloth(picture.pixel(x, y))) ++cloth;
    return static_cast<double>(cloth) / (static_cast<double>(in.width()) * in.height());
}

QRect ClothBox(const QImage& picture, const QRect& r) {
    const QRect in = Inside(picture, r);
    QRect box;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (Cloth(picture.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

QPoint WhiteBall(const QImage& picture, const QRect& r, int core) {
    const QRect in = Inside(picture, r);
    if (in.isEmpty()) return {-1, -1};
    // Pixels that start a square of side core whose pixels are all nearly
    // white: inside the ball, never on the table's thin white lines (nor
    // where the ball touches one).
    const int w = in.width(), h = in.height();
    std::vector<char> white(static_cast<size_t>(w) * h, 0), inner(white.size(), 0);
    auto idx = [&](int x, int y) { return static_cast<size_t>(y) * w + x; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) white[idx(x, y)] = NearlyWhite(picture.pixel(in.left() + x, in.top() + y));
    for (int y = 0; y + core <= h; ++y)
        for (int x = 0; x + core <= w; ++x) {
            bool all = true;
            for (int dy = 0; dy < core && all; ++dy)
                for (int dx = 0; dx < core && all; ++dx) all = white[idx(x + dx, y + dy)] != 0;
            inner[idx(x, y)] = all;
        }
    // The largest patch of such pixels is the ball.
    long best = 0;
    QPoint centre(-1, -1);
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (inner[idx(x, y)] != 1) continue;
            long count = 0, sx = 0, sy = 0;
            stack.assign(1, QPoint(x, y));
            inner[idx(x, y)] = 2;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                sx += p.x();
                sy += p.y();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || inner[idx(q.x(), q.y())] != 1) continue;
                    inner[idx(q.x(), q.y())] = 2;
                    stack.push_back(q);
                }
            }
            if (count > best) {
                best = count;
                centre = QPoint(in.left() + static_cast<int>(sx / count), in.top() + static_cast<int>(sy / count));
            }
        }
    }
    return centre;
}

int Changed(const QImage& a, const QImage& b, const QRect& r) {
    const QRect in = Inside(a, r).intersected(b.rect());
    int changed = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed;
}

}  // namespace pictures
