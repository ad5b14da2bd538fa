#pragma once
// What a view asks of the view set and of the main window: the rectangle
// stored when a drag began, the current view, and the main window's
// controls that are laid over the current view (the sizing strips, the
// title strip and close button, the help frame and its browser, the chat
// browsers). The layout file is saved through the camera host's SaveLayout,
// the drawing area's size comes from the engine host.
//
// The base class has no drag, no current view and none of the controls;
// the view set installs its own.
#include "platform/gfx/device_records.h"

class ClsView;
class QWidget;

struct ViewControls {
    QWidget* Hgrab = nullptr;    // the horizontal sizing strip
    QWidget* Vgrab = nullptr;    // the vertical sizing strip
    QWidget* GrabBar = nullptr;  // the title strip
    QWidget* PbClose = nullptr;  // the close button
    QWidget* helpframe = nullptr;
    QWidget* Wbhelp = nullptr;   // the help browser, inside helpframe
    QWidget* chat = nullptr;     // the chat browser, inside the chat frame
    QWidget* compose = nullptr;  // the compose browser, inside the chat frame
};

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The FormRect of the view being moved or sized, taken when the drag began.
    virtual RECT Storedrect() const { return {}; }
    // The current view; nullptr when there is none.
    virtual ClsView* Currentview() { return nullptr; }
    virtual ViewControls Controls() { return {}; }
};

ViewHost& TheViewHost();
// Installs a host (nullptr restores the one that has nothing). The caller
// keeps ownership.
void InstallViewHost(ViewHost* host);
