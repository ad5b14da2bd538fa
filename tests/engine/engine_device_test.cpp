// The engine's device layer on a recording device: creation and its
// switches, the tolerated error, the failure dialog and its report, resets,
// the frame and the render-target pair.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "foundation/hive.h"
#include "platform/gfx/device_errors.h"

namespace engine_test {
namespace {

// Runs ClsD3dEngine through creation, reset, presenting and destruction on a device that records
// calls, and compares the records with exact expectations. Tests set failures, memory sizes and
// answers on root, Log(), host, views and folders first, then call the engine, then read the call
// log, the event list, the written log lines and the dialogs. Create() makes the device and leaves
// the call log and event list empty, so later counts cover what follows it. The first
// InitialiseDevice() on an engine creates the device and reads the command line, while a later one
// resets that device.
constexpr int64_t kMegabyte = 1024 * 1024;

TEST_F(EngineTest, CreationLogsEveryFigureAndPutsTheInitialStates) {
    root->caps.VertexProcessingCaps = 0;  // "/HWVP" needs hardware vertex processing
    // With caps of 0 the switch cannot take effect, so SWVP and the software creation flag are
    // expected below.
    folders.state.CommandLine = {QStringLiteral("/hwvp")};
    // 40 MB comes back as 40 in the three memory lines, so the engine logs whole megabytes, not
    // bytes.
    Log().textureMemory = 40 * kMegabyte;
    ASSERT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));

    const QStringList expected{
        QStringLiteral("Initialisedevice 640 480"),
        QStringLiteral("Blend Matrices4"),
        QStringLiteral("Simumlaeneous Textures8"),
        QStringLiteral("Max Tex Width:4096"),
        QStringLiteral("Max tex HEight:4096"),
        QStringLiteral("Antialias Edges:4096"),
        QStringLiteral("VertexProcessingcaps0"),
        QStringLiteral("MaxLights:8"),
        QStringLiteral("Display format:22"),
        QStringLiteral("Display width:1280"),
        QStringLiteral("Display height:1024"),
        QStringLiteral("SWVP"),
        QStringLiteral("Creating device.."),
        QStringLiteral("Available video memory POOL:40"),
        QStringLiteral("Available video memory MANAGED:40"),
        QStringLiteral("Available video memory: SYSTEMMEM40"),
    };
    // mid(1) leaves out the first log line, whose text is not compared here.
    EXPECT_EQ(LogLines().mid(1), expected);
    EXPECT_EQ(root->creationFlags, std::vector<int32_t>{D3DCREATE_SOFTWARE_VERTEXPROCESSING});

    // Windowed: a 1 x 1 back buffer in the display's format, no depth of its own.
    const PresentParameters& p = root->lastParameters;
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.BackBufferWidth, 1);
    EXPECT_EQ(p.BackBufferHeight, 1);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_FALSE(p.EnableAutoDepthStencil);
    EXPECT_EQ(engine->width, 640);
    EXPECT_EQ(engine->height, 480);
    EXPECT_EQ(engine->format, D3DFMT_X8R8G8B8);

    // The depth surface is as large as the display; then the initial states.
    const QStringList afterCreation = Log().calls.mid(Log().calls.indexOf(QStringLiteral("SetRenderState 7 1")));
    // The order counts as well as the content: the depth surface must exist before SetRenderTarget
    // can bind it beside the back buffer. It takes the display's 1280 x 1024, not the 640 x 480
    // asked for.
    const QStringList states{
        QStringLiteral("SetRenderState 7 1"),
        QStringLiteral("CreateDepthStencilSurface 1280 1024 80"),
        QStringLiteral("SetRenderTarget backbuffer depth"),
        QStringLiteral("SetVertexShader 274"),
        QStringLiteral("SetRenderState 151 0"),
        QStringLiteral("SetRenderState 137 1"),
        QStringLiteral("SetTextureStageState 0 16 2"),
        QStringLiteral("SetTextureStageState 0 17 2"),
        QStringLiteral("SetTextureStageState 0 18 2"),
        QStringLiteral("SetTransform 256"),
        QStringLiteral("SetTransform 257"),
        QStringLiteral("SetRenderState 22 3"),
    };
    EXPECT_EQ(afterCreation, states);
    EXPECT_EQ(events, (QStringList{QStringLiteral("ForgetFonts"), QStringLiteral("CreateFonts")}));
    EXPECT_FALSE(engine->ProgramEnding());
}

TEST_F(EngineTest, VideoMemoryAndCommandLineFixTheQualityLevels) {
    // Memory and command line go in, the two quality levels come out. 32 MB is the threshold: 31
    // gives detail 20 and quality 0.5, 32 gives 32 and 1.0. A switch then overrides its own level
    // alone, so /TQ2 with 16 MB raises the quality to 1.0 and leaves the detail at 20.
    struct Case {
        int64_t megabytes;
        QStringList commandLine;
        int16_t ballDetail;
        float textureQuality;
    };
    // /TQ1, /TQ2 and /TQ3 give 0.5, 1.0 and 2.0, and /TQ3 wins when it follows /TQ1. The number is
    // read from behind /BD wherever that stands in the argument, and text after the digits is
    // ignored, so x/BD16y gives 16 and a bare /BD gives 0.
    const Case cases[] = {
        {31, {}, 20, 0.5f},
        {32, {}, 32, 1.0f},
        {31, {QStringLiteral("/tq3"), QStringLiteral("/bd8")}, 8, 2.0f},
        {256, {QStringLiteral("/TQ1"), QStringLiteral("/TQ3")}, 32, 2.0f},
        {256, {QStringLiteral("/TQ1")}, 32, 0.5f},
        {16, {QStringLiteral("/TQ2")}, 20, 1.0f},
        {256, {QStringLiteral("x/BD16y")}, 16, 1.0f},
        {256, {QStringLiteral("/BD")}, 0, 1.0f},
    };
    for (const Case& c : cases) {
        // A new engine for each case, because a second InitialiseDevice() on the same one would
        // reset the device and skip both the memory query and the command line.
        ClsD3dEngine fresh(root);
        // The switches outlive the engine, so a level left by the previous case has to be cleared.
        switches = {};
        folders.state.CommandLine = c.commandLine;
        Log().textureMemory = c.megabytes * kMegabyte;
        ASSERT_TRUE(fresh.InitialiseDevice(false, 100, 100, nullptr, root->mode));
        EXPECT_EQ(switches.BallDetail, c.ballDetail) << c.commandLine.join(' ').toStdString();
        EXPECT_EQ(switches.TextureQuality, c.textureQuality) << c.commandLine.join(' ').toStdString();
    }
}

TEST_F(EngineTest, SwitchesAreSetFromAnywhereInTheCommandLine) {
    // A switch is found as a piece of text inside an argument, in upper or lower case: -x/nj
    // carries /NJ, and one argument can hold two switches.
    folders.state.CommandLine = {QStringLiteral("-x/nj"), QStringLiteral("/NoSave/noengrave"),
                                 QStringLiteral("/nothink"), QStringLiteral("/HWVP")};
    Create();
    EXPECT_TRUE(switches.NoJerk);
    EXPECT_TRUE(switches.NoSave);
    EXPECT_TRUE(switches.NoEngrave);
    EXPECT_TRUE(switches.nothink);
    EXPECT_EQ(root->creationFlags, std::vector<int32_t>{D3DCREATE_HARDWARE_VERTEXPROCESSING});
    EXPECT_TRUE(LogLines().contains(QStringLiteral("HWVP")));
}

TEST_F(EngineTest, AFailedCreationIsRetriedWithSoftwareVertexProcessing) {
    folders.state.CommandLine = {QStringLiteral("/HWVP")};
    // The first attempt fails with the hardware flag. The engine swallows that single error and
    // tries again with the software flag, without asking the user.
    root->failCreations = 1;
    EXPECT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    EXPECT_EQ(root->creationFlags, (std::vector<int32_t>{D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING}));
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_NE(engine->d3ddevice, nullptr);
}

// The creation block tolerates one error. Here it falls on the memory query, when the device
// already exists, so the engine carries on behind it instead of repeating the creation.
TEST_F(EngineTest, ALaterFirstErrorInTheCreationBlockIsSkippedWithoutASecondDevice) {
    Log().failMemoryQueries = 1;  // the memory is never measured
    Log().textureMemory = 256 * kMegabyte;
    EXPECT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    EXPECT_EQ(root->creationFlags.size(), 1u);
    EXPECT_EQ(switches.BallDetail, 20);  // as for a card with less than 32 MB
    EXPECT_TRUE(host.questions.isEmpty());
}

TEST_F(EngineTest, TwoErrorsInTheCreationBlockShowTheFailureReport) {
    // The failed first creation uses up the tolerated error; the failing memory query is then the
    // second one and leads to the dialog.
    root->failCreations = 1;
    root->systemError = 22;
    // Two different system error numbers tell which one the report carries: it shows 5, the
    // device's, and not 22, the root's.
    Log().systemError = 5;
    Log().failMemoryQueries = 1;  // the second error, at step 6.4
    // The report quotes this mode and not the requested 640 x 480: 23 is the number of
    // D3DFMT_R5G6B5, followed by 800*600.
    DisplayMode given{800, 600, 60, D3DFMT_R5G6B5};
    EXPECT_FALSE(engine->InitialiseDevice(false, 640, 480, nullptr, given));
    ASSERT_EQ(host.questions.size(), 1);
    const QString report = QStringLiteral("GUID-7 Could not Initialise direct X at line 64 ") +
                           QString::number(D3DERR_INVALIDCALL) + QStringLiteral("\r\n") +
                           platform::DeviceErrorText(D3DERR_INVALIDCALL) +
                           QStringLiteral(" 5 23 800*600 am:0 hwvp:59");
    EXPECT_EQ(host.questions[0],
              QStringLiteral("Startup/graphics problem|") + report +
                  QStringLiteral("\r\n\r\nWould you like to send this error information to Feltmark "
                                 "(who may be able to offer help and advice)"));
}

TEST_F(EngineTest, DecliningTheReportAtStartUpEndsTheProgramWithoutSending) {
    // Two failures cover both the first attempt and the software retry, so the report names step
    // 63, the creation, instead of 64.
    root->failCreations = 2;
    root->systemError = 12;
    host.answerYes = false;
    EXPECT_FALSE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].contains(QStringLiteral(" at line 63 ") +
                                           QString::number(D3DERR_NOTAVAILABLE) + QStringLiteral("\r\n")));
    EXPECT_TRUE(host.questions[0].contains(QStringLiteral(" 12 22 1280*1024 am:0 hwvp:59")));
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.inputs.isEmpty());
    EXPECT_TRUE(engine->ProgramEnding());
    // Declining sets the ending flag but keeps the master object, whereas the sending path in the
    // next test leaves it null.
    EXPECT_NE(engine->MasterD3D(), nullptr);
}

TEST_F(EngineTest, SendingTheReportEscapesOnlyTheTypedAddressAndEndsTheProgram) {
    root->failCreations = 2;
    root->systemError = 0;
    host.answerYes = true;
    // In the sent message ^ follows the leading word and ] closes the text, so typed ones are
    // replaced: ^ becomes ~ and ] becomes |. The report itself goes out unchanged.
    host.typedAddress = QStringLiteral("a^b]c@example.org");
    EXPECT_FALSE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    EXPECT_EQ(host.inputs, QStringList{QStringLiteral(
                               "Your email|Please enter YOUR email address - for support to be able to "
                               "respond|me@example.org")});
    const QString report = QStringLiteral("GUID-7 Could not Initialise direct X at line 63 ") +
                           QString::number(D3DERR_NOTAVAILABLE) + QStringLiteral("\r\n") +
                           platform::DeviceErrorText(D3DERR_NOTAVAILABLE) +
                           QStringLiteral(" 0 22 1280*1024 am:0 hwvp:59");
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("ERROR^") + report +
                                     QStringLiteral(" a~b|c@example.org]")});
    EXPECT_EQ(window.eventPumps, 1);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              QStringLiteral("Try this...|The program will now be shut down\r\n\r\n"
                             "but here are some things you could try :-\r\n\r\n"
                             "* Try different desktop colour depth settings and/or resolutions (32 bit it "
                             "preferred)\r\n"
                             "  (right click the Windows Desktop, choose 'display' or 'graphics "
                             "properties')\r\n"
                             "* Check for Driver updates for your graphics card.\r\n"
                             "* Ensure you have *at least* DirectX 8 Installed.\r\n"
                             "* Close other programs (which could conflict)\r\n"
                             "* \"Have you tried switching it off and on ?\" (no, really)!"));
    EXPECT_EQ(engine->MasterD3D(), nullptr);
    EXPECT_TRUE(engine->ProgramEnding());
}

TEST_F(EngineTest, DXErrorTextFallsBackForUnknownNumbers) {
    // 12345 matches no known error, so the fallback text is returned in place of an empty string.
    EXPECT_EQ(ClsD3dEngine::DXErrorText(12345), QStringLiteral("Error not found."));
    EXPECT_FALSE(ClsD3dEngine::DXErrorText(D3DERR_DEVICELOST).isEmpty());
}

TEST_F(EngineTest, ResetReleasesTheResourcesAndRebuildsTheDepthSurfaceEachTime) {
    Create();
    // Three views make the release order visible: from the last to the first, each giving up its
    // swap chain, surface and border in turn, before the count drops to 0. The fonts are made
    // again at the very end.
    views.types = {1, 8, 3};
    views.visible = {true, true, true};
    // Direct3D refuses a Reset while the program still holds references to such surfaces, so these
    // two have to be dropped as well; both are expected to be null afterwards.
    engine->StoredRenderTarget = engine->d3ddevice->GetBackBuffer(0);
    engine->AtlasDepthSurface = engine->MyZbuffer;
    folders.state.CommandLine = {QStringLiteral("/TQ3"), QStringLiteral("/NJ")};  // not read again

    ASSERT_TRUE(engine->InitialiseDevice(false, 320, 200, nullptr, root->mode));
    EXPECT_EQ(events, (QStringList{QStringLiteral("ForgetFonts"), QStringLiteral("ReleasePooledTextures"),
                                   QStringLiteral("ReleaseTableResources"),
                                   QStringLiteral("ReleaseSwapChain 3"), QStringLiteral("UnloadSurf 3"),
                                   QStringLiteral("UnloadBorder 3"), QStringLiteral("ReleaseSwapChain 2"),
                                   QStringLiteral("UnloadSurf 2"), QStringLiteral("UnloadBorder 2"),
                                   QStringLiteral("ReleaseSwapChain 1"), QStringLiteral("UnloadSurf 1"),
                                   QStringLiteral("UnloadBorder 1"), QStringLiteral("SetViews 0"),
                                   QStringLiteral("CreateFonts")}));
    EXPECT_EQ(views.Views(), 0);
    EXPECT_EQ(engine->StoredRenderTarget, nullptr);
    EXPECT_EQ(engine->AtlasDepthSurface, nullptr);
    EXPECT_NE(engine->MyZbuffer, nullptr);
    EXPECT_EQ(Log().Count(QStringLiteral("Reset")), 1);
    // The memory is not measured again and the command line is not read, so the quality from
    // creation stays at 1.0 in spite of /TQ3.
    EXPECT_EQ(Log().Count(QStringLiteral("GetAvailableTextureMem")), 0);
    EXPECT_EQ(switches.TextureQuality, 1.0f);
    EXPECT_FALSE(switches.NoJerk);
    const QStringList lines = LogLines();
    // indexOf gives -1 for a missing line, so this also requires "reset device" to be present.
    EXPECT_GT(lines.indexOf(QStringLiteral("reset device")), lines.indexOf(QStringLiteral("resetting device")));

    // ResetDevice() takes no size from its caller, and the 320 x 200 set above gives way to 640 x
    // 480.
    engine->ResetDevice();
    EXPECT_EQ(Log().Count(QStringLiteral("Reset")), 2);
    // One depth surface for each of the two resets, at the display's size; the one from creation
    // is not in this log.
    EXPECT_EQ(Log().Count(QStringLiteral("CreateDepthStencilSurface 1280 1024 80")), 2);
    EXPECT_EQ(engine->width, 640);  // 640.4 rounded
    EXPECT_EQ(engine->height, 480);  // 480.5 rounded to the even neighbour
    // Still the single creation from Create(): both resets reused the existing device.
    EXPECT_EQ(root->creationFlags.size(), 1u);
}

TEST_F(EngineTest, ResetSendsEveryInitialStateAgain) {
    Create();
    // The states return to the values they had before the reset. A state cache that outlived it
    // would drop them as repeats, and the counts below would be 0.
    ASSERT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    // The device is back at its defaults: nothing may be skipped.
    for (const char* call : {"SetRenderState 7 1", "SetVertexShader 274", "SetRenderState 151 0",
                             "SetRenderState 137 1", "SetRenderState 22 3"}) {
        EXPECT_EQ(Log().Count(QString::fromLatin1(call)), 1) << call;
    }
}

TEST_F(EngineTest, AFailedResetShowsTheReportButKeepsTheProgramGoingWhenDeclined) {
    Create();
    Log().failReset = true;
    host.answerYes = false;
    EXPECT_FALSE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].contains(QStringLiteral(" at line 7 ") + QString::number(D3DERR_DEVICELOST)));
    // The same answer ended the program at start-up. After a failed reset the flag stays clear and
    // the caller just gets false.
    EXPECT_FALSE(engine->ProgramEnding());
}

TEST_F(EngineTest, PresentShowsVisibleNonChatViewsAndALostDeviceAsksForAReset) {
    Create();
    // Type 8 is the chat view. View numbers start at 1, so view 2 is left out by its type and view
    // 3 by its visibility, which leaves 1 and 4.
    views.types = {1, 8, 3, 2};
    views.visible = {true, true, false, true};
    engine->Present();
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("Present")});
    EXPECT_EQ(events, (QStringList{QStringLiteral("PresentView 1"), QStringLiteral("PresentView 4")}));
    EXPECT_EQ(host.ResizedAt, 0);

    // A failure in the middle of the loop leaves the remaining views.
    events.clear();
    views.visible = {true, true, true, true};
    views.failingView = 3;
    engine->Present();
    // View 3 is entered and fails, so view 4 is not reached. ResizedAt then goes from 0 to 1,
    // which is the request for a reset.
    EXPECT_EQ(events, (QStringList{QStringLiteral("PresentView 1"), QStringLiteral("PresentView 3")}));
    EXPECT_EQ(host.ResizedAt, 1);
    EXPECT_TRUE(LogLines().contains(QStringLiteral(
        "ERROR/WARN:Device lost (screensaver/ mode switch etc) - attempting to recover)")));

    // The device's own swap chain failing stops before any view.
    events.clear();
    // Cleared by hand, otherwise the 1 left by the failing view would satisfy the check below.
    host.ResizedAt = 0;
    Log().failPresent = true;
    engine->Present();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(host.ResizedAt, 1);
}

TEST_F(EngineTest, RestoreRenderTargetReportsWhatIsMissingAndSetsThePairAnyway) {
    Create();
    // Nothing has been saved yet, so both halves are reported missing, and the empty pair still
    // goes to the device.
    engine->RestoreRenderTarget();
    const QStringList lines = LogLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("ERROR/WARN:no zbuffer to restore")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ERROR/WARN:no render target to restore")));
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("SetRenderTarget none nodepth")});

    engine->d3ddevice->SetRenderTarget(engine->d3ddevice->GetBackBuffer(0), engine->MyZbuffer);
    engine->SaveRenderTarget();
    EXPECT_EQ(engine->StoredZbuffer, engine->MyZbuffer);
    // A different target without a depth surface, so that the restore has both halves to bring
    // back.
    engine->d3ddevice->SetRenderTarget(engine->d3ddevice->CreateTexture(8, 8, 1, 1, 21, 0)->GetSurfaceLevel(0), nullptr);
    engine->RestoreRenderTarget();
    EXPECT_EQ(engine->d3ddevice->GetRenderTarget(), engine->d3ddevice->GetBackBuffer(0));
    EXPECT_EQ(engine->d3ddevice->GetDepthStencilSurface(), engine->MyZbuffer);
    EXPECT_NE(engine->StoredRenderTarget, nullptr);  // the stored pair stays
}

TEST_F(EngineTest, FrameOperationsWithoutADeviceFailAsAnUnsetObject) {
    // BeginScene() must throw here; reaching FAIL() means that it returned. 91 is Visual Basic's
    // error number for an object variable that is not set.
    try {
        engine->BeginScene();
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 91);
    }
}

TEST_F(EngineTest, ConstructionTakesTheLayoutSettingAndDestructionReleasesPoolThenDevice) {
    ClsHive hive;
    InstallHive(&hive);
    // The setting is stored as text, and the constructor turns it into the number 3.
    hive.SetValue(QStringLiteral("Layout"), QStringLiteral("3"));
    EXPECT_EQ(ClsD3dEngine(root).CurrentLayout, 3);
    // Taken out while hive still exists, so no pointer to the local object remains. The fixture's
    // engine was built before this hive was installed and has layout 1.
    InstallHive(nullptr);
    EXPECT_EQ(engine->CurrentLayout, 1);

    Create();
    // Destroying the engine gives back the pooled textures before the device, because textures
    // belong to the device that made them.
    engine.reset();
    EXPECT_EQ(events, QStringList{QStringLiteral("ReleasePooledTextures")});
    EXPECT_EQ(Log().calls.back(), QStringLiteral("Released"));
}

}  // namespace
}  // namespace engine_test
