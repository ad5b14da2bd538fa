/*
 * Runs the challenge form through two states: asking, with the two buttons showing, and declining,
 * with the list of reasons in their place. Display always returns it to asking, because the same
 * form is reused and may have been left in the other state. "Yes" accepts at once; "No" only
 * switches state, and the decline goes out when a reason is picked. Both answers end by hiding the
 * form, not destroying it.
 */
#include "online/lobby/responder.h"

#include <QFont>

#include "foundation/foundation_state.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/challenge_answer.h"
#include "platform/web/web_browser.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

constexpr int kWidth = 520, kHeight = 470;
constexpr int kPageHeight = 360;
constexpr int kButtonWidth = 90, kButtonHeight = 28;
constexpr float kFontSize = 12;

}  // namespace

Responder::Responder(QWidget* parent) : SkinnedForm(parent) {
    setObjectName(QStringLiteral("Responder"));
    setWindowTitle(QStringLiteral("You have been challenged"));
    resize(kWidth, kHeight);
    wb = new platform::WebBrowser(this);
    wb->setObjectName(QStringLiteral("wb"));
    wb->SetPictureHosts({WebServerHost()});
    wb->SetFileFolder(Shared().ProgramFolder);
    wb->setGeometry(8, 8, kWidth - 16, kPageHeight);
    Label1 = new QLabel(QStringLiteral("Will you play ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, kPageHeight + 16, 200, kButtonHeight);
    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new SkinLabel(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setAlignment(Qt::AlignCenter);
        b->setGeometry(x, kPageHeight + 16, kButtonWidth, kButtonHeight);
        SetBackColor(b, kSkinFixedButton);
        return b;
    };
    Acceptbutton = button("Acceptbutton", "Yes", 220);
    DeclineButton = button("DeclineButton", "No", 220 + kButtonWidth + 16);
    DeclineReason = new QComboBox(this);
    DeclineReason->setObjectName(QStringLiteral("DeclineReason"));
    // Shares the buttons' place, so the two are never meant to show together. It starts at 220
    // like "Yes" and is 520 - 228 = 292 wide, which ends it at 512, 8 pixels from the form's edge.
    DeclineReason->setGeometry(220, kPageHeight + 16, kWidth - 228, kButtonHeight);
    DeclineReason->setPlaceholderText(QStringLiteral(""));
    DeclineReason->hide();
    AutoDecline = new QCheckBox(QStringLiteral("Decline future challenges from this player"), this);
    AutoDecline->setObjectName(QStringLiteral("AutoDecline"));
    AutoDecline->setToolTip(QStringLiteral("If you tick this box and decline the challenge, further challenges from this "
                                           "player will be automatically declined until you re-start Feltmark"));
    AutoDecline->setGeometry(8, kPageHeight + 56, kWidth - 16, kButtonHeight);
    connect(Acceptbutton, &SkinLabel::Click, this, [this] { Acceptbutton_Click(); });
    connect(DeclineButton, &SkinLabel::Click, this, [this] { DeclineButton_Click(); });
    // activated comes only from the player's own choice, so filling or resetting the list in code
    // cannot send a decline.
    connect(DeclineReason, &QComboBox::activated, this, [this](int index) { DeclineReason_Click(index); });
    TranslateForm(this);
}

Responder::~Responder() = default;

void Responder::FillReasons() {
    DeclineReason->clear();
    // The leading :: selects the free function that supplies the texts, not this method of the
    // same name.
    DeclineReason->addItems(::FillReasons());
    // Adding entries to an empty list selects the first one; -1 clears that, so no reason looks
    // chosen beforehand.
    DeclineReason->setCurrentIndex(-1);
}

void Responder::Display() {
    const FoundationState& shared = Shared();
    FillReasons();
    ApplyFont(this, shared.MyFontName, kFontSize);
    // Built afresh at each display from the challenge now pending, so IncomingChallenge must be
    // set before Display is called.
    wb->Navigate(WebServerAddress() + ChallengeProfileQuery(Referee().IncomingChallenge, Link().UserID));
    RulesUi().ReleaseCursorClip();
    for (SkinLabel* b : {Acceptbutton, DeclineButton})
        if (!b->text().isEmpty()) b->setProperty("tag", xlate(b->text(), true));
    // An earlier "No" left the buttons hidden and the reasons showing; this undoes it.
    Acceptbutton->show();
    DeclineButton->show();
    DeclineReason->hide();
    // Changing a window flag makes Qt hide the window, so this has to come before show().
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
    activateWindow();
    AutoDecline->setText(xlate(QStringLiteral("Decline future challenges from this player")));
    PaintForm(*this, true);
}

void Responder::Acceptbutton_Click() {
    PressAnimation(*this, Acceptbutton);
    // Message boxes are closed before accepting, since the game start runs inside AcceptChallenge;
    // the form is hidden only after that call returns.
    Window().ClearMessage(QString());
    AcceptChallenge();
    hide();
}

void Responder::DeclineButton_Click() {
    PressAnimation(*this, DeclineButton);
    DeclineReason->show();
    Acceptbutton->hide();
    DeclineButton->hide();
}

void Responder::DeclineReason_Click(int index) {
    // An index of -1 means no entry, and nothing is sent for it.
    if (index < 0) return;
    // Both the text and the position are passed on, so the order of the entries in the list
    // matters as well as their wording.
    DeclineGame(AutoDecline->isChecked(), DeclineReason->itemText(index), static_cast<int16_t>(index));
    hide();
    Window().ClearMessage(QString());
}
