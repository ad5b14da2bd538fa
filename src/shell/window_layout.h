#pragma once
// Where the main window goes at start, and what a resize does: the thin
// bar along the top edge follows the width, the frame drawing is asked to
// rebuild for the new size, the strip along the bottom edge is repainted
// and the placement is remembered in the settings store, in ten-
// thousandths of the screen.
#include <QRect>

struct WindowPlacement {
    bool Maximised = true;
    QRect rect;  // the outer window rectangle when not maximised
};

// The placement stored in the settings: "Maximised" (default "y") "y"
// maximises; otherwise "MLeft", "MTop", "Mwidth", "Mheight" (defaults 100,
// 100, 9000, 9000) as fractions of screen, repaired: a negative left gives
// 10 %, 10 %, 80 %, 80 %; a negative top becomes 0; a width or height below
// a tenth or above the whole screen becomes 90 % of it.
WindowPlacement StoredPlacement(const QRect& screen);

// What a resize reads of the main window and does to its controls.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    virtual int Width() const = 0;   // the window's size
    virtual int Height() const = 0;
    virtual bool Minimised() const = 0;
    virtual bool Maximised() const = 0;
    // The window's outer rectangle and the primary screen's, in pixels.
    virtual QRect OuterRect() const = 0;
    virtual QRect ScreenRect() const = 0;
    virtual bool EngineExists() const = 0;
    // BuffMeter to (0, 0, width, 2).
    virtual void PlaceBuffMeter(int width) = 0;
    // Paints the 16 pixels along the bottom edge in the background colour.
    virtual void PaintBottomStrip() = 0;
};

class WindowLayout {
public:
    // The window's resize and window-state handler. Errors end it silently.
    void Form_Resize(LayoutWindow& window);

private:
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};
