#pragma once
// What recording replay frames asks of the main window: whether the replay
// window records (its ChkRecord is 1) and into which folder (TxtOutPath),
// the current view saved as a bitmap, and the count shown (LblFrameCount).
#include <QString>

class FrameCapture {
public:
    virtual ~FrameCapture() = default;

    virtual bool RecordingFrames() const = 0;
    virtual QString FrameOutPath() const = 0;
    // The current view's back buffer saved as a bitmap file; false while no
    // view is current.
    virtual bool SaveCurrentView(const QString& file) = 0;
    virtual void ShowFrameCount(const QString& text) = 0;
};
