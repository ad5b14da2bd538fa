/*
 * Creates the lobby composer's extra controls, gathers pointers to them in box, and passes what
 * the player does on to the shared compose-box functions. The constructor makes the controls first
 * because box points at them. Signals bring in the browsers, skinned labels and flags, while
 * eventFilter catches focus in the message box and presses on plain labels. The notice board's
 * position is the state to watch: opening the smiley picker lifts the board by PickerShift, and
 * each closing path has to lower it by the same amount exactly once.
 */
#include "online/lobby/lobby_composer.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "online/lobby/waiting_form.h"
#include "online/room/noticeboard_composer.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"

namespace {

constexpr int kBrowserTimerMs = 500;
// The colour buttons start right of the Post button; the first flag sits
// after them and Invert.
constexpr int kColoursLeft = 60;
// The + 1 counts Invert's place even though that button starts hidden, so showing it later does
// not cover the first flag.
constexpr int kFlagLeft = kColoursLeft + (kComposeColours + 1) * kColourButtonStep + 6;
const QSize kFlagSize(24, 16);
// The picker's close button, and its gap from the picker's right edge.
constexpr int kCloseSize = 16;
constexpr int kCloseInset = 18;
// The board moves this much more than the picker's height.
constexpr int kPickerGap = 5;

}  // namespace

// The form is both the QObject parent and the owner of the controls used here, so the composer is
// deleted with the form at the latest.
LobbyComposer::LobbyComposer(WaitingForm& form) : QObject(&form), form_(form) {
    // The strip below the composer, right of the Post button.
    QWidget* strip = form.CHATBUTTONS;
    colours = MakeColourButtons(strip, ComposeBoxKind::Lobby, kColoursLeft);
    // Invert shows only after Shift+F12.
    colours.Invert->hide();

    LangCursor = new QFrame(strip);
    LangCursor->setObjectName(QStringLiteral("LangCursor"));
    LangCursor->setFrameShape(QFrame::Box);
    LangCursor->setStyleSheet(QStringLiteral("QFrame#LangCursor { border: 1px solid #ff0000; }"));
    LangCursor->hide();
    auto* flag = new QLabel(strip);
    flag->setObjectName(QStringLiteral("Piclang"));
    // Centred vertically in the strip: a strip 30 high puts the 16-high flag at y = (30 - 16) / 2
    // = 7.
    flag->setGeometry(QRect(QPoint(kFlagLeft, (strip->height() - kFlagSize.height()) / 2), kFlagSize));
    flag->setCursor(Qt::PointingHandCursor);
    flag->hide();  // until the room's languages arrive
    Piclang = std::make_unique<LanguageFlags>(flag);

    PbCloseSmileys = new QLabel(QStringLiteral("X"), &form);
    PbCloseSmileys->setObjectName(QStringLiteral("PbCloseSmileys"));
    PbCloseSmileys->setAlignment(Qt::AlignCenter);
    PbCloseSmileys->setFrameShape(QFrame::Box);
    PbCloseSmileys->setAutoFillBackground(true);
    PbCloseSmileys->setCursor(Qt::PointingHandCursor);
    PbCloseSmileys->resize(kCloseSize, kCloseSize);
    PbCloseSmileys->hide();

    RefocusTimer = new QTimer(this);
    RefocusTimer->setObjectName(QStringLiteral("RefocusTimer"));
    // Only the interval is set here; unlike BrowserTimer below, this timer is not started by the
    // constructor.
    RefocusTimer->setInterval(RefocusInterval(ComposeBoxKind::Lobby));
    connect(RefocusTimer, &QTimer::timeout, this, [this] { RefocusTimer_Timer(box); });
    BrowserTimer = new QTimer(this);
    BrowserTimer->setObjectName(QStringLiteral("BrowserTimer"));
    connect(BrowserTimer, &QTimer::timeout, this, [] { ::BrowserTimer_Timer(); });
    BrowserTimer->start(kBrowserTimerMs);

    box.kind = ComposeBoxKind::Lobby;
    box.compose = form.MyMessage;
    box.SmileyBrowser = form.SmileyBrowser;
    box.CloseSmileys = PbCloseSmileys;
    // A borrowed pointer: the unique_ptr member keeps ownership, so replacing Piclang means
    // setting this again.
    box.Piclang = Piclang.get();
    box.LangCursor = LangCursor;
    box.RefocusTimer = RefocusTimer;

    using platform::WebBrowser;
    connect(form.SmileyBrowser, &WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                // Cancel is only ever raised, never cleared, so a cancel set by another receiver
                // of the signal stands.
                if (SmileyBrowser_BeforeNavigate2(URL)) Cancel = true;
            });
    connect(form.SmileyBrowser, &WebBrowser::DocumentComplete, this,
            [this](const QString& URL) { SmileyBrowser_DocumentComplete(URL); });
    connect(form.MyMessage, &WebBrowser::NavigateComplete2, this, [this] { MyMessage_NavigateComplete2(); });
    connect(form.Smileybutton, &SkinLabel::Click, this, [this] { Smileybutton_Click(); });
    connect(form.BtnPost, &SkinLabel::Click, this, [] { BtnPost_Click(); });
    connect(form.BtnBuynow, &SkinLabel::Click, this, [] { BtnBuynow_Click(); });
    connect(Piclang.get(), &LanguageFlags::MouseDown, this,
            [this](int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
                LobbyFlagMouseDown(box, Index, Button, Shift);
            });
    // A plain QLabel has no click signal, so its presses reach this object through eventFilter;
    // the message box is watched for focus only.
    form.MyMessage->installEventFilter(this);
    PbCloseSmileys->installEventFilter(this);
    for (QLabel* b : colours.colours) b->installEventFilter(this);
    colours.Invert->installEventFilter(this);
}

LobbyComposer::~LobbyComposer() = default;

void LobbyComposer::BuildFlags(const QString& list) { BuildLanguageFlags(*Piclang, list, LangCursor); }

// How far the board travels, up or down: a picker 120 high gives 125. It is worked out afresh on
// each call, so the picker's height must not change while it is open, or the board would not
// return to where it was.
int LobbyComposer::PickerShift() const { return form_.SmileyBrowser->height() + kPickerGap; }

// Toggles the picker. isHidden() reads the picker's own flag, so an open picker still counts as
// open while the whole window is out of sight, and the board is not lifted a second time.
void LobbyComposer::Smileybutton_Click() {
    if (!form_.SmileyBrowser->isHidden()) {
        HidePicker();
        return;
    }
    platform::WebBrowser* picker = form_.SmileyBrowser;
    form_.NoticeBoard->move(form_.NoticeBoard->x(), form_.NoticeBoard->y() - PickerShift());
    // Sets the button's right edge 18 pixels inside the picker's: with x = 10 and a width of 300
    // its left is 10 + 300 - 16 - 18 = 276.
    PbCloseSmileys->move(picker->x() + picker->width() - PbCloseSmileys->width() - kCloseInset, picker->y());
    PbCloseSmileys->show();
    picker->show();
    picker->raise();
    // Raised after the picker, which would otherwise cover it.
    PbCloseSmileys->raise();
}

void LobbyComposer::PbCloseSmileys_Click() { HidePicker(); }

// Lowers the board without checking, so it may be called only while the picker is open; a call
// with the picker closed would push the board down by one more shift. The smiley button tests for
// this first, and the close button is shown only as the picker opens.
void LobbyComposer::HidePicker() {
    form_.SmileyBrowser->hide();
    PbCloseSmileys->hide();
    form_.NoticeBoard->move(form_.NoticeBoard->x(), form_.NoticeBoard->y() + PickerShift());
}

bool LobbyComposer::SmileyBrowser_BeforeNavigate2(const QString& URL) {
    // Read before SmileyLink, which may hide the picker itself. Comparing before and after moves
    // the board only when this very link closed the picker, not when it was closed already.
    const bool picked = !form_.SmileyBrowser->isHidden();
    if (!SmileyLink(box, URL)) return false;
    // The family hid the picker; the board goes back down once.
    if (picked && form_.SmileyBrowser->isHidden())
        form_.NoticeBoard->move(form_.NoticeBoard->x(), form_.NoticeBoard->y() + PickerShift());
    return true;
}

void LobbyComposer::SmileyBrowser_DocumentComplete(const QString& URL) {
    // A page that ReadSmileyPage turns down leaves the picker where it is.
    if (!ReadSmileyPage(URL, form_.SmileyBrowser->Document().get())) return;
    platform::WebBrowser* picker = form_.SmileyBrowser;
    const QWidget* board = form_.NoticeBoard;
    // Lines up the picker's bottom with the board's: a board at y = 100 and 300 high puts a picker
    // 120 high at y = 280. Opening it then lifts the board by 125, so the board ends at 275, 5
    // pixels above the picker.
    picker->move(picker->x(), board->y() + board->height() - picker->height());
    picker->hide();
}

void LobbyComposer::MyMessage_NavigateComplete2() { ComposePageLoaded(box); }

void LobbyComposer::MyMessage_GotFocus() { ComposeGotFocus(box); }

// Returning true swallows the event, false lets the watched control have it too. The message box
// is only observed, so it still receives its focus event.
bool LobbyComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.MyMessage) {
        if (event->type() == QEvent::FocusIn) MyMessage_GotFocus();
        return false;
    }
    // The type test must come first: the cast to QMouseEvent is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (watched == PbCloseSmileys) {
        PbCloseSmileys_Click();
        return true;
    }
    // What is left among the watched objects is the colour buttons and Invert.
    return ColourButtonClick(box, colours, watched);
}

// The flag press is handled whether or not a lobby exists; only the change of post language
// depends on one. When nothing was translated, PostLang keeps its value.
void LobbyFlagMouseDown(ComposeBox& box, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
    const bool translated = PiclangMouseDown(box, Index, Button, Shift);
    LobbyState* lobby = Room().lobby.get();
    if (!translated || !lobby || !box.Piclang) return;
    // Index is used unchecked as a position in the flag row, so it must come from a flag of that
    // row.
    lobby->PostLang = LanguageFlags::Tag(box.Piclang->Piclang[static_cast<size_t>(Index)]);
}
