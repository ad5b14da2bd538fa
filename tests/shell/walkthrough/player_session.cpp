/*
 * Runs a program as a child process on an X display, drives it by starting an xdotool process for
 * each action, and reads the outcome from window ids, files and screenshots of the root window.
 * The constructor has to leave an answering display in display_ before StartProgram can launch
 * anything useful on it; home_ then holds the program's data, settings, opener script and output.
 * The helpers that wait do so through WaitUntil, which repeats a test until a deadline, so a
 * window that never comes gives an empty or false result. The functions in pictures work on the
 * screenshots alone and keep no state: they sort pixels by colour and derive shares, boxes,
 * centres and outlines from them.
 */
#include "player_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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

// The sleep between two tests of a wait. A wait can overrun its deadline by about this much, plus
// the time its last test takes.
constexpr int kPollMs = 100;

}  // namespace

PlayerSession::PlayerSession(const QString& screen) {
    // A display is used only once a client has connected to it: twice a
    // program could not connect to a display whose Xvfb had written its
    // number and still ran. Such a display is stopped and another started;
    // what each one that took no client said goes into the display's report.
    constexpr int kTries = 3;
    // One call of DisplayAnswers can itself block for up to 10 + 15 + 5 seconds, so a test begun
    // just before this limit carries the wait well past it.
    constexpr int kAnswerMs = 30000;
    for (int attempt = 0; attempt < kTries && display_.isEmpty(); ++attempt) {
        // On the first pass nothing runs and this returns at once. Later it ends the display that
        // failed, because one QProcess cannot be started again while its process is still running.
        StopDisplay();
        const QString candidate = StartDisplay(screen);
        if (candidate.isEmpty()) continue;
        QString said;
        if (WaitUntil([&] { return DisplayAnswers(candidate, &said); }, kAnswerMs)) {
            display_ = candidate;
        } else {
            // Reading the error output empties its buffer, so it has to be kept here for
            // DisplayReport. The arg with three texts fills all places in one pass, so a percent
            // sign inside a text is not taken for a place.
            refused_ += QStringLiteral("Xvfb on %1 took no client (%2); it wrote:\n%3\n")
                            .arg(candidate, said.trimmed(), QString::fromLocal8Bit(xvfb_.readAllStandardError()));
        }
    }
}

QString PlayerSession::StartDisplay(const QString& screen) {
    // Xvfb writes the number of the display it took to the descriptor named.
    // It does not reset when its last client leaves (the constructor's check
    // is a client), so the program never meets a display in the middle of a
    // reset.
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    // Descriptor 1 is standard output, which QProcess hands over as a pipe; that is where the loop
    // below reads the number.
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-noreset")});
    xvfb_.start();
    if (!xvfb_.waitForStarted(10000)) return {};
    const QDeadlineTimer deadline(20000);
    QByteArray out;
    // The number may arrive in pieces. Reading on to the newline keeps display 12 from being taken
    // for display 1 when only its first digit has come.
    while (!deadline.hasExpired() && !out.contains('\n')) {
        // The deadline can pass between the loop's test and this call, so at least 1 ms is asked
        // for. False means that time ran out or Xvfb ended, and reading stops either way.
        if (!xvfb_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) break;
        out += xvfb_.readAllStandardOutput();
    }
    const QString number = QString::fromLatin1(out).trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + number;
}

// Asks first and kills only after 5 seconds. A session that shares another's display never started
// an Xvfb of its own, so it returns at once and leaves the first session's display running.
void PlayerSession::StopDisplay() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.terminate();  // by its own id
    if (!xvfb_.waitForFinished(5000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
}

// True only when xdotool connected and ended with code 0. A client that fails still leaves its
// message in said, while one that cannot start or hangs leaves said as it was, so the caller keeps
// the text of an earlier try.
bool PlayerSession::DisplayAnswers(const QString& display, QString* said) const {
    // A client in the environment the program gets.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    // Error messages go to the error output; merging the channels brings them into said.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    if (!p.waitForStarted(10000)) return false;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    *said = QString::fromLocal8Bit(p.readAll());
    // The exit code means something only after a normal exit, so the status is tested with it.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Setting shared_ on both sides makes each session's Windows search by process id from now on,
// which is why first is not const. xvfb_ stays without a program name, and DisplayReport knows a
// sharing session by that.
PlayerSession::PlayerSession(PlayerSession& first) : display_(first.display_), shared_(true) { first.shared_ = true; }

// The program goes first, while its display still exists; otherwise it would lose its X connection
// before it was asked to end. home_ is the first member declared and so is destroyed last, after
// the program has stopped writing there.
PlayerSession::~PlayerSession() {
    StopProgram();
    StopDisplay();
}

bool PlayerSession::StartProgram() { return StartProgram(QStringLiteral(FELTMARK_PROGRAM), {}); }

// Ends a program still running from an earlier start, then launches the new one with its files
// under home_. True means only that the process started; its window has to be waited for
// separately.
bool PlayerSession::StartProgram(const QString& program, const QStringList& arguments) {
    StopProgram();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    // OpenAL Soft's null driver plays into nothing, so no sound device is needed.
    env.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    // Together with removing WAYLAND_DISPLAY this holds Qt to X11. On a Wayland desktop the window
    // could otherwise open there, out of xdotool's reach.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The desktop's opener only notes the address it is given.
    const QString bin = home_.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile opener(bin + QStringLiteral("/xdg-open"));
    if (opener.open(QIODevice::WriteOnly)) {
        // The script appends its first argument as one line, so addresses from several starts
        // gather in opened.txt in the order they were asked for. The quotes around the path keep a
        // folder name with spaces in one piece.
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + home_.filePath(QStringLiteral("opened.txt")).toLocal8Bit() +
                     "\"\n");
        opener.close();
        // A search of PATH passes over files that are not executable.
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    }
    // The folder must come before the rest of PATH, or the system's own xdg-open would be found
    // first.
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // Replacing the object destroys the previous QProcess, which StopProgram above has already
    // brought to its end.
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setWorkingDirectory(QFileInfo(program).absolutePath());
    // Its output goes to a file, not a pipe: a program it starts (an update
    // starting the new program file) inherits the output and would die of a
    // broken pipe once this one has ended and the pipe is closed.
    program_->setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the output of earlier starts, so ProgramOutput covers the whole session.
    program_->setStandardOutputFile(home_.filePath(QStringLiteral("program-output.txt")), QIODevice::Append);
    program_->start(program, arguments);
    return program_->waitForStarted(10000);
}

QStringList PlayerSession::OpenedAddresses() const {
    QFile f(home_.filePath(QStringLiteral("opened.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A session that never started a program counts as ended. When time runs out the program is
// stopped here, so it is no longer left running on return.
bool PlayerSession::WaitForExit(int ms) {
    if (!program_) return true;
    // state() changes only once Qt has handled the child's end; the processEvents in WaitUntil
    // lets that happen.
    const bool ended = WaitUntil([this] { return program_->state() == QProcess::NotRunning; }, ms);
    if (!ended) StopProgram();
    return ended;
}

// Asks the program to end, and kills it if it is still there after 5 seconds. The QProcess object
// is kept, so its state can still be read afterwards.
void PlayerSession::StopProgram() {
    if (!program_ || program_->state() == QProcess::NotRunning) return;
    program_->terminate();
    if (!program_->waitForFinished(5000)) {
        program_->kill();
        program_->waitForFinished(5000);
    }
}

// Runs a helper to its end and returns only its standard output. A failed start, a timeout and a
// helper that prints nothing all give an empty string, and the exit code is not looked at.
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
    QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible")};
    if (shared_) {
        // With no program running the id would be 0. Returning nothing here also lets
        // WaitForNoWindow succeed as soon as the program has ended.
        if (!ProgramRunning()) return {};
        // xdotool by default accepts a window that meets any one condition; --all demands both the
        // process id and the title.
        search << QStringLiteral("--all") << QStringLiteral("--pid") << QString::number(ProgramId());
    }
    search << QStringLiteral("--name") << pattern;
    return Xdotool(search).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Searches by class alone, without the process id, also when the display is shared.
QStringList PlayerSession::WindowsOfClass(const QString& pattern) const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), pattern})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The pattern is one dot, which matches any class that has at least one character, so untitled
// popups are found too.
QStringList PlayerSession::AllWindows() const {
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral(".")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// before must be listed ahead of the action that opens the window. Taken afterwards it may already
// hold the new window, and the wait would then run to its end.
QString PlayerSession::WaitForNewWindow(const QStringList& before, int ms) const {
    QString found;
    WaitUntil(
        [&] {
            // A window can vanish between the listing and the query. Geometry then gives width 0
            // and the window is passed over.
            for (const QString& id : AllWindows())
                if (!before.contains(id) && Geometry(id).width() > 0) {
                    found = id;
                    return true;
                }
            return false;
        },
        ms);
    return found;
}

// Reads the NAME=value lines of xdotool's shell format: "WIDTH=1280" sets w to 1280. Without
// output all four values stay 0, and callers take a width of 0 to mean that there is no window.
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
            // When several titles match, the first id that xdotool prints decides.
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
    // Matches the name, three numbers split by dots and an optional d. The anchors keep out
    // windows whose longer title merely contains this.
    return WaitForWindow(QStringLiteral("^Feltmark [0-9]+\\.[0-9]+\\.[0-9]+d?$"));
}

void PlayerSession::MoveWindow(const QString& windowId, const QPoint& to) const {
    Xdotool({QStringLiteral("windowmove"), windowId, QString::number(to.x()), QString::number(to.y())});
}

void PlayerSession::MoveTo(const QPoint& p) const {
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

void PlayerSession::MoveBy(int dx, int dy) const {
    // The two dashes end the options; without them an offset such as -5 would be read as one.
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

void PlayerSession::Type(const QString& text) const {
    // The delay is in milliseconds for each key, and Run allows 15000 ms by default, so about 250
    // keys fill the time of one call.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// Stays at (-1, -1) when xdotool prints nothing. A line such as "X=640" gives 640 once its first
// two characters are cut off.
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
    // Listed before the click, so that the popup is the one window not in the list.
    const QStringList closed = AllWindows();
    Click(QPoint(x, 8));
    // The menu is open once its popup window shows (the pictures under the
    // bar change by themselves as the views draw).
    const QString popup = WaitForNewWindow(closed);
    if (popup.isEmpty()) return false;
    // y is a height on the screen, not within the popup; the 40 pixels move the click sideways
    // from the title's x.
    Click(QPoint(x + 40, y));
    // The popup's closing shows that the click was taken, not that the item's action is done.
    return WaitUntil([&] { return !AllWindows().contains(popup); });
}

QImage PlayerSession::Screen() const {
    const QString path = home_.filePath(QStringLiteral("screen.png"));
    // If import fails there is then no file and the picture is null. An old file left in place
    // would pass for a new screenshot.
    QFile::remove(path);
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 30000);
    // One fixed format without transparency lets two screenshots be compared pixel by pixel in
    // Changed.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The counter keeps pictures apart and in the order they were saved: with prefix "walk", the third
// picture, saved as "table", becomes walk-03-table.png.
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

// Tests before looking at the deadline, so even with ms 0 the test runs once, and it runs once
// more after the last sleep. The caller's event queue is served between tests, which is how a
// QProcess learns that its child has ended.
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
        // The last sleep is cut to the time left: a pause of 250 ms sleeps about 100, 100 and 50.
        // The lower bound of 1 covers a deadline that passes after the loop's test.
        QThread::msleep(std::min<qint64>(kPollMs, std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

// This path follows from the XDG_DATA_HOME that StartProgram sets, so the two have to change
// together. Log and Stamp append names directly and need the slash at the end.
QString PlayerSession::DataFolder() const { return home_.filePath(QStringLiteral("data/feltmark/fm/")); }

QString PlayerSession::Log() const {
    // Oldest first, so that the text ends with the latest lines.
    QString text;
    const QDir logs(DataFolder() + QStringLiteral("logs"));
    for (const QFileInfo& info : logs.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly)) text += QString::fromLatin1(f.readAll());
    }
    return text;
}

QString PlayerSession::ProgramOutput() const {
    QFile f(home_.filePath(QStringLiteral("program-output.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QString PlayerSession::DisplayReport() {
    // StartDisplay sets the program name before it starts Xvfb, so the name is empty only in a
    // session that shares a display.
    if (xvfb_.program().isEmpty()) return QStringLiteral("the first player's display ") + display_;
    QString report = QStringLiteral("Xvfb on ") + (display_.isEmpty() ? QStringLiteral("no display") : display_);
    report += xvfb_.state() == QProcess::Running
                  ? QStringLiteral(", running")
                  : QStringLiteral(", ended (exit status %1, code %2)").arg(xvfb_.exitStatus()).arg(xvfb_.exitCode());
    // Reading takes the text out of the process's buffer, so a second report does not repeat it;
    // this is also why the method is not const.
    const QString errors = QString::fromLocal8Bit(xvfb_.readAllStandardError()).right(2000);
    report = errors.isEmpty() ? report : report + QStringLiteral("; it wrote:\n") + errors;
    return refused_.isEmpty() ? report : refused_ + report;
}

// Joins time and size into one number: a file changed at 5000 ms with 12345 bytes gives 5000000 +
// 345 = 5000345. Two writes within the same millisecond still differ when the last three digits of
// their sizes do.
qint64 PlayerSession::Stamp(const QString& name) const {
    const QFileInfo info(DataFolder() + name);
    if (!info.exists()) return 0;
    return info.lastModified().toMSecsSinceEpoch() * 1000 + info.size() % 1000;
}

namespace pictures {

namespace {

// Green must lead red by more than 20 and blue by more than 10. (20, 90, 60) passes; (80, 90, 60)
// fails, because 90 is not above 100.
bool Cloth(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return g > 40 && g > r + 20 && g > b + 10;
}

// Light and grey: the cue ball under the lights (the pink, the yellow and
// the cue's wood are coloured).
bool NearlyWhite(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    // Blue may be a little lower and further off than red, so a warm white such as (200, 190, 155)
    // passes with gaps of 10 and 35. (230, 210, 120) fails on blue.
    return r > 160 && g > 160 && b > 150 && std::abs(r - g) < 30 && std::abs(g - b) < 40;
}

// Cuts the region to the picture, so the loops below never ask for a pixel outside it. A null
// picture gives an empty region.
QRect Inside(const QImage& picture, const QRect& r) { return r.intersected(picture.rect()); }

}  // namespace

// The share is of the part of r that lies within the picture, not of r as given. An empty part
// returns 0 before the division.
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
    // Uniting with an empty box gives the other rectangle, so the first cloth pixel sets the box.
    // A single stray pixel far off is enough to widen it.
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
    // Both are stored row by row and indexed from the clipped region's corner. inner holds 0 for
    // no square, 1 for the start of a square and 2 for a start already counted into a patch.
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
            // Marked when pushed rather than when popped, so that no pixel gets onto the stack
            // twice and the count stays right.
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
            // Of patches of equal size the first in reading order is kept, as only a larger one
            // replaces it.
            if (count > best) {
                best = count;
                // The sums count from the region's corner; adding it turns their mean into a
                // position in the picture.
                centre = QPoint(in.left() + static_cast<int>(sx / count), in.top() + static_cast<int>(sy / count));
            }
        }
    }
    return centre;
}

int Changed(const QImage& a, const QImage& b, const QRect& r) {
    // Only the area both pictures cover is compared, so pictures of different sizes are allowed
    // and the rest is not counted.
    const QRect in = Inside(a, r).intersected(b.rect());
    int changed = 0;
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed;
}

namespace {

// The colour of a link's text and underline (anti-aliased edges aside).
bool LinkBlue(QRgb c) { return qBlue(c) > 180 && qRed(c) < 100 && qGreen(c) < 100; }

}  // namespace

// Finds lines of text first and splits each one into links. A link that wraps onto a second line
// therefore gives one point for each line.
QList<QPoint> Links(const QImage& picture, const QRect& r) {
    const QRect in = Inside(picture, r);
    QList<QPoint> links;
    // Lines of text: runs of pixel rows holding link colour (a gap of up to
    // two rows, between a letter and its underline, stays inside the line).
    int y = in.top();
    while (y <= in.bottom()) {
        auto rowHasLink = [&](int row) {
            for (int x = in.left(); x <= in.right(); ++x)
                if (LinkBlue(picture.pixel(x, row))) return true;
            return false;
        };
        if (!rowHasLink(y)) {
            ++y;
            continue;
        }
        int bottom = y;
        // bottom moves as rows are found. Letters ending at row 18 with an underline at row 21
        // join, since 21 <= 18 + 3; an underline at row 22 would begin a line of its own.
        for (int next = y + 1; next <= in.bottom() && next <= bottom + 3; ++next)
            if (rowHasLink(next)) bottom = next;
        // The links of the line: runs of columns with link colour, apart by
        // more than a blank's width.
        int left = -1, right = -1;
        for (int x = in.left(); x <= in.right(); ++x) {
            bool blue = false;
            for (int row = y; row <= bottom && !blue; ++row) blue = LinkBlue(picture.pixel(x, row));
            if (blue) {
                if (left < 0) left = x;
                right = x;
            } else if (left >= 0 && x - right > 8) {
                // Reached only at the ninth column without link colour: after a last blue column
                // at 50, the link closes at 59. Blue again at 59 or earlier continues the same
                // link.
                links << QPoint((left + right) / 2, (y + bottom) / 2);
                left = -1;
            }
        }
        // A link that reaches the region's right edge has no gap behind it to close it.
        if (left >= 0) links << QPoint((left + right) / 2, (y + bottom) / 2);
        y = bottom + 1;
    }
    return links;
}

namespace {

// The grey a field's outline is drawn in (its rounded corners aside).
bool OutlineGrey(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return std::abs(r - g) < 6 && std::abs(g - b) < 6 && g >= 140 && g <= 200;
}

}  // namespace

QList<QRect> Fields(const QImage& picture, const QRect& r) {
    const QRect in = Inside(picture, r);
    // A point outside the region counts as not grey, so the searches below may step past the edge
    // without checks of their own.
    const auto grey = [&](int x, int y) { return in.contains(x, y) && OutlineGrey(picture.pixel(x, y)); };
    const auto greyRow = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x)
            if (!grey(x, y)) return false;
        return true;
    };
    const auto greyColumn = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y)
            if (!grey(x, y)) return false;
        return true;
    };
    // A field's top edge is a straight grey run (no letter has one that
    // long); its bottom edge is the next such run below it, and its
    // sides are grey columns just outside the run's ends (the corners are
    // rounded) joining the two.
    constexpr int kShortest = 16, kTallest = 80, kCorner = 4;
    QList<QRect> fields;
    for (int y = in.top(); y <= in.bottom(); ++y) {
        int x = in.left();
        while (x <= in.right()) {
            if (!grey(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (grey(end + 1, y)) ++end;
            const int left = x, right = end;
            // Moves past the run before any of the tests below can skip it, so the scan always
            // goes forward.
            x = end + 1;
            if (right - left + 1 < kShortest) continue;
            // Starting 8 rows down leaves at least one row, y + 4, for the side test once 4 rows
            // are taken off at each end. Lower boxes are not found.
            int bottom = y + 2 * kCorner;
            while (bottom <= y + kTallest && !greyRow(bottom, left, right)) ++bottom;
            if (bottom > y + kTallest) continue;
            int side = -1, otherSide = -1;
            // Takes the nearest grey column within 4 pixels of the run's end. For a run from 104
            // to 196, columns 103 down to 100 are tried here and 197 up to 200 for the other side.
            for (int s = left - 1; s >= left - kCorner && side < 0; --s)
                if (greyColumn(s, y + kCorner, bottom - kCorner)) side = s;
            for (int s = right + 1; s <= right + kCorner && otherSide < 0; ++s)
                if (greyColumn(s, y + kCorner, bottom - kCorner)) otherSide = s;
            if (side < 0 || otherSide < 0) continue;
            const QRect field(QPoint(side, y), QPoint(otherSide, bottom));
            bool known = false;
            // An outline two pixels thick yields the same field again from its second row, and a
            // bottom edge can serve as the top of a further box. Both touch a field already listed
            // and are dropped.
            for (const QRect& f : fields) known = known || f.intersects(field);
            if (!known) fields << field;
        }
    }
    return fields;
}

}  // namespace pictures
