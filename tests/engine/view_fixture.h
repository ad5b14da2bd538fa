/*
 * Connects a view to hosts whose answers a test can set and whose recorded calls it can read. The
 * constructor installs the hosts and creates the widgets; a test then calls Place and reads the
 * resulting box through Geometry. The destructor removes the hosts again, so that none stays
 * installed for the next test.
 */
#pragma once
// A view on a plain picture box inside a 1000 x 500 drawing area, with the
// view set, the camera host and the main window standing by as recorders.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "engine/camera_host.h"
#include "engine/camera_type.h"
#include "engine/cls_view.h"
#include "engine/engine_host.h"
#include "foundation/mouse_state.h"
#include "engine/view_host.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/quiet_engine_host.h"

namespace view_test {

class AreaHost : public QuietEngineHost {
public:
    float ScaleWidth() const override { return width; }
    float ScaleHeight() const override { return height; }
    // Kept equal to the size given to drawingArea, so the view and the widgets agree on the area.
    float width = 1000, height = 500;
};

class RecordingViewHost : public ViewHost, public CameraHost {
public:
    RECT Storedrect() const override { return stored; }
    ClsView* Currentview() override { return current; }
    ViewControls Controls() override { return controls; }
    void SaveLayout() override { ++saves; }

    // A test fills this in before a step that asks for the stored rectangle.
    RECT stored;
    ClsView* current = nullptr;
    ViewControls controls;
    int saves = 0;
};

class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        WriteLog(QStringLiteral("test"), true);
        SetWindowServices(&window);
        InstallEngineHost(&area);
        InstallViewHost(&host);
        InstallCameraHost(&host);
        drawingArea.resize(1000, 500);
        // drawingArea owns its child widgets and deletes them, so the raw pointers need no
        // cleanup.
        pb = new QWidget(&drawingArea);
        border = new QWidget(&drawingArea);
        host.controls.Hgrab = new QWidget(&drawingArea);
        host.controls.Vgrab = new QWidget(&drawingArea);
        host.controls.GrabBar = new QWidget(&drawingArea);
        host.controls.PbClose = new QWidget(&drawingArea);
        host.current = &view;
    }
    ~ViewTest() override {
        // The hosts are members, so they must be uninstalled here, before they are destroyed.
        InstallCameraHost(nullptr);
        InstallViewHost(nullptr);
        InstallEngineHost(nullptr);
        SetWindowServices(nullptr);
        ResetLogForTests();
    }

    // A visible view of the given type at the given fractions, on pb.
    void Place(int32_t type, float left, float top, float right, float bottom) {
        view.visible = true;
        view.camera.Setup({0, 0.1f, 10}, {0, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.8f, 1, type);
        view.SetViewRect(left, top, right, bottom);
        view.SetPB(pb, border);
        view.UpdatePB();
    }

    QRect Geometry() const { return pb->geometry(); }

    TestFolders folders;
    RecordingWindow window;
    AreaHost area;
    RecordingViewHost host;
    QWidget drawingArea;
    QWidget* pb = nullptr;
    QWidget* border = nullptr;
    // Declared last and so destroyed first, while the widgets it was given still exist.
    ClsView view;
};

}  // namespace view_test
