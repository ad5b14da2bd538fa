#pragma once
// The computer's running commentary: a few short lines ("rolling up",
// "Snooker behind " and a ball name, ...) that its shot search adds while it
// works and that the cue camera shows while it thinks. Each addition draws a
// frame at once so the words appear during the search; while the computer
// searches its shot that frame is drawn at most once a frame interval (a deep
// search adds thousands of dots), the text itself always kept.
#include <QString>

// What the commentary asks of the main window.
class CommentaryWindow {
public:
    virtual ~CommentaryWindow() = default;
    // "/NOTHINK": no commentary is kept.
    virtual bool nothink() const = 0;
    // The computer searches its shot on the live table.
    virtual bool InComputerGo() const = 0;
    // Seconds between two frames of the frame loop now.
    virtual double FrameInterval() const = 0;
    // A frame drawn without a simulation step.
    virtual void RedrawWithoutTick() = 0;
};

class CommentaryText {
public:
    // The lines, separated by CR LF, newest last.
    const QString& Commentary() const { return text_; }
    // replace: the text becomes text; continueLine: text goes on the last
    // line; neither: a new line, the oldest dropped first once the text is
    // longer than 100 characters. Then a frame (see above). Nothing at all
    // under "/NOTHINK".
    void AddCommentary(CommentaryWindow& window, const QString& text, bool replace, bool continueLine);
    // Empties the text without drawing.
    void Clear() { text_.clear(); }

private:
    QString text_;
    // When the last frame of a search was drawn (HighResClock seconds).
    bool framed_ = false;
    double lastFrame_ = 0;
};
