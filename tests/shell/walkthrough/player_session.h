#pragma once
// The program as a new player meets it: the built program started as a
// process of its own on a private virtual display (so no other test's
// windows or pointer get in the way), on a fresh data folder, driven by real
// X input events through xdotool and looked at through screenshots of the
// whole display. Every wait polls for what it waits for until a deadline,
// never for a fixed time; the program and the display are stopped by their
// process ids.
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class PlayerSession {
public:
    // The longest any one wait lasts, milliseconds: long enough for a slow
    // machine drawing in software, short enough to end a hung run.
    static constexpr int kWaitMs = 90000;
    // The ceiling for a started program's first window: a sanitized program
    // on a loaded machine may take minutes to show it.
    static constexpr int kFirstWindowMs = 300000;

    // A display of its own, of the size screen gives ("WIDTHxHEIGHTxDEPTH").
    explicit PlayerSession(const QString& screen = QStringLiteral("1280x1024x24"));
    // A second player at the display of first (which must outlive it), with
    // a data folder of its own. Both look only at their own program's
    // windows from then on.
    explicit PlayerSession(PlayerSession& first);
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    // The display is up and takes clients (false when no Xvfb started
    // could be connected to).
    bool DisplayUp() const { return !display_.isEmpty(); }
    // Starts the program on the data folder of this session (kept between
    // starts, so a second start finds the settings the first one left).
    bool StartProgram();
    // The same with another program file and arguments (a copy of the built
    // one, say), run in its own folder.
    bool StartProgram(const QString& program, const QStringList& arguments);
    // Waits for the program to end by itself; kills it by its id after the
    // wait. True when it ended by itself.
    bool WaitForExit(int ms = kWaitMs);
    bool ProgramRunning() const { return program_ && program_->state() != QProcess::NotRunning; }
    void StopProgram();
    // The web addresses the program asked the desktop to open, oldest first:
    // its desktop opener (xdg-open) is one that only writes them down.
    QStringList OpenedAddresses() const;

    // The visible top-level windows whose title matches pattern (a regular
    // expression, as xdotool takes it), by X window id; of this session's
    // program only when the display is shared.
    QStringList Windows(const QString& pattern) const;
    // The same by the window's class: the program file's name (an untitled
    // box has no title of its own to match).
    QStringList WindowsOfClass(const QString& pattern) const;
    // Every visible top-level window, titled or not (menus and other popups
    // have no title of their own).
    QStringList AllWindows() const;
    // Waits for a visible window that is not one of before (a popup, a
    // dialog) and returns its id; empty when none came.
    QString WaitForNewWindow(const QStringList& before, int ms = kWaitMs) const;
    // The geometry of the first visible window whose title matches, waiting
    // for it; an empty rectangle when none came.
    QRect WaitForWindow(const QString& pattern, int ms = kWaitMs) const;
    // Waits until no visible window's title matches.
    bool WaitForNoWindow(const QString& pattern, int ms = kWaitMs) const;
    QRect Geometry(const QString& windowId) const;
    // The title of the program's main window and its geometry.
    QRect MainWindow() const;
    // A window dragged aside (there is no window manager to drag its title
    // bar): its top-left corner put at to.
    void MoveWindow(const QString& windowId, const QPoint& to) const;

    // Real input: pointer moves, clicks (button 1 left, 3 right), presses
    // and releases, keys by their X names ("Escape", "BackSpace", "2").
    void MoveTo(const QPoint& p) const;
    void MoveBy(int dx, int dy) const;
    void Click(const QPoint& p, int button = 1) const;
    void ClickHere(int button = 1) const;
    void Press(int button = 1) const;
    void Release(int button = 1) const;
    void Key(const QString& name) const;
    // Text typed key by key into the window with the focus.
    void Type(const QString& text) const;
    // Where the pointer is now.
    QPoint Pointer() const;
    // Opens the menu whose title is at x on the main window's bar (its top
    // at the screen's top) and, once its popup shows, clicks its item at
    // height y and waits for the popup to close.
    bool Menu(int x, int y) const;

    // The whole display.
    QImage Screen() const;
    // The pictures saved are named after prefix (the path being walked).
    void SetPictureNames(const QString& prefix) { prefix_ = prefix; }
    // Saves a picture under name into FELTMARK_SHOTS (when set) and into the
    // session's folder; returns the path in the session's folder.
    QString Save(const QImage& picture, const QString& name) const;

    // Polls test until it holds or ms have passed.
    static bool WaitUntil(const std::function<bool()>& test, int ms = kWaitMs);
    // Lets the program run on for about ms (for pictures to settle), checking
    // that it is still running.
    static void Pause(int ms);

    // The program's process id (0 while it is not running).
    qint64 ProgramId() const { return program_ ? program_->processId() : 0; }
    // The data folder ($XDG_DATA_HOME/feltmark/fm/) and files in it.
    QString DataFolder() const;
    QString Log() const;
    // What the program (and each program started with its output) wrote on
    // its standard output and error, this session.
    QString ProgramOutput() const;
    // The display's own state for a failure's report: whether its Xvfb still
    // runs (or how it ended) and the end of what it wrote on its error output.
    QString DisplayReport();
    // The modification count of a file of the data folder: changes every
    // time the program writes it (0 while it does not exist).
    qint64 Stamp(const QString& name) const;

private:
    // Starts an Xvfb of the given screen; returns its display (":N"), empty
    // when it wrote no number.
    QString StartDisplay(const QString& screen);
    // Stops the session's Xvfb by its id, if it runs.
    void StopDisplay();
    // A client can connect to display now; said gets what it wrote.
    bool DisplayAnswers(const QString& display, QString* said) const;
    QString Run(const QString& program, const QStringList& arguments, int ms = 15000) const;
    QString Xdotool(const QStringList& arguments) const;

    QTemporaryDir home_;
    QProcess xvfb_;
    QString display_;
    // What each display that took no client said, for the display's report.
    QString refused_;
    bool shared_ = false;
    std::unique_ptr<QProcess> program_;
    mutable int saved_ = 0;
    QString prefix_;
};

// Pixel tests of a screenshot.
namespace pictures {
// The share of pixels in r whose colour is the table's cloth (green well
// above red and blue).
double ClothShare(const QImage& picture, const QRect& r);
// The bounding box of the cloth pixels inside r.
QRect ClothBox(const QImage& picture, const QRect& r);
// The centre of the cue ball inside r: the largest patch of pixels that
// start a nearly white square of side core (the table's white lines are
// thinner); (-1, -1) when there is none.
QPoint WhiteBall(const QImage& picture, const QRect& r, int core);
// Pixels that differ between a and b inside r.
int Changed(const QImage& a, const QImage& b, const QRect& r);
// The links shown inside r (a page of the program's browser: blue text), by
// their centres, in reading order.
QList<QPoint> Links(const QImage& picture, const QRect& r);
// The fields of a form shown inside r (text fields, drop-down lists,
// buttons: rectangles outlined in the style's grey line), in reading order.
QList<QRect> Fields(const QImage& picture, const QRect& r);
}  // namespace pictures
