// The view set on a main window under the virtual display: the default
// layout and its file, reading layouts (refused counts, the scene's stored
// cameras, the rebuild after a device reset), picking the view under the
// mouse, drawing a frame, and the help pane.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/drawing_window.h"
#include "engine/engine_host.h"
#include "engine/layout_file.h"
#include "foundation/mouse_state.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/window_services.h"
#include "platform/gfx/drawing_area.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/view_surface.h"
#include "platform/web/web_browser.h"
#include "support/test_pages.h"
#include "scene/cls_scene.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/quiet_engine_host.h"
#include "support/quiet_view_set_host.h"

namespace view_set_test {
namespace {

// The main window as the view set sees it: the drawing area with its
// picture boxes and frames, the help frame with its browser, the chat panel.
class TestHolder : public QuietEngineHost, public QuietViewSetHost {
public:
    // Plain Qt children are made with new and never deleted here: each gets the area, or a frame
    // inside it, as its parent, and Qt deletes children with their parent. The raw pointers in
    // controls and chat therefore stay good only as long as the area does.
    explicit TestHolder(platform::DrawingArea* area) : area_(area) {
        controls.Hgrab = new platform::GrabStrip(area);
        controls.Vgrab = new platform::GrabStrip(area);
        controls.GrabBar = new platform::GrabStrip(area);
        controls.PbClose = new QPushButton(QStringLiteral("X"), area);
        controls.PbClose->resize(18, 18);
        controls.helpframe = new QWidget(area);
        controls.helpframe->hide();
        help = new platform::WebBrowser(controls.helpframe);
        controls.Wbhelp = help;
        chat.ChatFrame = new QWidget(area);
        chat.ChatFrame->setAutoFillBackground(true);
        chat.ChatFrame->hide();
        // The list holds addresses of the panel's pointer members, so one loop can fill all seven.
        // The widgets sit inside ChatFrame, not directly on the area, and so hide and move with
        // it.
        for (QWidget** w : {&chat.chat, &chat.compose, &chat.ColourFrame, &chat.SmileyBrowser,
                            &chat.CloseSmileys, &chat.Smileybutton, &chat.lblChars}) {
            *w = new QWidget(chat.ChatFrame);
            (*w)->resize(20, 20);
        }
        // The same two widgets are reachable through both structures. These copies have to follow
        // the loop, because until then the chat members point at nothing made here.
        controls.chat = chat.chat;
        controls.compose = chat.compose;
    }

    // EngineHost
    float ScaleWidth() const override { return static_cast<float>(area_->width()); }
    float ScaleHeight() const override { return static_cast<float>(area_->height()); }
    platform::RenderWindow* hWnd() override { return area_; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(const QString&, const QString&) override {}

    // ViewSetHost
    int16_t SurfUBound() const override { return static_cast<int16_t>(surf.size()); }
    // Grows the boxes up to index i and does nothing when they already exist. A box and its border
    // are added together, so SurfUBound can speak for both vectors. Indexes count from 1 while the
    // vectors count from 0: with two boxes present, LoadSurf(5) adds three and Surf(5) is surf[4].
    void LoadSurf(int16_t i) override {
        while (static_cast<int16_t>(surf.size()) < i) {
            surf.push_back(new platform::ViewSurface(area_));
            border.push_back(new platform::ViewBorder(area_, QColor(Qt::white)));
        }
    }
    // An index outside 1 to SurfUBound gives null instead of reading past the vector, so 0, the
    // value FindView returns for no view, is harmless here.
    QWidget* Surf(int16_t i) override { return i >= 1 && i <= SurfUBound() ? surf[i - 1] : nullptr; }
    QWidget* Border(int16_t i) override { return i >= 1 && i <= SurfUBound() ? border[i - 1] : nullptr; }
    ViewControls Controls() override { return controls; }
    ChatPanel ChatControls() override { return chat; }
    platform::WebDocument* HelpDocument() override { return help->Document().get(); }
    bool RefreshPanel() const override { return refreshPanel; }
    void SetRedrawPaused(bool v) override { redrawPaused = v; }
    int32_t mode() const override { return currentMode; }
    // Keeps the first argument and drops the other two, so a test can tell which mode was asked
    // for but not how.
    void Setmode(int32_t m, int32_t, bool) override { currentMode = m; }
    void ReleasePointer() override { ++pointerReleases; }
    Vec3 MouseTotals() const override { return totals; }
    void SetEnergySave(bool v) override { energySave = v; }

    std::vector<QWidget*> surf, border;
    ViewControls controls;
    ChatPanel chat;
    platform::WebBrowser* help = nullptr;
    bool refreshPanel = false;
    bool redrawPaused = false;
    int32_t currentMode = 0;
    int pointerReleases = 0;
    Vec3 totals;
    // Starts as true so that the slewing test can see it being switched off.
    bool energySave = true;

private:
    platform::DrawingArea* area_;
};

// Records what is drawn and paints each kind of view a colour of its own.
class RecordingDrawing : public ViewDrawing {
public:
    // The view set decides which views reach this call and in what order, and the vector keeps
    // both. The two flags are checked on each call, so a changed flag fails whichever test is
    // drawing at the time.
    void RenderView(int16_t viewindex, ClsView&, bool DrawReflections, bool DrawMonitors) override {
        rendered.push_back(viewindex);
        EXPECT_TRUE(DrawReflections);
        EXPECT_FALSE(DrawMonitors);
    }
    // Counts the call and then hands on to the base class, so its behaviour still takes part in
    // the frame.
    void ShowScoresAndBreak() override {
        ++panels;
        ViewDrawing::ShowScoresAndBreak();
    }
    std::vector<int16_t> rendered;
    int panels = 0;
};

// About 1.0472, a third of pi. It is narrowed to float once, here, so that the tests can compare a
// camera's fov with it for exact equality, even after a trip through the file.
constexpr float kThird = static_cast<float>(3.1415926784 / 3);

// Fixture that builds a working engine and view set for each test on a fresh window and folders.
// Engine is not a member but a global the engine code shares, so TearDown has to clear it and the
// installed hosts or the next test would meet leftovers.
class ViewSetTest : public ::testing::Test {
protected:
    // The order matters. The holder is installed as engine host before the engine is made, the
    // device is initialised before the view set is built on it, and the set is handed to the
    // engine and installed as view and camera host last, once it exists.
    void SetUp() override {
        WriteLog(QStringLiteral("test"), true);
        SetWindowServices(&window);
        area = ShowDrawingArea(main, 640, 480);
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs. It can then find
        // Engine or set still empty.
        ASSERT_TRUE(area->isValid());
        holder = std::make_unique<TestHolder>(area);
        InstallEngineHost(holder.get());
        Engine = std::make_unique<ClsD3dEngine>();
        ASSERT_TRUE(Engine->InitialiseDevice(false, static_cast<int16_t>(area->width()),
                                             static_cast<int16_t>(area->height()), area,
                                             Engine->CurrentDisplayMode()));
        set = std::make_unique<ClsViewSet>(*Engine, *holder, drawing);
        Engine->SetViews(set.get());
        InstallViewHost(set.get());
        InstallCameraHost(set.get());
    }

    // Undoes SetUp roughly backwards. The hosts are taken out first, so nothing reaches the set
    // through them while it goes. Resources are released while the engine is alive, and the engine
    // goes before the set it was given by SetViews.
    void TearDown() override {
        InstallCameraHost(nullptr);
        InstallViewHost(nullptr);
        // Engine is empty when SetUp stopped at the check of the area.
        if (Engine) Engine->ReleaseResources();
        Engine.reset();
        set.reset();
        InstallEngineHost(nullptr);
        SetWindowServices(nullptr);
        ResetLogForTests();
    }

    // The name is joined on without a separator, so dataFolder has to end in one.
    QString DataLayout() const { return folders.dataFolder + QStringLiteral("layout1.dat"); }

    // A file that won't open is recorded as a failure but doesn't stop the test: the caller gets
    // an empty array, and its own checks on size or content fail as well.
    QByteArray FileBytes(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    // Passes no scene, so the views come from a layout file, or from the built-in five when there
    // is none. It gives the default layout in these tests because each calls it while the folders
    // hold no file.
    void LoadDefault(bool NewEngine = true) {
        set->LoadLayout(kBaulk, kAxis, nullptr, NewEngine);
    }

    // The device reset's release followed by the rebuild.
    void Rebuild(const clsscene* scene, bool NewEngine) {
        Engine->ReleaseResources();
        // NewEngine picks where the cameras come from. With true they are read from the file, or
        // from the scene where it stores them; with false the views keep the ones they had and the
        // file supplies their places.
        set->LoadLayout(kBaulk, kAxis, scene, NewEngine);
    }

    // The cue camera's expected place follows from these two: y is -1 - 2 x 1 = -3 along the axis,
    // and z is 0.8 + 0.9 = 1.7.
    static constexpr Vec3 kBaulk{0.5f, -1.0f, 0.8f};
    static constexpr Vec3 kAxis{0, 1, 0};

    TestFolders folders;
    RecordingWindow window;
    QMainWindow main;
    // A descendant of main, as the mapTo call in the frame test needs, so Qt deletes it with the
    // window.
    platform::DrawingArea* area = nullptr;
    std::unique_ptr<TestHolder> holder;
    // The view set is built on this object and on the holder. Both are declared before the set, so
    // they outlive it even without TearDown's explicit reset.
    RecordingDrawing drawing;
    std::unique_ptr<ClsViewSet> set;
};

TEST_F(ViewSetTest, WithNoLayoutFileTheFiveDefaultViewsAreMadeAndSaved) {
    LoadDefault();
    ASSERT_EQ(set->Views(), 5);
    const QStringList names{"Overhead", "Score Panel", "Chat", "Help", "Cue Cam"};
    // Listed in view order, and the arrays start at 0 while views start at 1, hence the i - 1
    // below.
    const int32_t types[] = {7, 5, 8, 6, 3};
    for (int16_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set->view(i).name, names[i - 1]);
        EXPECT_EQ(set->view(i).camera.CameraType, types[i - 1]);
        EXPECT_TRUE(set->view(i).visible);
    }
    // FindView gives the number of the view with that camera type, here 2 for the score panel, and
    // 0 when no view has it.
    EXPECT_EQ(set->FindView(CameraTypeScorePanel), 2);
    EXPECT_EQ(set->FindView(CameraTypeFree), 0);
    EXPECT_TRUE(window.plainMessages.isEmpty());
    EXPECT_TRUE(window.boxes.empty());

    // The cue camera: 2 m behind the baulk point on the axis, raised above
    // the cushion (at the point's own height it sees only the cushion's
    // outside), looking at it.
    const ClsCamera& cue = set->view(5).camera;
    EXPECT_EQ(cue.GetPosition().y, -3.0f);
    EXPECT_FLOAT_EQ(cue.GetPosition().z, kBaulk.z + 0.9f);
    EXPECT_EQ(cue.GetFocus().y, kBaulk.y);
    EXPECT_EQ(cue.GetUp().z, 1.0f);
    EXPECT_EQ(cue.fov, kThird);
    EXPECT_EQ(cue.near, 0.05f);
    // The load also sets this shared position to that of the cue camera.
    EXPECT_EQ(AimCamPos.y, -3.0f);

    // Each view where its rectangle says; the Help view in the help frame.
    const QRect overhead = holder->Surf(1)->geometry();
    // Rectangles are fractions of the area, turned into pixels by rounding. On an area of 640 by
    // 480 a corner at 0.02 lands at 12.8 and 9.6, so at (13, 10).
    EXPECT_EQ(overhead.topLeft(), QPoint(qRound(0.02 * area->width()), qRound(0.02 * area->height())));
    // The Help view uses the help frame as its picture box in place of Surf(4). The browser fills
    // it except for a margin of 2 pixels on each side, which takes 4 off the width and the height.
    EXPECT_EQ(set->view(4).PictureBox(), holder->controls.helpframe);
    EXPECT_TRUE(holder->controls.helpframe->isVisible());
    EXPECT_EQ(holder->controls.Wbhelp->geometry(),
              QRect(2, 2, holder->controls.helpframe->width() - 4, holder->controls.helpframe->height() - 4));
    EXPECT_EQ(holder->chat.ChatFrame->geometry(), holder->Surf(3)->geometry());
    // The overhead view is drawn through a swap chain of its own. The chat is made of ordinary
    // widgets and has none.
    EXPECT_TRUE(set->view(1).HasSwapChain());
    EXPECT_FALSE(set->view(3).HasSwapChain());

    // The file: 2 + 5 x 92 + the names' 34 bytes, the count first, and it
    // reads back as the same five views.
    const QByteArray bytes = FileBytes(DataLayout());
    ASSERT_EQ(bytes.size(), 496);
    // The count is 16 bits, low byte first. The explicit length is needed because the zero byte
    // would otherwise end the string.
    EXPECT_EQ(bytes.left(2), QByteArray("\x05\x00", 2));
    // A name is stored as a 16-bit length and then its characters. Take care when changing this
    // literal: a name starting with a letter from A to F would be read as part of the \x00 escape.
    EXPECT_EQ(bytes.mid(2, 10), QByteArray("\x08\x00Overhead", 10));
    EXPECT_EQ(bytes.right(2), QByteArray("\xFF\xFF", 2));  // Cue Cam visible
    Rebuild(nullptr, true);
    ASSERT_EQ(set->Views(), 5);
    EXPECT_EQ(set->view(2).name, QStringLiteral("Score Panel"));
    EXPECT_EQ(set->view(5).camera.fov, kThird);
    EXPECT_EQ(FileBytes(DataLayout()).size(), 496);
}

// A rebuild keeps every camera but takes the area the Overhead shows from
// the file: the default layout must record it, and a file without it must
// not squash the view.
TEST_F(ViewSetTest, ARebuildKeepsTheAreaTheOverheadShows) {
    LoadDefault();
    // The view keeps the area asked for, 4 by 2, and its camera keeps what is really shown after
    // fitting. The file carries the view's pair, so a rebuild can fit again from the original
    // numbers instead of from an already stretched result.
    EXPECT_EQ(set->view(1).OrthoWidth, 4.0f);
    EXPECT_EQ(set->view(1).OrthoHeight, 2.0f);
    // The camera shows at least that area, fitted to the view's shape.
    const auto showsTheTable = [&] {
        // Fitting may widen one side but must leave the other at its recorded size. For a square
        // view that means 4 by 4, and for one four times as wide as high 8 by 2. The small
        // tolerance absorbs float rounding.
        const ClsCamera& c = set->view(1).camera;
        EXPECT_GE(c.OrthoWidth, 4.0f - 1e-4f);
        EXPECT_GE(c.OrthoHeight, 2.0f - 1e-4f);
        EXPECT_TRUE(std::fabs(c.OrthoWidth - 4.0f) < 1e-4f || std::fabs(c.OrthoHeight - 2.0f) < 1e-4f);
    };
    showsTheTable();
    Rebuild(nullptr, false);
    ASSERT_EQ(set->Views(), 5);
    showsTheTable();
    // Read back from the file as a new engine does, and rebuilt again.
    Rebuild(nullptr, true);
    EXPECT_EQ(set->view(1).OrthoWidth, 4.0f);
    Rebuild(nullptr, false);
    showsTheTable();

    // A file written without the area keeps what the camera shows.
    set->view(1).OrthoWidth = 0;
    set->view(1).OrthoHeight = 0;
    set->SaveLayout();
    Rebuild(nullptr, false);
    ASSERT_EQ(set->Views(), 5);
    showsTheTable();
}

TEST_F(ViewSetTest, LayoutsWithACountOutsideOneToTenAreRefused) {
    // Just below the range, just above it, and a negative value.
    for (int16_t count : {0, 11, -1}) {
        SCOPED_TRACE(count);
        // Cleared on each pass, so that the check for exactly one message isn't upset by the pass
        // before.
        window.plainMessages.clear();
        // The file holds the count and nothing else, so the refusal has to come from the count
        // alone and before any view is read.
        RecordWriter w;
        w.Integer(count);
        folders.WriteDataFile(QStringLiteral("layout1.dat"), w.Data());
        Rebuild(nullptr, true);
        EXPECT_EQ(set->Views(), 0);
        ASSERT_EQ(window.plainMessages.size(), 1);
        EXPECT_TRUE(window.plainMessages[0].endsWith(
            QStringLiteral("Invalid layout - please choose 'Layout','Reset Layout' in the menus")));
    }
}

TEST_F(ViewSetTest, TheProgramFoldersLayoutIsReadAndSavesGoToTheDataFolder) {
    LoadDefault();
    // The default layout's own bytes serve as the shipped file. Removing the data folder's copy
    // afterwards leaves the program folder as the only place to read from.
    const QByteArray shipped = FileBytes(DataLayout());
    QFile::remove(DataLayout());
    const QString programFile = folders.WriteProgramFile(QStringLiteral("layout1.dat"), shipped);
    Rebuild(nullptr, true);
    ASSERT_EQ(set->Views(), 5);
    // Reading from the program folder makes no copy. Only the explicit save writes to the data
    // folder, and it leaves the program's file as it was.
    EXPECT_FALSE(QFile::exists(DataLayout()));
    set->SaveLayout();
    EXPECT_EQ(FileBytes(DataLayout()), shipped);
    EXPECT_EQ(FileBytes(programFile), shipped);
}

TEST_F(ViewSetTest, StoredCamerasOfTheSceneReplaceTheFilesOnlyWhenTheEngineIsNew) {
    LoadDefault();
    // The scene stores cameras for the first two views only.
    clsscene scene;
    CameraRecord stored;
    stored.position = {1, 2, 3};
    stored.focus = {0, 0, 0.5f};
    stored.up = {0, 1, 0};
    stored.fov = 0.9f;
    stored.OrthoWidth = 6;
    stored.OrthoHeight = 3;
    scene.SetView(1, stored);
    scene.SetView(2, stored);
    // Two stored cameras against five views: views 3 to 5 must be left with what the file says.
    scene.Data().StoredViewCount = 2;
    // A copy, not a reference, because the rebuild makes the views anew.
    const ClsCamera oldCue = set->view(5).camera;

    Rebuild(&scene, true);
    ASSERT_EQ(set->Views(), 5);
    EXPECT_EQ(set->view(1).name, QStringLiteral("Overhead"));
    EXPECT_EQ(set->view(1).camera.GetPosition().z, 3.0f);
    EXPECT_EQ(set->view(2).camera.fov, 0.9f);
    // The stored camera replaces position and fov, but the view is still the score panel.
    EXPECT_EQ(set->view(2).camera.CameraType, CameraTypeScorePanel);
    // The views the scene has no camera for keep the file's.
    EXPECT_EQ(set->view(3).name, QStringLiteral("Chat"));
    EXPECT_EQ(set->view(5).camera.GetPosition().y, oldCue.GetPosition().y);
    EXPECT_EQ(set->view(5).camera.fov, kThird);

    // A rebuild after a reset keeps the cameras the views have, while the
    // places come from the file.
    set->view(5).camera.Setup({4, 4, 4}, {0, 0, 0}, {0, 0, 1}, 0.05f, 100, 1, 1, CameraTypeCue);
    // Edits the layout file through the same reader and writer the views use: write the current
    // views, read them into entries, move one, write them out again. Slot 0 stays empty so that
    // entries carry the view numbers.
    RecordWriter w;
    set->WriteLayout(w);
    RecordReader r(w.Data());
    ClsView entries[6];
    // Steps over the count. Without it the first view would be read two bytes too early.
    r.Integer();
    for (int i = 1; i <= 5; ++i) entries[i].GetFromFile(r);
    entries[5].SetViewRect(0.1f, 0.5f, 0.6f, 0.9f);
    RecordWriter moved;
    moved.Integer(5);
    for (int i = 1; i <= 5; ++i) entries[i].PutToFile(moved);
    folders.WriteDataFile(QStringLiteral("layout1.dat"), moved.Data());
    // The scene is passed again, but with NewEngine false its stored cameras must not push the
    // live ones aside.
    Rebuild(&scene, false);
    ASSERT_EQ(set->Views(), 5);
    EXPECT_EQ(set->view(5).camera.GetPosition().x, 4.0f);
    EXPECT_EQ(set->view(1).camera.GetPosition().z, 3.0f);
    EXPECT_EQ(set->view(5).GetViewRect().left, 0.1f);
}

TEST_F(ViewSetTest, SavingFewerViewsOverALongerFileKeepsItsLengthAndReadsBack) {
    LoadDefault();
    // The release empties the set, so the three views added next are saved as a count of 3, not 8.
    Engine->ReleaseResources();
    set->addview(QStringLiteral("A"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0, 0, 0.5f, 0.5f, 0, 1, true, 0, 0);
    set->addview(QStringLiteral("B"), CameraTypeOverhead, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0.5f, 0, 1, 0.5f, 0, 1, true, 4, 2);
    set->addview(QStringLiteral("C"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0, 0.5f, 1, 1, 0, 1, false, 0, 0);
    set->SaveLayout();
    // Three views with one-letter names take 2 + 3 x 92 + 3 = 281 bytes. The save writes over the
    // start and leaves the old tail in place, so a reader has to go by the count and not by the
    // end of the file.
    EXPECT_EQ(FileBytes(DataLayout()).size(), 496);
    Rebuild(nullptr, true);
    ASSERT_EQ(set->Views(), 3);
    EXPECT_EQ(set->view(3).name, QStringLiteral("C"));
    EXPECT_FALSE(set->view(3).visible);
}

TEST_F(ViewSetTest, ViewAtPointPicksTheLowestNumberedViewUnderThePointer) {
    // Views are numbered in the order they are added. The rectangles overlap on purpose: 4 covers
    // 0.3 to 0.7 both ways and so shares ground with 2 (0.1 to 0.5) and with 1 (0.6 to 0.9). View
    // 3 is hidden.
    set->addview(QStringLiteral("1"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0.6f, 0.6f, 0.9f, 0.9f, 0, 1, true, 0, 0);
    set->addview(QStringLiteral("2"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0.1f, 0.1f, 0.5f, 0.5f, 0, 1, true, 0, 0);
    set->addview(QStringLiteral("3"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0.2f, 0.2f, 0.4f, 0.4f, 0, 1, false, 0, 0);
    set->addview(QStringLiteral("4"), CameraTypeFree, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0.3f, 0.3f, 0.7f, 0.7f, 0, 1, true, 0, 0);
    MouseState m;
    m.pos = {0.45f * area->width(), 0.45f * area->height()};  // inside 2 and 4
    set->ViewAtPoint(m);
    EXPECT_EQ(set->CurrentViewIndex, 2);
    m.pos = {0.65f * area->width(), 0.65f * area->height()};  // inside 1 and 4
    set->ViewAtPoint(m);
    EXPECT_EQ(set->CurrentViewIndex, 1);
    // A point outside the views leaves the current view as it was instead of clearing it.
    m.pos = {0.05f * area->width(), 0.95f * area->height()};  // in none
    set->ViewAtPoint(m);
    EXPECT_EQ(set->CurrentViewIndex, 1);
}

TEST_F(ViewSetTest, AFrameOfTheDefaultLayoutOnTheScreen) {
    LoadDefault();
    set->CurrentViewIndex = 5;
    // Asks for the score panel to be refreshed, which the count of one panel call below depends
    // on.
    holder->refreshPanel = true;
    ShowTestPage(*holder->help, QStringLiteral("<html><head><style>.warning { color: #c00000; }</style></head></html>"));
    // Four calls leave two lines: the repeat of the same text adds nothing, and neither does the
    // empty string. The text is escaped before it goes into the page, so the b tags show as typed
    // and make nothing bold.
    set->ShowHelp(QStringLiteral("Aim with the mouse <b>not</b> bold"), QStringLiteral("nonCritical"));
    set->ShowHelp(QStringLiteral("Aim with the mouse <b>not</b> bold"), QStringLiteral("nonCritical"));
    set->ShowHelp(QString(), QStringLiteral("warning"));
    set->ShowHelp(QStringLiteral("Second line"), QStringLiteral("warning"));
    EXPECT_EQ(holder->help->Document()->Body()->innerHTML(),
              QStringLiteral("<DIV class=\"nonCritical\">Aim with the mouse &lt;b&gt;not&lt;/b&gt; bold</DIV>\r\n"
                             "<DIV class=\"warning\">Second line</DIV>"));
    EXPECT_TRUE(holder->help->toPlainText().contains(QStringLiteral("<b>not</b>")));

    Engine->BeginScene();
    EXPECT_EQ(set->DrawViews(), 0);
    Engine->EndScene();
    Engine->Present();
    // Just the overhead and the cue camera go through RenderView. The score panel is drawn by
    // ShowScoresAndBreak, and chat and help are widgets.
    EXPECT_EQ(drawing.rendered, (std::vector<int16_t>{1, 5}));
    EXPECT_EQ(drawing.panels, 1);
    EXPECT_TRUE(window.boxes.empty());

    // Gives the window time to paint before it is grabbed.
    LetEventsRun(200);
    const QImage screen = main.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Kept for looking at by eye. The result of save is ignored, so a folder that can't be written
    // doesn't fail the test.
    screen.save(QStringLiteral("/work/layout_check.png"));
    // Takes the pixel at a widget's centre. Its geometry is relative to the area while the picture
    // is of the whole window, hence the mapping. The alpha byte is forced to FF so that only the
    // colour counts.
    auto at = [&](QWidget* w) {
        return screen.pixel(area->mapTo(&main, w->geometry().center())) | 0xFF000000u;
    };
    EXPECT_EQ(at(holder->Surf(1)), 0xFF000040u);
    EXPECT_EQ(at(holder->Surf(5)), 0xFF000040u);

    // A view the drawing needs a swap chain for but that has none: the
    // layout message, drawing paused, the pointer released.
    set->view(1).ReleaseSwapChain();
    drawing.rendered.clear();
    set->DrawViews();
    EXPECT_TRUE(drawing.rendered.empty());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Layout Reset Required"));
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("Your window layout is corrupted or invalid, Please choose 'Layout','Reset' in the menus"));
    EXPECT_TRUE(holder->redrawPaused);
    EXPECT_EQ(holder->pointerReleases, 1);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in DrawViews at ")));
}

TEST_F(ViewSetTest, APressOnATitleStripStartsAMoveAndAHoverShowsFrames) {
    LoadDefault();
    set->CurrentViewIndex = 1;
    const QRect cue = holder->Surf(5)->geometry();
    MouseState m;
    // Ten pixels below the top edge of view 5, which is inside its title strip.
    m.pos = {static_cast<float>(cue.center().x()), static_cast<float>(cue.top() + 10)};
    // With the button up, the view under the pointer shows its frame. View 1 is the current one
    // and must not.
    set->ViewMouseDown(m, false);
    EXPECT_TRUE(holder->Border(5)->isVisibleTo(area));
    EXPECT_FALSE(holder->Border(1)->isVisibleTo(area));
    // With the button down, the view becomes current, the move mode is set and drawing pauses. The
    // rectangle it started from is stored in pixels.
    set->ViewMouseDown(m, true);
    EXPECT_EQ(set->CurrentViewIndex, 5);
    EXPECT_EQ(holder->currentMode, 20);
    EXPECT_TRUE(holder->redrawPaused);
    EXPECT_EQ(set->Storedrect().Left, cue.left());
}

TEST_F(ViewSetTest, TheSlewRateFollowsTheMouseTravelSinceTheRightButtonWentDown) {
    LoadDefault();
    MouseState m;
    set->SlewCurrentCamera(m);  // no current view: nothing happens
    set->CurrentViewIndex = 5;
    m.slew = true;
    m.mx = 100;
    m.mz = 7;
    // Travel is the total minus the value kept in the mouse state: x is -400 - 100 = -500, which
    // comes out as a rate of +0.1, so the sign turns round. For z it is 7 - 7 = 0.
    holder->totals = {-400, 0, 7};  // 500 to the left, no wheel
    set->SlewCurrentCamera(m);
    EXPECT_FLOAT_EQ(set->view(5).camera.SlewVec().x, 0.1f);
    EXPECT_EQ(set->view(5).camera.SlewVec().z, 0.0f);
    EXPECT_FALSE(holder->energySave);
    // With the button up again, the next call has to stop the slewing.
    m.slew = false;
    set->SlewCurrentCamera(m);
    EXPECT_FALSE(set->view(5).camera.Slewing());
}

}  // namespace
}  // namespace view_set_test
