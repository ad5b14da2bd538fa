/*
 * Shows a message box that stays open beside the running game and reports the pressed button as an
 * action code. The constructor creates the full set of buttons hidden; Display, Display3 or
 * Display4 then fills in texts and codes and reveals the ones that fit. A click draws the press,
 * runs the stored code through StackButton or calls the challenge actions directly, and then
 * closes the form, which also deletes it. Positions are given in twips and turned into pixels, and
 * captions are kept in a property instead of the label text.
 */
#include "shell/stack_form.h"

#include "foundation/interaction_modes.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QResizeEvent>
#include <QUrl>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "opponent/ai_opponent.h"
#include "platform/system/clock.h"
#include "platform/system/desktop.h"
#include "platform/system/web_opener.h"
#include "rules/referee_state.h"
#include "shell/action_calls.h"
#include "rules/modes.h"
#include "shell/stack_button.h"

namespace {

// Blocks after the press is drawn, so the button is seen going down before its action starts.
constexpr int kPressWaitMs = 200;
constexpr int kFontSize = 10;
// The prompt's colour over the skin's dark background.
const QColor kPromptText(235, 235, 210);
// How far the skin's background is tinted towards the box's BackColor.
constexpr float kBackTint = 0.3f;

// Half a pixel is added before the integer division, so positions round to the nearest pixel
// instead of being cut off.
int Pixels(int twips) { return (twips + StackForm::kTwipsPerPixel / 2) / StackForm::kTwipsPerPixel; }

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Created hidden and without a caption. Display or ShowChoices decides which buttons appear, which
// is needed because several of them share the same place.
SkinLabel* Button(StackForm* form, int left, int top, int width, int height) {
    auto* button = new SkinLabel(form);
    PlaceTwips(button, left, top, width, height);
    SetBackColor(button, kSkinFixedButton);
    button->setAlignment(Qt::AlignHCenter);
    button->hide();
    return button;
}

// The modes in which OKButton_Click must give the cue its clipped cursor back.
bool Aiming(int32_t mode) { return mode == kSwingCue || mode == kChalkSpot || mode == kSetSpin; }

}  // namespace

StackForm::StackForm(QWidget* parent) : SkinnedForm(parent) {
    // Closing deletes the form, so it must be created with new, and no pointer to it may be used
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
    setProperty("BackColor", kNormalBackColor);
    TextColor = kPromptText;
    // The surface takes the window's size now, before the painter draws on it.
    QResizeEvent fitted(size(), QSize());
    SkinnedForm::resizeEvent(&fitted);

    Messagetext = new QLabel(this);
    PlaceTwips(Messagetext, 60, 180, 5910, 2340);
    Messagetext->setWordWrap(true);
    // The text spans 180 to 2520 twips from the top, across the area of the buttons, so it lets
    // the mouse through to what lies beneath.
    Messagetext->setAttribute(Qt::WA_TransparentForMouseEvents);

    LblURL = new QLabel(this);
    PlaceTwips(LblURL, 240, 600, 5655, 255);
    SetBackColor(LblURL, kSkinLeftAlone);
    LblURL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    LblURL->setCursor(Qt::PointingHandCursor);
    LblURL->hide();

    // The fourth choice sits above the first, at 480 against 960 twips, so a box with three
    // choices leaves the top row free for its message.
    BtnOp4 = Button(this, 240, 480, 5595, 375);
    BtnOp1 = Button(this, 240, 960, 5595, 375);
    BtnOp2 = Button(this, 240, 1440, 5595, 375);
    BtnOp3 = Button(this, 240, 1920, 5595, 375);
    BtnWithDraw = Button(this, 1800, 1620, 2535, 375);
    BtnCancel = Button(this, 2700, 1500, 975, 375);
    YesButton = Button(this, 1200, 1920, 1635, 375);
    NoButton = Button(this, 3180, 1920, 1575, 375);
    OKButton = Button(this, 5220, 1920, 555, 375);
    // Starting captions only; Display puts the translated ones in their place when it uses these
    // buttons.
    SetCaption(BtnCancel, QStringLiteral("Cancel"));
    SetCaption(OKButton, QStringLiteral("OK"));

    connect(YesButton, &SkinLabel::Click, this, [this] { YesButton_Click(); });
    connect(NoButton, &SkinLabel::Click, this, [this] { NoButton_Click(); });
    connect(OKButton, &SkinLabel::Click, this, [this] { OKButton_Click(); });
    connect(BtnOp1, &SkinLabel::Click, this, [this] { BtnOp_Click(1); });
    connect(BtnOp2, &SkinLabel::Click, this, [this] { BtnOp_Click(2); });
    connect(BtnOp3, &SkinLabel::Click, this, [this] { BtnOp_Click(3); });
    connect(BtnOp4, &SkinLabel::Click, this, [this] { BtnOp_Click(4); });
    connect(BtnCancel, &SkinLabel::Click, this, [this] { BtnCancel_Click(); });
    connect(BtnWithDraw, &SkinLabel::Click, this, [this] { BtnWithDraw_Click(); });
    // Fires only for an anchor in the label's text, which Display supplies. The anchor's own
    // target is a bare "#"; the real address is in LinkURL.
    connect(LblURL, &QLabel::linkActivated, this, [this] { LblURL_Click(); });
}

// The way back from Pixels, exact only up to the rounding done there.
QRect StackForm::Twips(const QWidget* control) {
    const QRect r = control->geometry();
    return {r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel,
            r.height() * kTwipsPerPixel};
}

// The tint lies between the two painting passes, so it colours what the first one drew and leaves
// the second one's drawing untinted.
void StackForm::Paint() {
    PaintForm(*this, true);
    // The back colour shows through the skin, so a critical box stands out.
    const int32_t back = property("BackColor").toInt();
    // BackColor holds red in the lowest byte, then green, then blue: 0x0000FF is pure red. The
    // palette in Display unpacks it the same way.
    TintRect(*this, 0, 0, static_cast<int16_t>(width()), static_cast<int16_t>(height()), kBackTint,
             static_cast<uint8_t>(back & 0xFF), static_cast<uint8_t>((back >> 8) & 0xFF),
             static_cast<uint8_t>((back >> 16) & 0xFF));
    PaintForm(*this, false);
}

// The text goes into the property "tag", not into the label. The link is the exception: it needs
// real label text to be clickable.
void StackForm::SetCaption(QWidget* control, const QString& text) { control->setProperty("tag", text); }

// Prepares the box but does not show it; that is left to the caller. Its codes wait in YesOpcode
// and NoOpcode until a click.
void StackForm::Display(const QString& msg, const QString& Ttle, int16_t Btns, int32_t opyes, int32_t opno,
                        bool critical, const QString& displayUrl, const QString& NavigateURL, int yoff,
                        const QString& ybtext, const QString& nbtext) {
    // The box must be clickable while the player aims.
    ModeHost().ClipCursor(nullptr);
    ModeHost().SetMousePointer(kArrowPointer);

    Prompt = msg;
    ApplyFont(this, Shared().MyFontName, kFontSize);

    SetCaption(YesButton, ybtext);
    SetCaption(NoButton, nbtext);
    SetCaption(OKButton, xlate(QStringLiteral("OK"), true));
    SetCaption(BtnWithDraw, xlate(QStringLiteral("Withdraw Challenge"), true));

    // Without an address the link label stays hidden, as the constructor left it.
    if (!NavigateURL.isEmpty()) {
        LinkURL = NavigateURL;
        // The text is shown as text; a click anywhere on it opens the link.
        LblURL->setText(QStringLiteral("<a href=\"#\" style=\"color: blue;\">") + displayUrl.toHtmlEscaped() +
                        QStringLiteral("</a>"));
        LblURL->move(LblURL->x(), Pixels(yoff));
        LblURL->show();
    }

    if (critical) setProperty("BackColor", kCriticalBackColor);
    QPalette p = palette();
    const int32_t back = property("BackColor").toInt();
    // The palette takes the same colour Paint tints with, so Qt's own background agrees with the
    // drawn one.
    p.setColor(QPalette::Window, QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    setPalette(p);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    YesOpcode = opyes;
    NoOpcode = opno;
    Buttons = Btns;

    // 0 gives OK alone, 100 the withdraw button, 101 Yes, No and Cancel, and other values Yes and
    // No.
    switch (Btns) {
        case 0:
            OKButton->show();
            break;
        case 100:
            BtnWithDraw->show();
            break;
        case 101: {
            YesButton->show();
            NoButton->show();
            // Cancel level with Yes, 20 twips right of No.
            const QRect no = Twips(NoButton);
            const QRect yes = Twips(YesButton);
            const QRect cancel = Twips(BtnCancel);
            // In the constructor's twips this is 3180 + 1575 + 20 = 4775, so a Cancel 975 wide
            // ends at 5750. That covers the place of OK, which is not shown in this case.
            PlaceTwips(BtnCancel, no.x() + no.width() + 20, yes.y(), cancel.width(), cancel.height());
            SetCaption(BtnCancel, xlate(QStringLiteral("Cancel"), true));
            BtnCancel->show();
            break;
        }
        default:
            YesButton->show();
            NoButton->show();
            OKButton->hide();
            break;
    }

    SetCaption(Messagetext, msg);
    setWindowTitle(Ttle);
}

// Count must be 3 or 4, as the arrays hold four entries. With 3, the fourth button stays hidden
// and its code is not used.
void StackForm::ShowChoices(const QString& msg, const QString& Ttle, int count, const std::array<int32_t, 4>& codes,
                            const std::array<QString, 4>& captions) {
    Prompt = msg;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Three choices are recorded as 3, four as 5.
    Buttons = static_cast<int16_t>(count == 3 ? 3 : 5);
    OptionOpcodes = codes;
    SkinLabel* choices[] = {BtnOp1, BtnOp2, BtnOp3, BtnOp4};
    for (int i = 0; i < count; ++i) SetCaption(choices[i], captions[static_cast<size_t>(i)]);
    ApplyFont(this, Shared().MyFontName, kFontSize);
    setWindowTitle(Ttle);
    YesButton->hide();
    NoButton->hide();
    OKButton->hide();
    for (int i = 0; i < count; ++i) choices[i]->show();
    SetCaption(Messagetext, msg);
}

void StackForm::Display3(const QString& msg, const QString& Ttle, int32_t p1, const QString& t1, int32_t p2,
                         const QString& t2, int32_t p3, const QString& t3) {
    // The last code and caption are fillers for the hidden fourth button.
    ShowChoices(msg, Ttle, 3, {p1, p2, p3, 0}, {t1, t2, t3, QString()});
}

void StackForm::Display4(const QString& msg, const QString& Ttle, int32_t p1, const QString& t1, int32_t p2,
                         const QString& t2, int32_t p3, const QString& t3, int32_t p4, const QString& t4) {
    ShowChoices(msg, Ttle, 4, {p1, p2, p3, p4}, {t1, t2, t3, t4});
    // Has to follow ShowChoices, which switches the flag on; a box with four choices does not stay
    // above other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void StackForm::Press(QWidget* button) {
    PressAnimation(*this, button);
    platform::TheClock().SleepMs(kPressWaitMs);
}

void StackForm::YesButton_Click() {
    Press(YesButton);
    // StackButton already traps program errors; whatever else gets past it is dropped here, so the
    // box closes in any case.
    try {
        StackButton(YesOpcode, windowTitle());
    } catch (...) {
        // Yes ignores errors on its way.
    }
    close();
}

void StackForm::NoButton_Click() {
    Press(NoButton);
    StackButton(NoOpcode, windowTitle());
    close();
}

void StackForm::OKButton_Click() {
    Press(OKButton);
    // Undoes what Display did to the cursor when it freed it for the box. This comes before the
    // action, which may change the mode.
    if (Aiming(Modes().mode)) {
        ModeHost().ClipCursor(&Modes().ClipRect);
        ModeHost().SetMousePointer(kCustomPointer);
    }
    // Code 0 means the box only informs, so there is nothing to run.
    if (YesOpcode != 0) StackButton(YesOpcode, windowTitle());
    close();
}

// Index counts from 1, the arrays from 0: the second button reads element 1 of both.
void StackForm::BtnOp_Click(int Index) {
    SkinLabel* choices[] = {BtnOp1, BtnOp2, BtnOp3, BtnOp4};
    Press(choices[Index - 1]);
    // Without an engine there is nothing to act on. The box stays open after the beep, so the
    // choice can be made again later.
    if (!ModeHost().EngineExists()) {
        platform::Beep();
        return;
    }
    StackButton(OptionOpcodes[static_cast<size_t>(Index - 1)], windowTitle());
    close();
}

void StackForm::BtnCancel_Click() {
    Press(BtnCancel);
    // Cancel carries no code of its own; it withdraws from the challenge directly, without
    // StackButton.
    Actions().CancelChallenge();
    close();
}

void StackForm::BtnWithDraw_Click() {
    Press(BtnWithDraw);
    ActionCalls& calls = Actions();
    calls.WithDrawChallenge();
    // Done only while there is no opponent; once a game has one, its status and send state are
    // left alone.
    if (Referee().CurrentGame.OpponentIndex == 0) calls.EnableStatusAndSend();
    calls.AllowChallenges();
    close();
    // May follow close() because Qt only schedules the deletion and carries it out when control is
    // back in the event loop.
    SetAIOppoid();
}

void StackForm::LblURL_Click() {
    // Only web addresses are opened: the address may come from a server.
    const QString url = LinkURL.trimmed();
    if (platform::IsWebAddress(url)) {
        Actions().OpenWebAddress(QUrl(url, QUrl::StrictMode).toString());
        return;
    }
    // A refused address is only reported, and the box stays open either way, so the message can
    // still be read and answered.
    ReportError(QStringLiteral("Link not opened: ") + LinkURL, false);
}

// Accepting the event lets the close go on and brings about the deletion set up in the
// constructor.
void StackForm::closeEvent(QCloseEvent* event) {
    closed_ = true;
    event->accept();
}

// The Escape key of a dialog arrives here. Going through close() makes it pass closeEvent like a
// button does, but no action code is run.
void StackForm::reject() { close(); }
