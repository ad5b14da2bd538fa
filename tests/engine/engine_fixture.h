/*
 * Supplies recorders for the parts the engine talks to, and a test fixture that joins them to one
 * engine. The recorders share a single list owned by the fixture, so the order of calls across
 * different parts can be checked. Calls to the device go to the log held by the root object
 * instead. The fixture's constructor installs the services and makes the engine, but no device
 * exists until a test calls Create(), which also empties both logs. Teardown destroys the engine
 * first and then takes the services out again.
 */
#pragma once
// An engine on a recording device, with the main window, the views, the
// fonts, the texture pool and the table rendering's resources standing by
// as recorders: what the engine asked of each lands in one list of events,
// in order, beside the device's own call log.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <ostream>

#include "engine/cls_d3d_engine.h"
#include "engine/device_switches.h"
#include "engine/engine_host.h"
#include "engine/engine_parts.h"
#include "engine/recording_device.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "support/event_waits.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

// Texts in test messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace engine_test {

// Unload requests go into the shared events. What the engine asks or tells the user goes into
// lists of its own, so dialogs do not show up in the order of events.
class RecordingHost : public EngineHost {
public:
    explicit RecordingHost(QStringList& events) : events_(events) {}

    float ScaleWidth() const override { return scaleWidth; }
    float ScaleHeight() const override { return scaleHeight; }
    platform::RenderWindow* hWnd() override { return nullptr; }
    void SetResizedAt(float value) override { ResizedAt = value; }
    void UnloadSurf(int16_t i) override { events_.push_back(QStringLiteral("UnloadSurf %1").arg(i)); }
    void UnloadBorder(int16_t i) override { events_.push_back(QStringLiteral("UnloadBorder %1").arg(i)); }
    QString myGUID() const override { return QStringLiteral("GUID-7"); }
    QString email() const override { return QStringLiteral("me@example.org"); }
    void SendStartupReport(const QString& datagram) override { sent.push_back(datagram); }
    // The title is recorded first, the reverse of the parameter order: a test compares with
    // "title|prompt".
    bool AskYesNo(const QString& prompt, const QString& title) override {
        questions.push_back(title + QStringLiteral("|") + prompt);
        return answerYes;
    }
    // The default text is recorded as the third part but not returned. The answer is typedAddress,
    // which is empty until a test sets it.
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override {
        inputs.push_back(title + QStringLiteral("|") + prompt + QStringLiteral("|") + Default);
        return typedAddress;
    }
    void ShowMessage(const QString& prompt, const QString& title) override {
        messages.push_back(title + QStringLiteral("|") + prompt);
    }

    // Neither size is whole, so rounding matters to a reader: 480.5 becomes 480 when cut off or
    // rounded to even, but 481 when rounded half up.
    float scaleWidth = 640.4f, scaleHeight = 480.5f;
    float ResizedAt = 0;
    bool answerYes = false;
    QString typedAddress;
    QStringList questions, inputs, messages, sent;

private:
    QStringList& events_;
};

// Views are numbered from 1 and stored from 0. The number of views is simply the length of types.
class RecordingViews : public EngineViews {
public:
    explicit RecordingViews(QStringList& events) : events_(events) {}
    int16_t Views() const override { return static_cast<int16_t>(types.size()); }
    // Entries that remain keep their values; added ones get type 0 and are visible. Going from 1
    // view to 3 leaves view 1 as it was. The count must not be negative, as it is cast to an
    // unsigned size.
    void SetViews(int16_t count) override {
        events_.push_back(QStringLiteral("SetViews %1").arg(count));
        types.resize(static_cast<size_t>(count));
        visible.resize(static_cast<size_t>(count), true);
    }
    // View 1 reads types[0]. The index is not checked, so i must lie between 1 and Views().
    int32_t CameraType(int16_t i) const override { return types[static_cast<size_t>(i - 1)]; }
    bool Visible(int16_t i) const override { return visible[static_cast<size_t>(i - 1)]; }
    // The event is recorded before the throw, so a failed attempt still appears in the list.
    void PresentView(int16_t i) override {
        events_.push_back(QStringLiteral("PresentView %1").arg(i));
        if (i == failingView) throw ProgramError(QStringLiteral("lost"), D3DERR_DEVICELOST);
    }
    void ReleaseSwapChain(int16_t i) override {
        events_.push_back(QStringLiteral("ReleaseSwapChain %1").arg(i));
    }

    // A test that fills types directly must fill visible to the same length, since Visible() reads
    // its own vector.
    std::vector<int32_t> types;
    std::vector<bool> visible;
    // Zero matches no view, because numbering starts at 1, so nothing fails by default.
    int failingView = 0;

private:
    QStringList& events_;
};

class RecordingFonts : public EngineFonts {
public:
    explicit RecordingFonts(QStringList& events) : events_(events) {}
    void ForgetFonts() override { events_.push_back(QStringLiteral("ForgetFonts")); }
    void CreateFonts() override { events_.push_back(QStringLiteral("CreateFonts")); }

private:
    QStringList& events_;
};

class RecordingPool : public EngineTexturePool {
public:
    explicit RecordingPool(QStringList& events) : events_(events) {}
    void ReleasePooledTextures() override { events_.push_back(QStringLiteral("ReleasePooledTextures")); }
    // The flag is written as 0 or 1 after the name, as in "SetTexture pics\cloth.png 0".
    void SetTexture(const QString& name, bool force) override {
        events_.push_back(QStringLiteral("SetTexture %1 %2").arg(name).arg(force));
    }

private:
    QStringList& events_;
};

class RecordingTableResources : public TableDeviceResources {
public:
    explicit RecordingTableResources(QStringList& events) : events_(events) {}
    // The recorded text differs from the method's name: tests must look for ReleaseTableResources.
    void ReleaseDeviceResources() override { events_.push_back(QStringLiteral("ReleaseTableResources")); }

private:
    QStringList& events_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        WriteLog(QStringLiteral("test"), true);
        SetWindowServices(&window);
        InstallEngineHost(&host);
        InstallDeviceSwitches(&switches);
        // The services above are in place before the engine's constructor runs.
        engine = std::make_unique<ClsD3dEngine>(root);
        engine->SetViews(&views);
        engine->SetFonts(&fonts);
        engine->SetTexturePool(&pool);
        engine->SetTableResources(&tableResources);
    }
    ~EngineTest() override {
        // Members would otherwise be destroyed after this body, leaving the engine alive while its
        // host and switches are already gone.
        engine.reset();
        InstallDeviceSwitches(nullptr);
        InstallEngineHost(nullptr);
        SetWindowServices(nullptr);
        ResetLogForTests();
    }

    // The device made for a 640 x 480 drawing area; the logs start afresh.
    void Create() {
        // A failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
        Log().calls.clear();
        events.clear();
    }

    DeviceLog& Log() { return *root->log; }

    // The texts of the run's log lines (without their time stamps).
    QStringList LogLines() const { return RunLogLines(); }

    TestFolders folders;
    RecordingWindow window;
    // Must stay above the recorders: members are built in order of declaration, and each recorder
    // binds to this list.
    QStringList events;
    RecordingHost host{events};
    RecordingViews views{events};
    RecordingFonts fonts{events};
    RecordingPool pool{events};
    RecordingTableResources tableResources{events};
    DeviceSwitches switches;
    // The fixture keeps its own share, so the log and the mode can be read whatever the engine
    // does with its copy. It is declared before the engine, which is made from it.
    std::shared_ptr<RecordingDirect3D> root = std::make_shared<RecordingDirect3D>();
    std::unique_ptr<ClsD3dEngine> engine;
};

}  // namespace engine_test
