/*
 * Drives a tool window for filming replays: choices go straight into the replay state, while size,
 * folder and frame counter are kept in the settings store between runs. The constructor builds the
 * controls, wires them to their handlers and ends with Form_Load, which replaces the starting
 * texts with the stored ones. The frame counter itself lives in the host and is changed here
 * through the reference FrameNo() returns. Recording is only a tick box read through Recording();
 * nothing in this code writes a frame. Reset is the one handler that touches the disk, and it
 * deletes by file name pattern.
 */
#include "shell/replay_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdint>

#include "engine/cls_view.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "physics/ball_queries.h"
#include "physics/physics_params.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "shell/action_replay.h"

namespace {

// Ticks per second. The two rates stand ten to one, and ChkSlowMo_Click scales the ball speeds by
// 0.1 and 10 to match, so changing one rate means changing those factors too.
constexpr int16_t kNormalTicks = 40;
constexpr int16_t kSlowMotionTicks = 400;

// The output sizes a view can be set to, pixels.
constexpr double kMinWidth = 100, kMaxWidth = 2048;
// BtnSet_Click accepts the limits themselves as well, and its refusal text spells the four numbers
// out, so both must change together.
constexpr double kMinHeight = 50, kMaxHeight = 1280;
// Where the set view's top-left corner goes, fractions of the drawing area.
constexpr float kSetLeft = 0.1f, kSetTop = 0.4f;

// Joined to the error's own description when Command1_Click fails to create the folder or delete a
// frame.
const QString kPermissionAdvice = QStringLiteral(
    "Make sure the windows user account has adaquate permissions to create the folder and delete files, and the "
    "none of the .BMP filesa re open in external applications (like VirtualDub!).");

// The window's own frame files: "frame", five or more digits, ".bmp". Other
// pictures of the folder are the player's and stay.
bool IsFrameFile(const QString& name) {
    // Compiled once and reused for each file. The anchors make the whole name count:
    // "frame00012.bmp" and "FRAME123456.BMP" match, while "frame0012.bmp" (four digits) and
    // "myframe00012.bmp" do not, which is what keeps Reset away from other pictures.
    static const QRegularExpression frame(QStringLiteral("^frame[0-9]{5,}\\.bmp$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return frame.match(name).hasMatch();
}

QString Setting(const char* key, const char* Default) {
    return Hive().GetValue(QString::fromLatin1(key), QString::fromLatin1(Default));
}

}  // namespace

// The separator after the colon is optional, so "c:\bmp" loses three characters and "c:bmp" two,
// and both become "bmp" under the home folder. A path without a drive keeps its place. Slashes are
// turned last, which also covers the separators further along, as in "c:\a\b".
QString OutputFolder(const QString& typed) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?"));
    QString path = typed;
    if (const QRegularExpressionMatch m = drive.match(path); m.hasMatch())
        path = QDir::homePath() + QLatin1Char('/') + path.mid(m.capturedLength());
    return platform::ToSlashes(path);
}

// The controls are children of the window, so Qt deletes them with it. The host is held by
// reference and must outlive the form.
ReplayForm::ReplayForm(ReplayFormHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {
    setObjectName(QStringLiteral("Replay"));
    setWindowTitle(QStringLiteral("Camera/Record"));
    auto named = [](QWidget* w, const char* name, const char* tip = nullptr) {
        w->setObjectName(QString::fromLatin1(name));
        if (tip) w->setToolTip(QString::fromLatin1(tip));
        return w;
    };
    PicCam = new QLabel(this);
    PicCam->setFrameShape(QFrame::Panel);
    PicCam->setFrameShadow(QFrame::Sunken);
    PicCam->setFixedSize(32, 32);
    named(PicCam, "PicCam");
    ChkSlowMo = new QCheckBox(QStringLiteral("Slow Motion"), this);
    named(ChkSlowMo, "ChkSlowMo");
    LblChase = new QLabel(QStringLiteral("Chase"), this);
    named(LblChase, "LblChase");
    CmbChase = new QComboBox(this);
    // The position in this list is the value CmbChase_Click stores, 0 for "Nothing" up to 3 for
    // both balls. Reordering or inserting entries changes what a choice means to the replay
    // camera.
    CmbChase->addItems({QStringLiteral("Nothing"), QStringLiteral("Cueball"), QStringLiteral("ObjectBall"),
                        QStringLiteral("Cueball,Objectball")});
    named(CmbChase, "CmbChase", "What should the camera physcically move with");
    LblTrack = new QLabel(QStringLiteral("Track"), this);
    named(LblTrack, "LblTrack");
    CmbTrack = new QComboBox(this);
    // Positions 0 to 4 are stored as they stand in ReplayTrack, so the order matters here too.
    CmbTrack->addItems({QStringLiteral("Nothing"), QStringLiteral("CueBall"), QStringLiteral("ObjectBall"),
                        QStringLiteral("Cueball,ObjectBall"), QStringLiteral("Movement Centre")});
    named(CmbTrack, "CmbTrack", "What should the camera pan towards, before and after the first collision");
    ChkRecord = new QCheckBox(QStringLiteral("REC"), this);
    named(ChkRecord, "ChkRecord", "Tick to record action replay frames into the specified folder");
    Command1 = new QPushButton(QStringLiteral("Reset"), this);
    named(Command1, "Command1", "Wipe the output folder, reset frame counter.");
    TxtVw = new QLineEdit(QStringLiteral("1280"), this);
    named(TxtVw, "TxtVw", "Horizontal Size of video output (eg 1280)");
    TxtVh = new QLineEdit(QStringLiteral("720"), this);
    named(TxtVh, "TxtVh", "Vertical size of video output (eg 720)");
    BtnSet = new QPushButton(QStringLiteral("Set"), this);
    named(BtnSet, "BtnSet", "Sets the viewport to this size for replay/output");
    TxtOutPath = new QLineEdit(QStringLiteral("c:\\bmp"), this);
    named(TxtOutPath, "TxtOutPath", "Enter a path to output the numbered frames (.bmp files) to.");
    Label1 = new QLabel(QStringLiteral("Press F12 to toggle recording"), this);
    named(Label1, "Label1");
    LblFrameCount = new QLabel(QStringLiteral("0000"), this);
    named(LblFrameCount, "LblFrameCount", "Number of frames recorded");
    for (QLineEdit* box : {TxtVw, TxtVh}) box->setMaximumWidth(60);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PicCam, 0, 0);
    grid->addWidget(ChkSlowMo, 0, 1, 1, 2);
    grid->addWidget(LblChase, 1, 0);
    grid->addWidget(CmbChase, 1, 1, 1, 2);
    grid->addWidget(LblTrack, 2, 0);
    grid->addWidget(CmbTrack, 2, 1, 1, 2);
    auto* size = new QHBoxLayout;
    size->addWidget(TxtVw);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(TxtVh);
    size->addStretch();
    grid->addLayout(size, 3, 0, 1, 2);
    grid->addWidget(BtnSet, 3, 2);
    grid->addWidget(TxtOutPath, 4, 0, 1, 3);
    grid->addWidget(ChkRecord, 5, 0);
    grid->addWidget(Command1, 5, 1);
    grid->addWidget(LblFrameCount, 5, 2, Qt::AlignRight);
    grid->addWidget(Label1, 6, 0, 1, 3);

    // The signals clicked and activated come from the user alone. Setting a box or an index from
    // code, as Form_Load and ChkSlowMo_Click do, therefore does not run the handlers again.
    connect(ChkSlowMo, &QCheckBox::clicked, this, [this] { ChkSlowMo_Click(); });
    connect(CmbChase, &QComboBox::activated, this, [this] { CmbChase_Click(); });
    connect(CmbTrack, &QComboBox::activated, this, [this] { CmbTrack_Click(); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSet_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Both questions are replaceable function members, so the handlers can run without a real
    // message box on screen.
    AskYesNo = [this](const QString& prompt) {
        return QMessageBox::question(this, QString(), prompt, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    // Must come last: it writes into the controls created above.
    Form_Load();
}

// Qt hides a window whose flags change, so the flag is tested first. A hidden window is not
// raised, only prepared for its next showing.
void ReplayForm::MakeTopMost() {
    // Turning the flag on again would hide the window: set it only when lost.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (isVisible()) raise();
}

// Both lists go back to "Nothing" on screen only; ReplayChase and ReplayTrack keep their values
// until the user picks an entry.
void ReplayForm::Form_Load() {
    MakeTopMost();
    CmbChase->setCurrentIndex(0);
    CmbTrack->setCurrentIndex(0);
    TxtVw->setText(Setting("vw", "600"));
    TxtVh->setText(Setting("vh", "500"));
    TxtOutPath->setText(Setting("Voutpath", "c:\\bmp"));
    // A reference into the host, so the assignment below sets the counter that numbers the next
    // file.
    int32_t& frameNo = host_.FrameNo();
    // A counter that is no frame number starts again at 0.
    const double stored = LeadingNumber(Setting("Frameno", "0"));
    // The range is tested before the cast because converting a double that does not fit an int32_t
    // is undefined. A stored -3 or 3000000000 gives 0, and a fraction is cut off.
    frameNo = stored >= 0 && stored <= INT32_MAX ? static_cast<int32_t>(stored) : 0;
    LblFrameCount->setText(QStringLiteral(" ") + QString::number(frameNo));
}

void ReplayForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MakeTopMost();
}

void ReplayForm::CmbChase_Click() { Replay().ReplayChase = CmbChase->currentIndex(); }
void ReplayForm::CmbTrack_Click() { Replay().ReplayTrack = CmbTrack->currentIndex(); }

// Only switching on is refused during an on-line game or while watching one; switching off goes
// through in either case, so slow motion can be left at any time. The refusal unticks the box and
// returns before speeds or tick rate are touched.
void ReplayForm::ChkSlowMo_Click() {
    const bool on = ChkSlowMo->isChecked();
    // At 400 ticks a second this machine would compute other shots than the
    // one it plays or watches with.
    if (on && (Referee().CurrentGame.OpponentIndex > 0 || GameLink().Spectating())) {
        ChkSlowMo->setChecked(false);
        return;
    }
    // Every moving ball keeps its real speed across the change of tick rate.
    Speedballs(on ? 0.1f : 10.0f);
    // Speeds count per tick: 0.05 a tick at 40 ticks is 2 a second, and after the factor 0.1 it is
    // 0.005 at 400 ticks, again 2 a second. Speeds and rate must change together.
    SetCyclesPerSecond(Physics(), on ? kSlowMotionTicks : kNormalTicks, Settings()[kGravitySetting].value);
}

// Without a current view the size is neither checked nor applied, but the fields are still stored.
void ReplayForm::BtnSet_Click() {
    if (ClsView* view = host_.CurrentView()) {
        const double w = LeadingNumber(TxtVw->text());
        const double h = LeadingNumber(TxtVh->text());
        if (w >= kMinWidth && w <= kMaxWidth && h >= kMinHeight && h <= kMaxHeight) {
            // Pixels become fractions of the drawing area, added to the fixed corner. In an area
            // of 1280 by 720, a typed 640 by 360 gives a right edge of 0.1 + 0.5 = 0.6 and a
            // bottom edge of 0.4 + 0.5 = 0.9.
            view->SetViewRect(kSetLeft, kSetTop, kSetLeft + static_cast<float>(w) / host_.ScaleWidth(),
                              kSetTop + static_cast<float>(h) / host_.ScaleHeight());
            view->UpdatePB();
            view->ReMakeSwapChain();
        } else {
            ShowMessage(QStringLiteral(
                "Invalid output size, width must be >=100 and <=2048, height >=50 and <=1280"));
        }
    }
    // The texts are stored as typed, so Form_Load brings back what the user last entered.
    Hive().SetValue(QStringLiteral("vw"), TxtVw->text());
    Hive().SetValue(QStringLiteral("vh"), TxtVh->text());
    Hive().SetValue(QStringLiteral("Voutpath"), TxtOutPath->text());
}

// The counter goes to 0 before the folder is looked at, so it stays 0 even when the user declines
// to create the folder or a deletion fails.
void ReplayForm::Command1_Click() {
    host_.FrameNo() = 0;
    LblFrameCount->setText(QStringLiteral("0000"));
    // The question shows the path as the user typed it, while the disk work uses the folder it
    // stands for.
    const QString typed = TxtOutPath->text();
    const QString folder = FrameFolder();
    TrapErrors(
        [&] {
            if (!QDir(folder).exists()) {
                if (!AskYesNo(QStringLiteral("The path ") + typed +
                              QStringLiteral(" does not exist - would you like to create it")))
                    return;
                if (!QDir().mkpath(folder)) RaiseError(QStringLiteral("Path/File access error"), 75);
            }
            QDir dir(folder);
            // The list of names is complete before the first deletion, so removing files does not
            // disturb the loop. The first file that cannot be removed raises an error and ends the
            // wipe, with earlier ones already gone.
            for (const QString& name : dir.entryList(QDir::Files)) {
                if (!IsFrameFile(name)) continue;
                QFile file(dir.filePath(name));
                if (!file.remove()) RaiseError(file.errorString(), 75);
            }
        },
        [](const ProgramError& e) { return e.Description() + kPermissionAdvice; }, true);
}

// The counter is stored on starting as well as on stopping, so a later Form_Load continues the
// numbering from the last toggle.
void ReplayForm::ToggleRecord() {
    Hive().SetValue(QStringLiteral("Frameno"), QString::number(host_.FrameNo()));
    ChkRecord->setChecked(!ChkRecord->isChecked());
}

bool ReplayForm::Recording() const { return ChkRecord->isChecked(); }

// Worked out afresh from the text box on each call, so an edited path counts at once, without
// pressing Set.
QString ReplayForm::FrameFolder() const { return OutputFolder(TxtOutPath->text()); }

void ReplayForm::ShowFrameCount(const QString& text) { LblFrameCount->setText(text); }

// Qt passes a key up to the window only when the focused control leaves it unused, so P and R
// typed into a text box stay text there.
void ReplayForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F12) ToggleRecord();
    if (key == Qt::Key_P) host_.SetPausedGame(!host_.PausedGame());
    if (key == Qt::Key_R) host_.NextReplay();
    QWidget::keyPressEvent(event);
}
