/*
 * Drives one private conversation in which a single line is under way at a time. Keys caught by
 * the event filter lead to SendLine, whose transmission ResendTimer repeats until RXAck stops it
 * and releases the next waiting line or the END. What the partner says enters through Say, which
 * adds it to the history page or holds it until that page has loaded. An active ResendTimer is the
 * sign that a line is unacknowledged, while EndSqn, EndWaiting and EndAcked record how far closing
 * has got and decide what closeEvent does. A window deletes itself on closing, so the list at the
 * end keeps guarded pointers.
 */
#include "online/chat_windows/chat_form.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <exception>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "platform/web/web_address.h"
#include "platform/web/web_browser.h"

namespace {

constexpr int vbKeyReturn = 13;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

constexpr int kUpkeepMs = 1000;
constexpr int kResendMs = 3000;
// Transmissions leave 3 s apart, so the fourth goes 9 s after Enter and the sixth, on which the
// window closes without a further wait, 15 s after.
constexpr int kNoResponseTry = 4;
constexpr int kGiveUpTry = 6;
// Typing notices leave more than this many seconds apart.
constexpr double kTypingGap = 2.0;
constexpr int kScrollToEnd = 1000000;
constexpr double kHistoryShare = 0.7;
constexpr int kStripHeight = 22;
constexpr int kPickerHeight = 90;
constexpr int kPickerGap = 5;
constexpr int kFlagLeft = kColourStripWidth + 6;
const QSize kFlagSize(24, 16);
constexpr int kModeratorRed = 0xFF;  // &HBBGGRR

const QString kPlaceholder = QStringLiteral("your message here");

QString ClockText() { return platform::TheClock().Now().toString(QStringLiteral("hh:mm:ss")); }

// Null while the browser has no document or the document no body. Callers fetch the body afresh
// each time, since a new page brings another.
platform::HtmlNode* BodyOf(const platform::WebBrowser* b) {
    const auto doc = b ? b->Document() : nullptr;
    return doc ? doc->Body() : nullptr;
}

// Nothing to send: no text but blanks and no picture.
bool Blank(const platform::HtmlNode& node) {
    if (node.IsText()) return node.text().trimmed().isEmpty();
    if (node.Is("IMG")) return false;
    // An element is blank when its children all are, and one without children counts as blank too,
    // so an empty paragraph is not sent.
    for (const auto& child : node.children())
        if (!Blank(*child)) return false;
    return true;
}

// The mask would cut Qt's codes for the two Enter keys, 0x01000004 and 0x01000005, to 4 and 5, so
// both are mapped to 13 first. Letters pass unchanged: Key_A stays 65.
int KeyCodeOf(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return vbKeyReturn;
    return e.key() & 0xFFFF;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

// Shift makes Enter an ordinary key; with Ctrl or Alt held it still sends.
bool PlainEnter(int KeyCode, int Shift) { return KeyCode == vbKeyReturn && !(Shift & vbShiftMask); }

// To be called within a catch block, as it describes the exception being handled at that moment.
QString ErrorText() { return AsProgramError(std::current_exception()).Description(); }

}  // namespace

ChatForm::ChatForm(const ChatOpening& o, QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ChatForm"));
    // Comes first: the signals must be connected before Form_Load starts the pages loading.
    MakeControls();
    // Opening: the names, the caption and the flags.
    MyName = o.MyName;
    Target_ = o.Target;
    TargetName_ = o.TargetName;
    setWindowTitle(TargetName_);
    if (o.Moderator) {
        QPalette p = ColourFrame->palette();
        // The low byte is red: 0x0000FF gives red 255, green 0 and blue 0.
        p.setColor(QPalette::Window, QColor(kModeratorRed & 0xFF, (kModeratorRed >> 8) & 0xFF, (kModeratorRed >> 16) & 0xFF));
        ColourFrame->setPalette(p);
        ColourFrame->setAutoFillBackground(true);
    }
    BuildLanguageFlags(*Piclang, o.LanguageList, LangCursor);
    Form_Load();
    // Wide enough that the row of flags ends before the Block box and the
    // strip's other controls at its right.
    int flagsEnd = 0;
    // isHidden is asked, not isVisible: the window has not been shown yet, so isVisible would be
    // false for every flag and the minimum width too small.
    for (const QLabel* flag : Piclang->Piclang)
        if (!flag->isHidden()) flagsEnd = std::max(flagsEnd, flag->x() + flag->width());
    // The gaps mirror those in Form_Resize: 5 beside the smiley button, 25 for the typing count, 6
    // between count and block, and a last 6 before the flags. Change both together.
    const int rightControls = SuspendScroll->width() + Smileybutton->width() + 5 + 25 + 6 + block->width() + 6;
    setMinimumWidth(flagsEnd + rightControls);
    resize(std::max(420, minimumWidth()), 360);
}

ChatForm::~ChatForm() = default;

void ChatForm::MakeControls() {
    auto browser = [this](const char* name) {
        auto* b = new platform::WebBrowser(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetPictureHosts({WebServerHost()});
        b->SetSilent(true);
        return b;
    };
    chat = browser("chat");
    compose = browser("compose");
    SmileyBrowser = browser("SmileyBrowser");
    SmileyBrowser->resize(SmileyBrowser->width(), kPickerHeight);
    SmileyBrowser->hide();

    ColourFrame = new QFrame(this);
    ColourFrame->setObjectName(QStringLiteral("ColourFrame"));
    ColourFrame->resize(width(), kStripHeight);
    colours = MakeColourButtons(ColourFrame, ComposeBoxKind::ChatWindow, 4);

    auto* flag = new QLabel(ColourFrame);
    flag->setObjectName(QStringLiteral("Piclang"));
    flag->setGeometry(QRect(QPoint(kFlagLeft, (kStripHeight - kFlagSize.height()) / 2), kFlagSize));
    flag->setCursor(Qt::PointingHandCursor);
    flag->hide();
    Piclang = std::make_unique<LanguageFlags>(flag);
    LangCursor = new QFrame(ColourFrame);
    LangCursor->setObjectName(QStringLiteral("LangCursor"));
    LangCursor->setFrameShape(QFrame::Box);
    LangCursor->hide();

    auto label = [this](QWidget* parent, const char* name, const QString& text, const char* tip) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(QString::fromUtf8(tip));
        return l;
    };
    block = label(ColourFrame, "block", QStringLiteral("Block"),
                  "Blocks this player from talking to you until you re-enter the waiting room.");
    block->setCursor(Qt::PointingHandCursor);
    block->setFrameShape(QFrame::Panel);
    block->setFrameShadow(QFrame::Raised);
    block->resize(block->sizeHint());
    SuspendScroll = new QCheckBox(ColourFrame);
    SuspendScroll->setObjectName(QStringLiteral("SuspendScroll"));
    SuspendScroll->setToolTip(QStringLiteral("Suspend scrolling (so you can look back through messages)"));
    SuspendScroll->resize(SuspendScroll->sizeHint());
    lblChars = label(ColourFrame, "lblChars", QStringLiteral("0"), "Your opponent is typing this many letters");
    lblChars->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblChars->resize(22, 16);
    Smileybutton = label(ColourFrame, "Smileybutton", QString(), "");
    Smileybutton->setPixmap(QPixmap(platform::FindFile(Shared().ProgramFolder + QStringLiteral("smileys/smile.png"))));
    Smileybutton->setFrameShape(QFrame::Panel);
    Smileybutton->setFrameShadow(QFrame::Raised);
    Smileybutton->setAlignment(Qt::AlignCenter);
    Smileybutton->setCursor(Qt::PointingHandCursor);
    Smileybutton->resize(20, 20);
    CloseSmileys = label(this, "CloseSmileys", QStringLiteral("X"), "Remove this panel from this layout");
    CloseSmileys->setAlignment(Qt::AlignCenter);
    CloseSmileys->setFrameShape(QFrame::Box);
    CloseSmileys->setAutoFillBackground(true);
    CloseSmileys->setCursor(Qt::PointingHandCursor);
    CloseSmileys->resize(16, 16);
    CloseSmileys->hide();

    PicWait = new QFrame(this);
    PicWait->setObjectName(QStringLiteral("PicWait"));
    PicWait->setFrameShape(QFrame::Box);
    PicWait->setAutoFillBackground(true);
    WaitLabel = label(PicWait, "WaitLabel", QStringLiteral("wait"), "");
    WaitLabel->move(4, 2);
    PicWait->resize(130, 20);
    WaitLabel->resize(122, 16);
    PicWait->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(kUpkeepMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    ResendTimer = new QTimer(this);
    ResendTimer->setInterval(kResendMs);
    connect(ResendTimer, &QTimer::timeout, this, [this] { ResendTimer_Timer(); });
    RefocusTimer = new QTimer(this);

    // The functions shared with the main window's chat reach the controls through this record, so
    // it is filled once they exist. Its pointers own nothing; Piclang stays the owner of the
    // flags.
    box.kind = ComposeBoxKind::ChatWindow;
    box.compose = compose;
    box.SmileyBrowser = SmileyBrowser;
    box.CloseSmileys = CloseSmileys;
    box.Piclang = Piclang.get();
    box.LangCursor = LangCursor;
    box.RefocusTimer = RefocusTimer;
    RefocusTimer->setInterval(RefocusInterval(box.kind));
    connect(RefocusTimer, &QTimer::timeout, this, [this] { RefocusTimer_Timer(box); });

    using platform::WebBrowser;
    connect(chat, &WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                chat_BeforeNavigate2(URL, Cancel);
            });
    connect(chat, &WebBrowser::DocumentComplete, this, [this](const QString&) { chat_DocumentComplete(); });
    connect(compose, &WebBrowser::DocumentComplete, this, [this](const QString&) { ComposePageLoaded(box); });
    connect(SmileyBrowser, &WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                const bool shown = !SmileyBrowser->isHidden();
                if (!SmileyLink(box, URL)) return;
                Cancel = true;
                // The picker hid itself: the history comes back down.
                if (shown && SmileyBrowser->isHidden()) {
                    // ToggleSmileys picks its direction from the picker's state, so the picker is
                    // put back first. Toggling while it is hidden would push the history up a
                    // second time.
                    SmileyBrowser->show();
                    ToggleSmileys();
                }
            });
    connect(Piclang.get(), &LanguageFlags::MouseDown, this,
            [this](int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
                PiclangMouseDown(box, Index, Button, Shift);
            });
    // The filter sees keys before the browser does, which lets Enter send instead of reaching the
    // page. The labels below have no click signal, so their clicks come the same way.
    compose->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(block), static_cast<QWidget*>(Smileybutton),
                       static_cast<QWidget*>(CloseSmileys)})
        w->installEventFilter(this);
    for (QLabel* b : colours.colours) b->installEventFilter(this);
    colours.Invert->installEventFilter(this);
}

void ChatForm::Form_Load() {
    const QString web = WebServerAddress();
    compose->Navigate(web + QStringLiteral("compose.htm"));
    // Set before Navigate, since chat_BeforeNavigate2 cancels addresses that differ from it and
    // would otherwise stop the history page itself.
    HistoryURL = web + QStringLiteral("noticeboard.htm");
    chat->Navigate(HistoryURL);
    SmileyBrowser->Navigate(web + QStringLiteral("smileys.htm"));
    // The partner's first line thus gets a heading, while a line of one's own that opens the
    // conversation goes in without.
    LastLineMine = true;
}

void ChatForm::ShowWindow() { show(); }

void ChatForm::Restore() {
    showNormal();
    raise();
    activateWindow();
}

// ------------------------------------------------------------ keys

void ChatForm::Form_KeyDown(int KeyCode, int Shift) {
    platform::HtmlNode* body = BodyOf(compose);
    if (!body) return;
    // Tells the error report which stage failed: 1 the placeholder, 2 sending, 3 the typing
    // notice.
    int step = 1;
    try {
        // Done before the text is examined, so Enter on an untouched box finds it empty and sends
        // nothing.
        if (body->innerHTML().contains(kPlaceholder)) body->setInnerHTML(QString());
        if (PlainEnter(KeyCode, Shift)) {
            step = 2;
            const QString html = body->innerHTML();
            if (html.trimmed().isEmpty() || Blank(*body)) return;
            SendLine(html);
            QString echo = html;
            // A heading marks a change of speaker, so lines sent in a row share one.
            if (!LastLineMine)
                echo = QStringLiteral("<h1>") + xlate(QStringLiteral("You")) + QStringLiteral(" - ") + ClockText() +
                       QStringLiteral("</h1>") + echo;
            if (BodyOf(chat)) {
                AppendHistory(echo);
                ScrollToEnd();
            }
            LastLineMine = true;
            return;
        }
        step = 3;
        HasTyped = true;
        const double now = platform::TheClock().MonotonicSeconds();
        // With a notice sent at 10.0 s, a key at 11.5 s sends none and one at 12.5 s does.
        if (now - LastTypingNotice > kTypingGap) {
            try {
                // CHARS stands where a line has its number. The count is that of the HTML, tags
                // included, as it was before this key took effect.
                quechat(QString::number(Link().UserID) + QLatin1Char('^') + QString::number(Target_) +
                        QStringLiteral("^CHARS^") + QString::number(body->innerHTML().size()) + QLatin1Char('^') +
                        EscapeProtocolText(MyName));
            } catch (...) {
            }
            // Set after a failed send as well, so a broken link is not tried again at each key.
            LastTypingNotice = now;
        }
    } catch (...) {
        ReportError(ErrorText() + QStringLiteral(" in chat.keydown at ") + QString::number(step), true);
    }
}

void ChatForm::Form_KeyUp(int KeyCode, int Shift) {
    if (PlainEnter(KeyCode, Shift)) ClearCompose(compose);
}

// ------------------------------------------------------------ lines out

void ChatForm::SendLine(const QString& html) {
    // One line at a time: the next leaves when this one is acknowledged.
    if (ResendTimer->isActive()) {
        WaitingLines.push_back(html);
        return;
    }
    ++LastSqn;
    QString text = html;
    text.replace(QLatin1Char('^'), QStringLiteral("&#94;"));
    PendingLine = QString::number(Link().UserID) + QLatin1Char('^') + QString::number(Target_) + QLatin1Char('^') +
                  QString::number(LastSqn) + QLatin1Char('^') + text + QLatin1Char('^') + EscapeProtocolText(MyName);
    // The first transmission goes through the timer's own handler, which keeps counting and
    // caption in one place; the count has to be zero before it.
    ResendTries = 0;
    ResendTimer_Timer();
    ResendTimer->start();
    PicWait->show();
    PicWait->raise();
}

void ChatForm::ResendTimer_Timer() {
    quechat(PendingLine);
    ++ResendTries;
    WaitLabel->setText(xlate(ResendTries == kNoResponseTry ? QStringLiteral("No response")
                                                           : QStringLiteral("Please wait . . . .")));
    // Equality suffices because the count rises by one a call and the timer stops here. EndAcked,
    // set before close, makes closeEvent let the window go without sending END.
    if (ResendTries == kGiveUpTry) {
        ResendTimer->stop();
        EndAcked = true;
        close();
    }
}

// END takes a number like a line, so its acknowledgement can be told apart. LastSqn is raised
// first, which makes EndSqn at least 1 and leaves 0 to mean that no END was sent.
void ChatForm::SendEnd() {
    ++LastSqn;
    EndSqn = LastSqn;
    quechat(QString::number(Link().UserID) + QLatin1Char('^') + QString::number(Target_) + QLatin1Char('^') +
            QString::number(EndSqn) + QStringLiteral("^END^") + EscapeProtocolText(MyName));
}

void ChatForm::RXAck(int32_t n) {
    if (EndSqn != 0 && n == EndSqn) {
        EndAcked = true;
        close();
        return;
    }
    if (n < LastSqn || EndSqn != 0) return;
    ResendTries = 0;
    // Must stop before SendLine is called below, which would otherwise take the line for one that
    // has to wait and put it at the back of the queue.
    ResendTimer->stop();
    PicWait->hide();
    if (!WaitingLines.empty()) {
        const QString next = WaitingLines.front();
        WaitingLines.pop_front();
        SendLine(next);
    } else if (EndWaiting) {
        SendEnd();
    }
}

// ------------------------------------------------------------ lines in

void ChatForm::Say(const QString& l, int32_t sn) {
    int step = 1;
    try {
        // A resent copy is not shown again; the departure notice always is.
        // The automatic notices (each numbered 1) are told apart from the
        // partner's lines: a notice shows once until a line comes between,
        // and leaves the number of the last line shown as it was, so a late
        // copy of that line is still known.
        const bool notice = sn == 1 && (l == kBlockedNotice || l == kBusyNotice);
        // Comparing with the last number shown is enough, because a sender waits for each
        // acknowledgement before using the next. Number 0 never counts as a repeat.
        const bool repeat = notice ? l == LastSaidNotice : sn == LastSaidSqn && sn != 0;
        if (!repeat) {
            step = 2;
            if (BodyOf(chat)) {
                // Changing a window flag hides the window in Qt, hence the show that follows.
                if (!isMinimized() && (windowFlags() & Qt::WindowStaysOnTopHint)) {
                    setWindowFlag(Qt::WindowStaysOnTopHint, false);
                    show();
                }
                if (LastLineMine)
                    AppendHistory(QStringLiteral("<h1>") + TargetName_ + QStringLiteral(" - ") + ClockText() +
                                  QStringLiteral("</h1>"));
                AppendHistory(l);
                ScrollToEnd();
                LastLineMine = false;
            } else {
                step = 3;
                // The history page has no body yet: the text waits here until
                // chat_DocumentComplete puts it in.
                HeldHistory += l;
            }
            step = 4;
            lblChars->setText(QStringLiteral("0"));
            step = 5;
            if (notice) {
                LastSaidNotice = l;
            } else {
                LastSaidSqn = sn;
                LastSaidNotice.clear();
            }
        }
        step = 6;
        if (isMinimized()) QApplication::alert(this);
    } catch (...) {
        ReportError(ErrorText() + QStringLiteral(" in chat.say at ") + QString::number(step) + QLatin1Char('(') + l +
                        QLatin1Char(')'),
                    true);
    }
}

void ChatForm::SetChars(int16_t l, int32_t) { lblChars->setText(QString::number(l)); }

// Rewrites the whole body to add a piece at its end. A body is required, and both callers test for
// one first.
void ChatForm::AppendHistory(const QString& html) {
    platform::HtmlNode& body = platform::Need(BodyOf(chat));
    body.setInnerHTML(body.innerHTML() + html);
}

void ChatForm::ScrollToEnd() {
    if (platform::HtmlNode* body = BodyOf(chat)) body->setScrollTop(kScrollToEnd);
}

// ------------------------------------------------------------ closing

void ChatForm::closeEvent(QCloseEvent* event) {
    // Silent: the program ends, the conversation is over, or a second close.
    if (RoomWin().ProgramEnding() || EndAcked || EndSqn != 0 || EndWaiting) {
        event->accept();
        return;
    }
    // In a conversation with oneself END is sent, but the window closes without waiting for its
    // acknowledgement or for a line under way.
    const bool self = Target_ == Link().UserID;
    if (ResendTimer->isActive() && !self) {
        // The end leaves behind the lines still on their way.
        EndWaiting = true;
    } else {
        SendEnd();
    }
    if (self) {
        event->accept();
    } else {
        // RXAck and ResendTimer_Timer later call close again with EndAcked set, and the test at
        // the top then accepts it.
        event->ignore();
    }
}

// ------------------------------------------------------------ upkeep and controls

void ChatForm::Timer1_Timer() {
    int step = 1;
    try {
        // The history is pulled to its end each second, so looking back needs the box ticked.
        if (!SuspendScroll->isChecked()) ScrollToEnd();
        step = 2;
        if (platform::HtmlNode* body = BodyOf(compose))
            if (body->contentEditable() != QLatin1String("true")) body->setContentEditable(QStringLiteral("true"));
        step = 3;
        // No smiley is looked for until a key other than the sending Enter has been pressed.
        if (HasTyped) ReplaceTypedSmiley(compose->Document().get());
    } catch (...) {
        ReportError(ErrorText() + QStringLiteral(" in chat.timer1 at ") + QString::number(step), true);
    }
}

void ChatForm::block_Click() {
    // Without a lobby no block is recorded and just the message below is shown. The window stays
    // open either way.
    if (LobbyState* lobby = Room().lobby.get()) lobby->BlockedPC += BlockEntry(Target_);
    if (platform::HtmlNode* body = BodyOf(compose))
        body->setInnerHTML(xlate(QStringLiteral("You have temporarily blocked this player from chatting with you.")));
}

void ChatForm::chat_BeforeNavigate2(const QString& URL, bool& Cancel) {
    // The history's own page and blank pages may load. Other addresses are cancelled, so a clicked
    // link cannot replace the conversation; http and https ones go to the room window, the rest
    // nowhere.
    if (URL == HistoryURL || URL == QLatin1String("about:blank") || URL == QLatin1String("http:///")) return;
    Cancel = true;
    const QString scheme = platform::AddressScheme(URL);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) RoomWin().OpenWebAddress(URL);
}

void ChatForm::chat_DocumentComplete() {
    if (compose->isHidden()) return;
    platform::HtmlNode* body = BodyOf(chat);
    if (!body || HeldHistory.isEmpty()) return;
    // Replaces what the loaded page contained with the lines that came early. The store is then
    // emptied, so a later load does not bring them back.
    body->setInnerHTML(HeldHistory);
    HeldHistory.clear();
    chat->setFocus();
}

void ChatForm::Smileybutton_Click() { ToggleSmileys(); }

void ChatForm::ToggleSmileys() {
    // With a picker 90 high the shift is 95: the history slides up past the window's top edge and
    // its foot ends 5 pixels above the picker.
    const int shift = SmileyBrowser->height() + kPickerGap;
    if (SmileyBrowser->isHidden()) {
        chat->move(chat->x(), chat->y() - shift);
        CloseSmileys->move(SmileyBrowser->x() + SmileyBrowser->width() - CloseSmileys->width() - 18, SmileyBrowser->y());
        SmileyBrowser->show();
        SmileyBrowser->raise();
        CloseSmileys->show();
        // Raised after the picker, as both are children of the window and the later one lies on
        // top.
        CloseSmileys->raise();
    } else {
        SmileyBrowser->hide();
        CloseSmileys->hide();
        chat->move(chat->x(), chat->y() + shift);
    }
}

void ChatForm::Form_Resize() {
    const int W = width(), H = height();
    // Must equal the distance ToggleSmileys moves the history, so that closing the picker after a
    // resize brings its top back to 0.
    const int shift = SmileyBrowser->isHidden() ? 0 : SmileyBrowser->height() + kPickerGap;
    // At height 400 the history gets 280, the strip 22 and the compose box, from 302 down, the
    // remaining 98. In a very low window the compose height stops at 0.
    const int historyH = static_cast<int>(H * kHistoryShare);
    chat->setGeometry(0, -shift, W, historyH);
    ColourFrame->setGeometry(0, historyH, W, ColourFrame->height());
    const int composeTop = historyH + ColourFrame->height();
    compose->setGeometry(0, composeTop, W, std::max(0, H - historyH - ColourFrame->height()));
    SmileyBrowser->setGeometry(0, ColourFrame->y() - SmileyBrowser->height(), W, SmileyBrowser->height());
    CloseSmileys->move(SmileyBrowser->x() + SmileyBrowser->width() - CloseSmileys->width() - 18, SmileyBrowser->y());
    const int stripMid = (ColourFrame->height() - 16) / 2;
    SuspendScroll->move(W - SuspendScroll->width() + 1, (ColourFrame->height() - SuspendScroll->height()) / 2);
    Smileybutton->move(W - (SuspendScroll->width() + Smileybutton->width()) - 5, 1);
    lblChars->move(Smileybutton->x() - 25, stripMid);
    block->move(lblChars->x() - block->width() - 6, (ColourFrame->height() - block->height()) / 2);
    PicWait->move(2, composeTop + 2);
    PicWait->raise();
}

void ChatForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool ChatForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == compose) {
        if (t == QEvent::FocusIn) ComposeGotFocus(box);
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        const int code = KeyCodeOf(*k), shift = ShiftOf(k->modifiers());
        if (t == QEvent::KeyPress) {
            Form_KeyDown(code, shift);
        } else if (!k->isAutoRepeat()) {
            // Releases that a held key's repetition produces are passed over; the real one clears
            // the box.
            Form_KeyUp(code, shift);
        }
        // Enter sends: it starts no new paragraph in the box.
        return PlainEnter(code, shift);
    }
    if (t != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    if (watched == block) {
        block_Click();
        return true;
    }
    if (watched == Smileybutton || watched == CloseSmileys) {
        // The X can close the picker but not open it.
        if (watched == Smileybutton || !SmileyBrowser->isHidden()) ToggleSmileys();
        return true;
    }
    // What remains is the colour buttons and Invert, the other widgets this filter was installed
    // on.
    return ColourButtonClick(box, colours, watched);
}

// ------------------------------------------------------------ the open windows

std::vector<ChatForm*> ChatFormList::Forms() const {
    // Closed windows are dropped here, at the next look, which is why forms_ is mutable. One that
    // is closed but not yet deleted still appears. The order of the others is kept.
    std::erase_if(forms_, [](const QPointer<ChatForm>& f) { return f.isNull(); });
    std::vector<ChatForm*> out;
    for (const auto& f : forms_) out.push_back(f.data());
    return out;
}

std::vector<PrivateChatWindow*> ChatFormList::Open() const {
    std::vector<PrivateChatWindow*> out;
    for (ChatForm* f : Forms()) out.push_back(f);
    return out;
}

// The window has no parent and deletes itself on closing, so the returned pointer is not the
// caller's to delete. It comes back not yet shown.
PrivateChatWindow* ChatFormList::Make(const ChatOpening& opening) {
    auto* form = new ChatForm(opening);
    forms_.emplace_back(form);
    return form;
}

ChatFormList& ChatForms() {
    static ChatFormList list;
    return list;
}
