/*
 * Shows the modal start screen, checks the web site for a newer program and newer resources, and
 * then lets the user play. ShowStartScreen builds the screen and runs ShowModal's event loop; the
 * first show event queues Form_Activate, which resets the look and walks through the numbered
 * steps of RunChecks. They share captions_, unloaded_ and the host's StartScreenState, and Play
 * stays disabled until step 24. Play and Close both leave through Unload, which sets unloaded_ and
 * ends the event loop.
 */
#include "startup/splash_screen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <optional>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "protocol/program_version.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "startup/splash_host.h"
#include "startup/start_screen_state.h"
#include "startup/update_list.h"

namespace {

constexpr int kFormWidth = 480;
constexpr int kFormHeight = 400;
const QColor kFormText(235, 235, 210);

// A missing or unreadable file gives a null image, not an error.
QImage Picture(const QString& name) {
    return QImage(platform::FindFile(Shared().ProgramFolder + QStringLiteral("pics/") + name));
}

// The failure log's name of a step: 151 is 15.1.
QString StepName(int step) {
    return step > 100 ? QString::number(step / 10) + QLatin1Char('.') + QString::number(step % 10)
                      : QString::number(step);
}

}  // namespace

// Trimming makes a key of blanks count as unset.
QString UpdateKeySetting() { return Hive().GetValue(QStringLiteral("UpdateKey"), QString()).trimmed(); }

SplashScreen::SplashScreen(SplashHost& host, QWidget* parent) : SkinnedForm(parent), host_(host) {
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Feltmark 7"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    TextColor = kFormText;

    auto label = [this](const QString& name, const QString& text, const QRect& at, int32_t back) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(at);
        SetBackColor(l, back);
        SetCaption(l, text);
        return l;
    };
    auto button = [this](const QString& name, const QString& text, const QRect& at) {
        auto* b = new SkinLabel(this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->setAlignment(Qt::AlignHCenter);
        SetBackColor(b, kSkinFixedButton);
        SetCaption(b, text);
        return b;
    };
    auto picture = [this](const QString& name, const QString& file, const QRect& at, const QString& tip) {
        // A picture button: a clicked label that the painter leaves alone.
        auto* p = new SkinLabel(this);
        p->setObjectName(name);
        p->setGeometry(at);
        SetBackColor(p, kSkinLeftAlone);
        p->setPixmap(QPixmap::fromImage(Picture(file)));
        p->setToolTip(tip);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };

    imgLogo = new PictureBox(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 36, 160, 130);
    imgLogo->SetPicture(Picture(QStringLiteral("splash_logo.png")));

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Feltmark 7"), QRect(190, 30, 270, 44), kSkinLeftAlone);
    Label1->setStyleSheet(QStringLiteral("color: rgb(235, 235, 210); background: transparent;"));
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("Version"), QRect(192, 86, 70, 20), kDefaultLabelBackColor);
    LblVersion = label(QStringLiteral("LblVersion"), QString(), QRect(262, 86, 120, 20), kDefaultLabelBackColor);
    CheckVersion = label(QStringLiteral("CheckVersion"), QStringLiteral("Checking for updates"),
                         QRect(192, 112, 270, 20), kDefaultLabelBackColor);
    DLProgress = label(QStringLiteral("DLProgress"), QString(), QRect(192, 138, 270, 20), kSkinLeftAlone);
    DLProgress->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    DLProgress->hide();
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Tip:"), QRect(20, 188, 40, 20), kDefaultLabelBackColor);
    LblHint = label(QStringLiteral("LblHint"), QString(), QRect(64, 188, 396, 100), kDefaultLabelBackColor);
    LblHint->setWordWrap(true);
    PrevHint = picture(QStringLiteral("PrevHint"), QStringLiteral("splash_prev.png"), QRect(64, 296, 24, 24),
                       QStringLiteral("Previous Tip"));
    nexthint = picture(QStringLiteral("nexthint"), QStringLiteral("splash_next.png"), QRect(96, 296, 24, 24),
                       QStringLiteral("Next Tip"));
    RanksButton = button(QStringLiteral("RanksButton"), QStringLiteral("Check Your Rank"), QRect(160, 336, 150, 26));
    RanksButton->setToolTip(QStringLiteral("See your ranking in the different leagues."));
    PlayButton = button(QStringLiteral("PlayButton"), QStringLiteral("Checking"), QRect(330, 336, 130, 26));
    PlayButton->setEnabled(false);
    QString site = host_.WebSite();
    Website = new SkinLabel(this);
    Website->setObjectName(QStringLiteral("Website"));
    Website->setGeometry(20, 372, 440, 20);
    Website->setCursor(Qt::PointingHandCursor);
    SetCaption(Website, site);
    PbClose = picture(QStringLiteral("PbClose"), QStringLiteral("splash_close.png"), QRect(446, 10, 24, 24),
                      QStringLiteral("Close without running"));

    connect(PlayButton, &SkinLabel::Click, this, [this] { PlayButton_Click(); });
    connect(RanksButton, &SkinLabel::Click, this, [this] { RanksButton_Click(); });
    connect(Website, &SkinLabel::Click, this, [this] { Website_Click(); });
    connect(PbClose, &SkinLabel::Click, this, [this] { PbClose_Click(); });
    connect(nexthint, &SkinLabel::Click, this, [this] { nexthint_Click(); });
    connect(PrevHint, &SkinLabel::Click, this, [this] { PrevHint_Click(); });
    connect(&Inet, &platform::Inet::StateChanged, this, [this](int state) { Inet_StateChanged(state); });

    resize(kFormWidth, kFormHeight);
}

// Reads the tag that SetCaption writes, because the painter may have emptied the visible text; a
// label without a caption gives an empty string.
QString SplashScreen::Shown(const QLabel* label) const { return label->property("tag").toString(); }

// Keeps a caption in three places: captions_ for restoring and for the progress dots, the tag for
// Shown, and the label itself for display. A text set directly on such a label would be undone by
// the next Form_Activate.
void SplashScreen::SetCaption(QLabel* label, const QString& text) {
    captions_[label] = text;
    label->setProperty("tag", text);
    label->setText(text);
}

void SplashScreen::SetTopMost(bool on) {
    // Changing a window flag hides the window in Qt, so nothing is touched when the flag already
    // has the wanted value.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Brings the window back after the flag change hid it; a window that was hidden before stays
    // hidden.
    if (shown) show();
}

// Resets the screen and runs one pass of checks. It runs once after the first show and again after
// an update offer, so it has to undo what a failed download left on the labels.
void SplashScreen::Form_Activate() {
    if (unloaded_) return;
    WriteLog(QStringLiteral("showing splashscreen"));
    // A download's white-on-red status line is painted again.
    SetBackColor(CheckVersion, kDefaultLabelBackColor);
    CheckVersion->setStyleSheet(QString());
    CheckVersion->setAutoFillBackground(false);
    // Set before RunChecks, which compares the server's version with this caption.
    SetCaption(LblVersion, MyVersion());
    SetTopMost(true);
    // The painter empties the labels it draws: their captions come back
    // before the window is translated.
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it) it.key()->setText(it.value());
    ApplyFont(this, Shared().MyFontName, 10);
    TranslateForm(this);
    // Applied after ApplyFont, so the title keeps its own font and size.
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPointSize(24);
    Label1->setFont(title);
    show();
    raise();
    PlayButton->setEnabled(false);
    SetCaption(LblHint, host_.NextHint());
    RunChecks();
}

// Walks through numbered steps in a loop, one case per turn. next starts as step + 1 and a case
// changes it to jump: an empty version goes from 14 to 24, a newer one from 15 to 151, and 0 ends
// the loop. Each turn has its own try, so a failed check does not stop the steps after it.
void SplashScreen::RunChecks() {
    StartScreenState& s = State();
    const bool updatesOn = !PublisherKey().isEmpty();
    std::optional<QStringList> lines;
    int step = 10;  // the steps of 15's offer are 151 to 154
    // Handling events in a step can close the screen; unloaded_ then ends the walk.
    while (step != 0 && !unloaded_) {
        int next = step + 1;
        try {
            switch (step) {
            case 10:
                Repaint();
                QCoreApplication::processEvents();
                break;
            case 11: WriteLog(QStringLiteral("Checking for program updates")); break;
            case 12: Inet.RequestTimeout = 10; break;
            // Kept in the shared state because UpdateNow later shows and logs it. If the fetch
            // throws, the old value stays.
            case 13: s.vtext = Inet.OpenURL(BaseAddress() + QStringLiteral("/update7/version.txt?") + host_.myGUID()); break;
            case 14:
                if (s.vtext.isEmpty()) {
                    SetStatus(xlate(QStringLiteral("No connection available")));
                    Repaint();
                    WriteLog(QStringLiteral("No Connection Available"));
                    // Skips the offer and the resource check and goes straight to enabling Play,
                    // so the program can be used without a connection.
                    next = 24;
                }
                break;
            case 15:
                next = 16;
                if (!updatesOn) {
                    if (!s.UpdatesOffLogged)
                        WriteLog(QStringLiteral("Updates are off: no publisher key is set (setting UpdateKey)"));
                    s.UpdatesOffLogged = true;
                } else if (!s.DontUpdate && IsNewerVersion(s.vtext, Shown(LblVersion))) {
                    // (Declined, a version that cannot be compared is not offered
                    // again: each decline would bring the offer back for ever.)
                    next = 151;
                }
                break;
            case 151: WriteLog(QStringLiteral("Newer Verion Available")); break;
            case 152:
                SetStatus(xlate(QStringLiteral("New Version Available")));
                Repaint();
                break;
            case 153: SetTopMost(false); break;
            case 154:
                // Blocks until the offer closes. Form_Activate then runs a complete nested pass of
                // checks, which can offer the version again unless it was declined; this outer
                // pass afterwards has only steps 24 and 25 left.
                host_.ShowUpdateOffer(*this);
                // The start screen is the active window again.
                Form_Activate();
                next = 24;
                break;
            case 16:
                SetStatus(xlate(QStringLiteral("Checking resources")));
                Repaint();
                break;
            case 17: WriteLog(QStringLiteral("Checking resources")); break;
            case 18:
                SetCaption(PlayButton, xlate(QStringLiteral("Checking")));
                Repaint();
                break;
            case 19:
                if (updatesOn) lines = FetchUpdateList(*this);
                break;
            case 20:
                if (updatesOn) ApplyUpdateList(*this, lines);
                break;
            case 21:
                // Declining the offer sets DontUpdate, so a later pass does not claim to be up to
                // date.
                SetStatus(xlate(s.DontUpdate ? QStringLiteral("Update pending") : QStringLiteral("All up to date !")));
                break;
            case 22: SetCaption(PlayButton, xlate(QStringLiteral("Checking"))); break;
            case 23: break;
            case 24: PlayButton->setEnabled(true); break;
            case 25:
                SetCaption(PlayButton, xlate(QStringLiteral("Play")));
                Repaint();
                next = 0;
                break;
            }
        } catch (...) {
            // A failure at 13 is shown and logged, then 14 runs and, with no version text, jumps
            // to 24, so Play still becomes available. After 154 the walk goes to 24, since there
            // is no case 155.
            const ProgramError e = AsProgramError(std::current_exception());
            SetStatus(xlate(QStringLiteral("No connection available")));
            Repaint();
            WriteLog(QStringLiteral("Error:") + e.Description() + QStringLiteral(" at ") + StepName(step) +
                     QStringLiteral(" in splashscreen.activate"));
            // A failed comparison goes on into the offer.
            next = step == 15 ? 151 : step == 154 ? 24 : step + 1;
        }
        step = next;
    }
}

void SplashScreen::PlayButton_Click() {
    // A press can arrive while the checks still run, so the enabled state is tested before
    // anything is done.
    if (!PlayButton->isEnabled() || unloaded_) return;
    PressAnimation(*this, PlayButton);
    platform::TheClock().SleepMs(200);
    Unload();
}

void SplashScreen::PbClose_Click() {
    if (unloaded_) return;
    Unload();
    // With no main window showing, closing means not running the program at all; over a visible
    // main window only this screen goes away.
    if (!host_.MainWindowVisible()) host_.EndProgram();
}

void SplashScreen::nexthint_Click() {
    TextColor = QColor(0, 0, 0);
    SetCaption(LblHint, host_.NextHint());
    Repaint();
}

void SplashScreen::PrevHint_Click() {
    SetCaption(LblHint, host_.PreviousHint());
    Repaint();
}

void SplashScreen::RanksButton_Click() {
    // Otherwise the start screen would stay in front of the browser window.
    SetTopMost(false);
    host_.OpenWebAddress(BaseAddress() + QStringLiteral("/support/leagueLeaders.aspx?id=") +
                         QString::number(host_.UserID()));
}

void SplashScreen::Website_Click() { host_.OpenWebAddress(BaseAddress()); }

void SplashScreen::Inet_StateChanged(int /*state*/) {
    QString dots = captions_.value(DLProgress) + QLatin1Char('.');
    // The row grows to 99 dots; the hundredth starts it again at one.
    if (dots.size() >= 100) dots = QStringLiteral(".");
    SetCaption(DLProgress, dots);
    if (DLProgress->isVisible()) DLProgress->repaint();
}

void SplashScreen::SetStatus(const QString& text) { SetCaption(CheckVersion, text); }

void SplashScreen::Repaint() {
    // Paints the form's content first and then puts it on screen at once, as the checks run
    // without returning to the event loop.
    PaintForm(*this, true);
    if (isVisible()) repaint();
}

QByteArray SplashScreen::FetchBytes(const QString& url) { return Inet.OpenURLBytes(url); }

void SplashScreen::MessageBox(const QString& text, const QString& title) {
    host_.MessageBox(this, text, title.isEmpty() ? windowTitle() : title);
}

QString SplashScreen::BaseAddress() const { return host_.WebSite(); }

QByteArray SplashScreen::PublisherKey() const { return UpdateKeySetting().toLatin1(); }

StartScreenState& SplashScreen::State() { return host_.State(); }

void SplashScreen::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
    // The finished signal would already have gone out, and a loop started now would not be told to
    // quit.
    if (unloaded_) return;
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // exec returns only after the running handler has unwound, so the screen outlives a RunChecks
    // pass that was cut short by closing.
    loop.exec();
}

void SplashScreen::showEvent(QShowEvent* event) {
    SkinnedForm::showEvent(event);
    // SetTopMost hides and shows the window again; without this flag such a show would start
    // another pass of checks.
    if (started_) return;
    started_ = true;
    // Queued with no delay, so the show event finishes before the blocking checks begin.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void SplashScreen::resizeEvent(QResizeEvent* event) {
    SkinnedForm::resizeEvent(event);
    const QImage bg = host_.Background();
    if (bg.isNull()) return;
    QPainter painter(&Surface());
    painter.drawImage(Surface().rect(), bg);
}

void SplashScreen::closeEvent(QCloseEvent* event) {
    // The window's own close (the system's close key) is the Close button.
    if (!unloaded_) {
        event->ignore();
        PbClose_Click();
        return;
    }
    SkinnedForm::closeEvent(event);
}

void SplashScreen::Unload() {
    // Set before done(), so that a close event arriving during it is not taken for a press of the
    // Close button.
    unloaded_ = true;
    done(QDialog::Accepted);
}

// Blocks until the start screen is left. The screen lives on the stack, so no pointer to it may be
// kept afterwards.
void ShowStartScreen(QWidget* parent, SplashHost& host) {
    SplashScreen screen(host, parent);
    screen.ShowModal();
}
