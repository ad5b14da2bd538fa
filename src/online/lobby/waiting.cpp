#include "online/lobby/waiting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/chat_windows/compose_box.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/lobby/lobby_composer.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/lobby_model_view.h"
#include "online/lobby/waiting_controls.h"
#include "online/room/lobby_life.h"
#include "online/room/lobby_pages.h"
#include "online/room/noticeboard_composer.h"
#include "online/room/player_list.h"
#include "online/room/private_chat.h"
#include "online/room/room_state.h"
#include "platform/system/desktop.h"
#include "platform/system/program_error.h"
#include "platform/web/html_node.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_document.h"

namespace {

constexpr int kWaitingMargin = 10;
// Below the grid and the noticeboard: row 1, the live scores and row 3.
constexpr int kBelowPanes = 200;
constexpr int kSmallestGrid = 100;
// The noticeboard's width is set only above this.
constexpr int kNarrowestBoard = 50;
constexpr int kPaneHeight = 138;
// Row 2 lies over the bottom of the live scores.
constexpr int kRow2Overlap = 30;
constexpr int kPostGap = 4;
constexpr int kChatButtonsHeight = 24;
constexpr int kColourFrameHeight = 22;
constexpr int kStatusWidth = 100;
constexpr double kGridWidth = 0.65;
// The player grid's columns as fractions of its width: 0 and 6 hidden.
constexpr std::array<double, 7> kColumnShare = {0.0, 0.05, 0.20, 0.30, 0.10, 0.35, 0.0};
// A label is as wide as its text and this.
constexpr int kLabelPadding = 10;
constexpr float kLobbyFontSize = 10;
constexpr int kTwipsPerInch = 1440;

// Key codes and shift bits as the program's handlers take them.
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF12 = 123;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// The window's place and size in twips: key, default, accepted range and
// what replaces a value outside it.
struct PlaceSetting {
    const char* key;
    const char* byDefault;
    double lo, hi, replacement;
};
constexpr std::array<PlaceSetting, 4> kPlace = {{
    {"WRL", "100", 0, 61440, 1000},
    {"WRT", "100", 0, 30720, 1000},
    {"WRW", "12000", 2000, 30720, 12000},
    {"WRH", "9000", 750, 30720, 9000},
}};

int Whole(double v) { return static_cast<int>(std::nearbyint(v)); }

// Sizes box to its caption in its own font; where that is wider than room
// the caption is cut short with an ellipsis and shown whole in its tip.
void FitCheckBox(QCheckBox& box, const QString& caption, int room) {
    box.setText(caption);
    const QSize whole = box.sizeHint();
    if (whole.width() <= room) {
        box.setToolTip(QString());
        box.resize(whole);
        return;
    }
    const QFontMetrics metrics(box.font());
    const int mark = whole.width() - metrics.horizontalAdvance(caption);
    box.setText(metrics.elidedText(caption, Qt::ElideRight, std::max(0, room - mark)));
    box.setToolTip(caption);
    box.resize(std::max(0, room), whole.height());
}

int KeyCodeOf(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_F10: return vbKeyF10;
    case Qt::Key_F12: return vbKeyF12;
    default: return 0;
    }
}

int ShiftOf(const QKeyEvent& e) {
    int shift = 0;
    if (e.modifiers() & Qt::ShiftModifier) shift |= vbShiftMask;
    if (e.modifiers() & Qt::ControlModifier) shift |= vbCtrlMask;
    if (e.modifiers() & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

}  // namespace

waiting::waiting(LobbyState& lobby, QWidget* parent) : WaitingForm(parent), lobby_(lobby) {
    setObjectName(QStringLiteral("waiting"));
    setWindowFlag(Qt::Window);
    MakeControls();
    qApp->installEventFilter(this);
    Form_Load();
    // From here on the controls show the room's state as the model holds it.
    new LobbyModelView(*this, lobby_.model);
}

waiting::~waiting() {
    // The base class deletes the controls after this window's own part is
    // gone, and each deletion passes through the event filters: no filter
    // of this window may still see them.
    qApp->removeEventFilter(this);
    delete Composer;
    Composer = nullptr;
    delete Controls;
    Controls = nullptr;
}

void waiting::MakeControls() {
    grid = new LobbyGridView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->Show(&lobby_.grid);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [] { grid_DblClick(); });
    auto browser = [this](const char* name) {
        auto* b = new platform::WebBrowser(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetPictureHosts({WebServerHost()});
        b->SetFileFolder(Shared().ProgramFolder);
        return b;
    };
    PlayerProfile = browser("PlayerProfile");
    PlayerProfile->hide();
    NoticeBoard = browser("NoticeBoard");
    LiveScores = browser("LiveScores");
    MyMessage = browser("MyMessage");
    MyMessage->setToolTip(QStringLiteral("Type your message in here and press the 'Post' Button, ALT-P or TAB,ENTER"));
    SmileyBrowser = browser("SmileyBrowser");
    SmileyBrowser->hide();
    connect(NoticeBoard, &platform::WebBrowser::BeforeNavigate2, this,
            [](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                Cancel = NoticeBoard_BeforeNavigate2(URL);
            });
    connect(NoticeBoard, &platform::WebBrowser::DocumentComplete, this,
            [](const QString& URL) { NoticeBoard_DocumentComplete(URL); });
    connect(LiveScores, &platform::WebBrowser::BeforeNavigate2, this,
            [](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                Cancel = LiveScores_BeforeNavigate2(URL);
            });
    connect(PlayerProfile, &platform::WebBrowser::BeforeNavigate2, this,
            [](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                Cancel = PlayerProfile_BeforeNavigate2(URL);
            });
    connect(PlayerProfile, &platform::WebBrowser::NavigateComplete2, this,
            [](const QString& URL) { PlayerProfile_NavigateComplete2(URL); });

    CHATBUTTONS = new QFrame(this);
    CHATBUTTONS->setObjectName(QStringLiteral("CHATBUTTONS"));
    CHATBUTTONS->resize(CHATBUTTONS->width(), kChatButtonsHeight);
    ColourFrame = new QFrame(this);
    ColourFrame->setObjectName(QStringLiteral("ColourFrame"));
    ColourFrame->resize(ColourFrame->width(), kColourFrameHeight);
    SuspendScrollBox = new QCheckBox(QStringLiteral("Suspend scrolling (so you can look back through messages)"), ColourFrame);
    SuspendScrollBox->setObjectName(QStringLiteral("SuspendScroll"));

    auto label = [](SkinLabel*& b, QWidget* parent, const char* name, const char* caption) {
        b = new SkinLabel(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        SetBackColor(b, kSkinFixedButton);
    };
    label(Smileybutton, ColourFrame, "Smileybutton", "Smileys");

    auto combo = [this](const char* name, const char* tip) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        if (tip) c->setToolTip(QString::fromUtf8(tip));
        c->resize(c->sizeHint());
        return c;
    };
    StatusCombo = combo("StatusCombo", "Sets your status so that you can be challenged (or not)");
    StatusCombo->resize(kStatusWidth, StatusCombo->height());
    RecentPlayers = combo("RecentPlayers", nullptr);
    RightCombo = combo("RightCombo", "Select a player in the recent list, a right in here,  and press grant/revoke");
    // Only the player's own choice is a click: the room's code sets the
    // index without one.
    connect(StatusCombo, &QComboBox::activated, this, [] { StatusCombo_Click(); });

    label(BtnBlock, this, "BtnBlock", "Block");
    label(BtnUnblock, this, "BtnUnblock", "UnBlock");
    label(BtnBan, this, "BtnBan", "Ban");
    label(BtnUnBan, this, "BtnUnBan", "UnBan");
    label(BtnKick, this, "BtnKick", "Kick");
    label(BtnChat, this, "BtnChat", "Chat");
    label(BtnPay, this, "BtnPay", "Pay");
    label(BtnBuynow, this, "BtnBuynow", "Buy now");
    label(BtnGrant, this, "BtnGrant", "Grant");
    label(BtnRevoke, this, "BtnRevoke", "Revoke");
    label(BtnShred, this, "BtnShred", "Shred");
    label(BtnShout, this, "BtnShout", "Shout");
    label(BtnPost, this, "BtnPost", "Post");

    // The grid's mouse, the flag tip, the profile pane and the moderators'
    // ban and block panel; the lobby's controls as the room asks for them.
    Controls = new WaitingControls(*this, lobby_);
    Composer = new LobbyComposer(*this);
    Invert = Composer->colours.Invert;
}

void waiting::Form_Load() {
    // 1, 2: the player list empty; posting by Enter as the player left it.
    lobby_.ClearPlayers();
    lobby_.PostOnEnter = Hive().GetValue(QStringLiteral("PostOnEnter"), QStringLiteral("true")) == QLatin1String("true");
    // 3.
    BtnBuynow->setText(QStringLiteral("Web Ranks"));
    // 4: the private-chat socket towards the chat relay.
    try {
        BindChatSock(lobby_);
    } catch (const ProgramError& e) {
        ReportError(e.Description() + QStringLiteral(" in waiting.Form_Load"), false);
    }
    // 5, 6: every text translated; labels as wide as their text.
    TranslateForm(this);
    suspendCaption_ = SuspendScrollBox->text();
    const QFontMetrics metrics(font());
    for (QLabel* l : findChildren<QLabel*>()) {
        l->setToolTip(xlate(l->toolTip(), true));
        l->resize(metrics.horizontalAdvance(l->property("tag").toString()) + kLabelPadding, l->height());
    }
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setToolTip(xlate(b->toolTip(), true));
        // The one command button is sized to its caption.
        b->resize(b->sizeHint());
    }
    // 7.
    lobby_.BoardDocument.reset();
    NoticeBoard->SetSilent(true);
    NoticeBoard->Navigate(QStringLiteral("about:blank"));
    // 8.
    RightCombo->clear();
    RightCombo->addItems({QStringLiteral("BEANS"), QStringLiteral("KICK"), QStringLiteral("SHRED"), QStringLiteral("BAN"),
                          QStringLiteral("UNBAN"), QStringLiteral("LURK"), QStringLiteral("SHOUT"), QStringLiteral("PAY"),
                          QStringLiteral("*****"), QStringLiteral("SUPER")});
    // 9.
    lobby_.ClearPlayers();
    ApplyFont(this, Shared().MyFontName, kLobbyFontSize);
    // 10: the block list.
    LobbyGridView* blocks = Controls->Blockgrid;
    const int blockWidth = blocks->viewport()->width();
    blocks->setColumnWidth(0, Whole(blockWidth * 0.4));
    blocks->setColumnWidth(1, Whole(blockWidth * 0.6));
    lobby_.Blockgrid.SetText(0, 0, xlate(QStringLiteral("Signature")));
    lobby_.Blockgrid.SetText(0, 1, xlate(QStringLiteral("Player Name")));
    // 11: the player grid, its title row only.
    lobby_.grid.SetRows(1);
    lobby_.ClearPlayers();
    const char* titles[] = {"", "", "Name", "Town", "Status", "Comments"};
    for (int c = 0; c < 6; ++c)
        lobby_.grid.SetText(0, c, c == 0 ? QString() : xlate(QString::fromLatin1(titles[c])));
    // 12: the place and size the player left it at.
    ReadPlace();
    // 13, 14.
    LiveScores->Navigate(QStringLiteral("about:blank"));
    // The moderators' controls show only once the room grants their rights.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnPay, BtnBan, BtnUnBan, BtnKick, BtnShout, BtnGrant,
                                                       BtnRevoke, RightCombo})
        w->hide();
    loaded_ = true;
}

double waiting::TwipsPerPixel() const { return static_cast<double>(kTwipsPerInch) / logicalDpiX(); }

void waiting::ReadPlace() {
    std::array<double, 4> v{};
    for (size_t i = 0; i < kPlace.size(); ++i) {
        const PlaceSetting& p = kPlace[i];
        v[i] = std::nearbyint(LeadingNumber(
            Hive().GetValue(QString::fromLatin1(p.key), QString::fromLatin1(p.byDefault))));
        if (!(v[i] >= p.lo && v[i] <= p.hi)) {
            v[i] = p.replacement;
            platform::Beep();
        }
    }
    const double tpp = TwipsPerPixel();
    move(Whole(v[0] / tpp), Whole(v[1] / tpp));
    resize(Whole(v[2] / tpp), Whole(v[3] / tpp));
    // Moving the window lays it out.
    Form_Resize();
}

void waiting::StorePlace() {
    const double tpp = TwipsPerPixel();
    const int place[4] = {x(), y(), width(), height()};
    for (size_t i = 0; i < kPlace.size(); ++i)
        Hive().SetValue(QString::fromLatin1(kPlace[i].key), QString::number(Whole(place[i] * tpp)));
}

void waiting::Form_Resize() {
    if (isMinimized()) {
        PaintForm(*this, true);
        return;
    }
    const int W = width(), H = height();
    const int rowH = RecentPlayers->height();
    // Row 1's buttons run from the grid's left edge and from its right edge.
    // When the visible ones of the two groups would meet (a moderator's
    // buttons in a narrow window), the right group takes a line of its own
    // below the left one, and the grid gives up that line.
    const int gridW = std::max(0, Whole(kGridWidth * W));
    int leftEnd = kWaitingMargin, rightStart = kWaitingMargin + gridW - StatusCombo->width();
    {
        int x = kWaitingMargin;
        for (SkinLabel* b : {BtnBlock, BtnUnblock, BtnBan, BtnUnBan, BtnKick}) {
            if (!b->isHidden()) leftEnd = x + b->width();
            x += b->width() + kWaitingMargin;
        }
        for (SkinLabel* b : {BtnShred, BtnShout})
            if (!b->isHidden()) leftEnd += kWaitingMargin + b->width();
        int right = rightStart - kWaitingMargin;
        for (SkinLabel* b : {BtnBuynow, BtnPay, BtnChat}) {
            if (!b->isHidden()) rightStart = right - b->width();
            right -= b->width() + kWaitingMargin;
        }
    }
    const int splitRow = leftEnd + kWaitingMargin > rightStart ? rowH + kWaitingMargin : 0;
    // 1: the player grid, and the profile pane below it when it shows.
    const bool profile = !PlayerProfile->isHidden();
    int h = std::max(H - kBelowPanes - splitRow, kSmallestGrid);
    if (profile) {
        h = Whole(h / 2.0);
        PlayerProfile->setGeometry(kWaitingMargin, kWaitingMargin + h, gridW, h);
    }
    grid->setGeometry(kWaitingMargin, kWaitingMargin, gridW, h);
    // 2: the noticeboard beside it.
    const int boardLeft = grid->x() + gridW + kWaitingMargin;
    const int boardW = W - gridW - 30 > kNarrowestBoard ? W - gridW - 30 : NoticeBoard->width();
    NoticeBoard->setGeometry(boardLeft, grid->y(), boardW, std::max(0, H - kBelowPanes));
    // 3: row 1 below the grid (or the profile pane).
    const int row1 = grid->y() + (profile ? 2 * h : h) + kWaitingMargin;
    int x = grid->x();
    int visibleEnd = x;
    for (SkinLabel* b : {BtnBlock, BtnUnblock, BtnBan, BtnUnBan, BtnKick}) {
        b->setGeometry(x, row1, b->width(), rowH);
        x += b->width() + kWaitingMargin;
        if (!b->isHidden()) visibleEnd = x;
    }
    // Shred and Shout follow the last button shown: below the live scores,
    // beside Chat, they lay over row 2.
    for (SkinLabel* b : {BtnShred, BtnShout}) {
        b->setGeometry(visibleEnd, row1, b->width(), rowH);
        if (!b->isHidden()) visibleEnd += b->width() + kWaitingMargin;
    }
    StatusCombo->setGeometry(grid->x() + gridW - StatusCombo->width(), row1 + splitRow, StatusCombo->width(), rowH);
    int right = StatusCombo->x() - kWaitingMargin;
    for (SkinLabel* b : {BtnBuynow, BtnPay, BtnChat}) {
        b->setGeometry(right - b->width(), StatusCombo->y(), b->width(), BtnKick->height());
        right = b->x() - kWaitingMargin;
    }
    // 4: the live scores.
    LiveScores->setGeometry(grid->x(), row1 + splitRow + rowH + kWaitingMargin, gridW, kPaneHeight);
    // 5: the compose box, its strip of buttons and the colour strip.
    MyMessage->setGeometry(NoticeBoard->x(), LiveScores->y(), NoticeBoard->width(),
                           std::max(0, kPaneHeight - CHATBUTTONS->height()));
    CHATBUTTONS->setGeometry(MyMessage->x(), MyMessage->y() + MyMessage->height(), MyMessage->width(),
                             CHATBUTTONS->height());
    CHATBUTTONS->lower();
    ColourFrame->setGeometry(MyMessage->x(), row1, MyMessage->width(), ColourFrame->height());
    // 6: row 2, over the bottom of the live scores.
    const int row2 = LiveScores->y() + LiveScores->height() - kRow2Overlap;
    RecentPlayers->setGeometry(grid->x(), row2, gridW / 2, RecentPlayers->height());
    RightCombo->move(RecentPlayers->x() + RecentPlayers->width() + kWaitingMargin, row2);
    BtnGrant->setGeometry(RightCombo->x() + RightCombo->width() + kWaitingMargin, RightCombo->y(), BtnGrant->width(),
                          RightCombo->height());
    BtnRevoke->setGeometry(BtnGrant->x() + BtnGrant->width() + kWaitingMargin, RightCombo->y(), BtnRevoke->width(),
                           RightCombo->height());
    // Row 2 lies over the live scores.
    for (QWidget* w : std::initializer_list<QWidget*>{RecentPlayers, RightCombo, BtnGrant, BtnRevoke}) w->raise();
    // 7: row 3, Post.
    BtnPost->setGeometry(MyMessage->x(), MyMessage->y() + MyMessage->height() + kPostGap, BtnPost->width(),
                         BtnBlock->height());
    BtnPost->raise();
    // 8: the smiley picker at the bottom of the noticeboard.
    SmileyBrowser->setGeometry(NoticeBoard->x(), NoticeBoard->y() + NoticeBoard->height() - SmileyBrowser->height(),
                               NoticeBoard->width(), SmileyBrowser->height());
    // 9: inside the colour strip, from its right edge; the check box gets
    // what room the smiley button leaves (its caption in the window's font,
    // which Form_Load sets after making it).
    const int F = ColourFrame->width();
    FitCheckBox(*SuspendScrollBox, suspendCaption_, F - Smileybutton->width() - 9);
    SuspendScrollBox->move(F - SuspendScrollBox->width() - 2, 2);
    Smileybutton->move(F - (SuspendScrollBox->width() + Smileybutton->width()) - 5, Smileybutton->y());
    // 10: the grid's columns share its width (the grid takes twips).
    const double tpp = TwipsPerPixel();
    for (int c = 0; c < static_cast<int>(kColumnShare.size()); ++c) {
        columnTwips_[static_cast<size_t>(c)] = Whole(gridW * tpp * kColumnShare[static_cast<size_t>(c)]);
        grid->setColumnWidth(c, Whole(columnTwips_[static_cast<size_t>(c)] / tpp));
    }
    // 11, 12.
    StorePlace();
    PaintForm(*this, true);
}

void waiting::Form_KeyDown(int KeyCode, int Shift) {
    if (KeyCode == vbKeyReturn && Shift == 0 && lobby_.PostOnEnter) BtnPost_Click();
    if (KeyCode == vbKeyEscape) WriteBoardFile();
}

void waiting::Form_KeyUp(int KeyCode, int Shift) {
    if (KeyCode == vbKeyReturn && Shift == 0 && lobby_.PostOnEnter) ClearCompose(MyMessage);
    if (KeyCode == vbKeyF10) {
        lobby_.PostOnEnter = !lobby_.PostOnEnter;
        Hive().SetValue(QStringLiteral("PostOnEnter"), lobby_.PostOnEnter ? QStringLiteral("true") : QStringLiteral("false"));
        Window().MyMsgBox(xlate(lobby_.PostOnEnter ? QStringLiteral("Post with Enter is now on")
                                                   : QStringLiteral("Post with Enter is now off")),
                          0, QString());
    }
    if (KeyCode == vbKeyF12 && (Shift & (vbShiftMask | vbCtrlMask | vbAltMask))) Invert->show();
}

void waiting::WriteBoardFile() {
    const QString folder = Shared().ProgramFolder;
    try {
        const auto doc = NoticeBoard->Document();
        const QByteArray bytes = (platform::Need(doc.get()).documentElement().outerHTML() + QStringLiteral("\r\n")).toUtf8();
        QFile f(folder + QStringLiteral("nb.htm"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
            RaiseError(f.errorString(), 75);
    } catch (const ProgramError& e) {
        ReportError(e.Description() + QStringLiteral(" in waiting.Form_KeyDown"), false);
        return;
    }
    Window().MyMsgBox(xlate(QStringLiteral("Wrote noticebard to ")) + folder + QStringLiteral("nb.htm'"), 0, QString());
}

void waiting::closeEvent(QCloseEvent* event) {
    // Unloading drops this window once its event is done.
    if (UnloadLobbyWindow()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void waiting::resizeEvent(QResizeEvent* event) {
    SkinnedForm::resizeEvent(event);
    if (loaded_) Form_Resize();
}

void waiting::changeEvent(QEvent* event) {
    SkinnedForm::changeEvent(event);
    if (loaded_ && event->type() == QEvent::WindowStateChange && isMinimized()) Form_Resize();
}

bool waiting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // A key not taken goes on to the parents: it is read once, at the focus.
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (!w || w != (focus ? focus : this) || (w != this && !isAncestorOf(w))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = KeyCodeOf(*key);
    if (code == 0 || key->isAutoRepeat()) return false;
    if (event->type() == QEvent::KeyPress) {
        Form_KeyDown(code, ShiftOf(*key));
    } else {
        Form_KeyUp(code, ShiftOf(*key));
    }
    return false;
}
