#include "online/link_peer/peer_scenarios.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <cstdio>

#include "foundation/interaction_modes.h"
#include "foundation/vector_math.h"
#include "input/keyboard_commands.h"
#include "online/link/ball_positions.h"
#include "online/link/exit_program.h"
#include "opponent/shot_search.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/web/html_node.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_document.h"
#include "rules/game_menus.h"
#include "rules/modes.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "shell/holder.h"
#include "shell/holder_keys.h"
#include "shell/message_boxes.h"
#include "shell/stack_form.h"

namespace {

constexpr int16_t kCtrlKey = 2;

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Puts ball i at rest on the table at (x, y).
void PutBall(int i, float x, float y) {
    BallRecord& b = Table().Ball(i);
    b.Position = {x, y, Physics().BallRadius + 0.0001f};
    b.Velocity = {};
    b.OnTable = true;
    b.AtRest = true;
    b.Respot = false;
}

// The player in hand puts the white down at (x, y); the other program learns
// where at once, as from the player's hand.
void PutWhiteDown(float x, float y) {
    PutBall(1, x, y);
    if (Modes().mode == kBallInHand) {
        SendWhitePosition();
        Referee().CueBallInHand = false;
        RulesUi().Setmode(kPickCueBall, 0, true);
    }
}

platform::WebBrowser* BrowserOf(QWidget* w) { return qobject_cast<platform::WebBrowser*>(w); }

}  // namespace

PeerScript::PeerScript(Holder& holder, const QString& name, int me) : holder_(holder), name_(name), me_(me) {
    // The answers each player gives when a box offers them, the earlier
    // first.
    if (name_ == QLatin1String("pushout")) answers_ = me_ == 2 ? QList<int>{30, 7, 5} : QList<int>{7, 5};
    if (name_ == QLatin1String("freeball") && me_ == 2) answers_ = {31, 3};
    if (name_ == QLatin1String("playnext") && me_ == 2) answers_ = {10, 15};
}

bool PeerScript::SawTitle(const QString& title) const {
    for (const QString& s : shown_)
        if (s.section(QLatin1Char('|'), 0, 0) == title) return true;
    return false;
}

void PeerScript::AnswerBoxes() {
    for (int k = 0; k < answers_.size(); ++k) {
        const int code = answers_[k];
        for (const QPointer<StackForm>& f : Boxes().StackedForms) {
            if (!f || f->Closed() || !f->isVisible()) continue;
            int option = 0;
            for (int i = 0; i < 4; ++i)
                if (f->Buttons == kThreeChoices && f->OptionOpcodes[static_cast<size_t>(i)] == code) option = i + 1;
            const bool yesNo = f->Buttons == kYesNoBox && (f->YesOpcode == code || f->NoOpcode == code);
            if (option == 0 && !yesNo) continue;
            Print(QStringLiteral("click %1 on %2").arg(code).arg(f->windowTitle()));
            answers_.removeAt(k);
            if (option != 0) f->BtnOp_Click(option);
            else if (f->YesOpcode == code) f->YesButton_Click();
            else f->NoButton_Click();
            return;
        }
    }
}

// Types html into the compose box and sends it with Enter, as a player does.
void PeerScript::Say(const QString& html) {
    Form_KeyDown(vk::Space, 0);
    Form_KeyUp(vk::Space, 0);
    platform::WebBrowser* compose = BrowserOf(holder_.chatPanel.compose);
    if (!compose || !compose->Document() || !compose->Document()->Body()) {
        Print(QStringLiteral("FAIL: no compose box"));
        return;
    }
    compose->Document()->Body()->setInnerHTML(html);
    Form_KeyDown(vk::Enter, 0);
    Form_KeyUp(vk::Enter, 0);
    ShotControl().ComposeHasFocus = false;
    Print(QStringLiteral("said ") + html);
}

bool PeerScript::ChatShows(const QString& text) const {
    platform::WebBrowser* chat = BrowserOf(holder_.chatPanel.chat);
    return chat && chat->Document() && chat->Document()->Body() &&
           chat->Document()->Body()->innerHTML().contains(text);
}

void PeerScript::PassTheBreak() {
    Print(QStringLiteral("passing the break"));
    PassBreak_Click();
    passed_ = true;
}

// Aims the white at (x, y) at power (a fraction of full), without spin.
void PeerScript::StrikeAt(float x, float y, float power) {
    Physics().SelectedCueBall = 1;
    ClearSpin();
    Trial(AimAt({x, y, Physics().BallRadius}), power, 10, 10, 10);
    pose = ::Shown(Cue());
}

// The black goes straight into a corner pocket: it is put a little way out
// from the pocket, the white behind it on the same line.
void PeerScript::PotTheBlack() {
    TableState& table = Table();
    const int black = table.NumBalls;
    // The corner pocket farthest along +x and +y.
    Vec3 corner{};
    for (size_t i = 1; i < table.Pockets.size(); ++i) {
        const Vec3 p = table.Pockets[i].AimPoint;
        if (p.x + p.y > corner.x + corner.y) corner = p;
    }
    const Vec3 out = Vec3Normalize(MakeVec3(-corner.x, -corner.y, 0));
    PutBall(black, corner.x + out.x * 0.25f, corner.y + out.y * 0.25f);
    PutWhiteDown(corner.x + out.x * 0.45f, corner.y + out.y * 0.45f);
    Print(QStringLiteral("potting the black"));
    const Vec3 b = table.Ball(black).Position;
    StrikeAt(b.x, b.y, 0.15f);
}

// With the red on, the white touches nothing and stops where a colour hides
// the red: a foul that leaves the other player snookered.
void PeerScript::SnookerFoul() {
    TableState& table = Table();
    PutBall(2, 1.2f, 0.5f);
    PutBall(table.NumBalls, 0.9f, 0.5f);
    PutWhiteDown(0.2f, 0.5f);
    Print(QStringLiteral("fouling behind the black"));
    StrikeAt(-1.0f, 0.5f, 0.01f);
}

// With the red on, the white hits the yellow first: a foul and a miss, with
// the red in sight afterwards.
void PeerScript::MissFoul() {
    const int yellow = Referee().NumReds + 2;
    PutBall(2, 1.2f, 0.6f);
    PutBall(yellow, -0.8f, 0.6f);
    PutWhiteDown(-0.4f, 0.6f);
    Print(QStringLiteral("missing the red"));
    StrikeAt(-0.8f, 0.6f, 0.08f);
}

bool PeerScript::OffTurn() {
    if (name_ != QLatin1String("freeball")) return conceded_;
    // Player 2, once the free ball is played, greets; player 1 answers.
    if (me_ == 2 && freeBallTaken_ && !saidHello_) {
        Say(QStringLiteral("Nice snooker, Ann \u00e9"));
        saidHello_ = true;
    }
    if (me_ == 1 && !saidHello_ && ChatShows(QStringLiteral("Nice snooker, Ann"))) {
        Say(QStringLiteral("Thanks Bob! 1]"));
        saidHello_ = true;
    }
    // Player 2 has heard back: concedes while player 1 is at the table.
    if (me_ == 2 && !conceded_ && saidHello_ && ChatShows(QStringLiteral("Thanks Bob!")) &&
        Referee().CurrentPlayer == 1 && Modes().mode != kRunningShot) {
        Print(QStringLiteral("conceding out of turn"));
        QTimer::singleShot(300, [] {
            if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                box->setTextValue(QStringLiteral("Out of time, well played"));
                box->accept();
            }
        });
        if (!ConcedeFrame()) Print(QStringLiteral("FAIL: the concession out of turn was not made"));
        conceded_ = true;
    }
    return conceded_;
}

int PeerScript::OnTurn(int turn) {
    RefereeState& ref = Referee();
    if (!waitFor_.isEmpty()) {
        if (!SawTitle(waitFor_)) return kWaiting;
        waitFor_.clear();
    }
    if (name_ == QLatin1String("pushout")) {
        if (me_ == 1 && turn == 1 && !passed_) {
            PassTheBreak();
            waitFor_ = QStringLiteral("Break");
            return kWaiting;
        }
        return kChoose;
    }
    if (name_ == QLatin1String("freeball")) {
        if (me_ == 1 && turn == 1 && !passed_) {
            PassTheBreak();
            waitFor_ = QStringLiteral("You Break");
            return kWaiting;
        }
        if (me_ == 1 && turn == 1) {
            SnookerFoul();
            return kStrike;
        }
        if (me_ == 2 && ref.FreeBallFlag && !freeBallTaken_) {
            // The free ball: the black, nominated, as if it were the red.
            // Aimed first: the aiming's trial shot clears the nomination.
            const int16_t black = static_cast<int16_t>(Table().NumBalls);
            const Vec3 b = Table().Ball(black).Position;
            Print(QStringLiteral("playing the free ball"));
            // A thin contact: the white runs off the line and leaves the
            // red in sight.
            StrikeAt(b.x, b.y + 0.04f, 0.2f);
            NominateBall(Referee(), black);
            freeBallTaken_ = true;
            return kStrike;
        }
        // Back at the table, player 1 waits for player 2's concession, which
        // must reach her while she is on turn (had she struck first and
        // missed, it would come in turn); then she completes the visit.
        if (me_ == 1 && turn > 1 && !SawTitle(QStringLiteral("You WIN"))) return kWaiting;
        return kChoose;
    }
    if (name_ == QLatin1String("playnext")) {
        if (me_ == 1 && turn == 1) {
            SnookerFoul();
            return kStrike;
        }
        if (me_ == 1 && turn == 2) {
            MissFoul();
            return kStrike;
        }
        // Then the tie.
        const int16_t black = static_cast<int16_t>(Table().NumBalls);
        if (me_ == 1 && !drawSet_) {
            Print(QStringLiteral("setting up the tie"));
            Form_KeyDown(vk::F7, kCtrlKey);
            Form_KeyUp(vk::F7, kCtrlKey);
            drawSet_ = true;
            // A touch on the black that pots nothing.
            const Vec3 b = Table().Ball(black).Position;
            PutWhiteDown(b.x - 0.2f, b.y);
            Print(QStringLiteral("touching the black"));
            StrikeAt(b.x, b.y, 0.08f);
            return kStrike;
        }
        if (ref.Player(ref.CurrentPlayer).BallOn == black && Table().Ball(black).OnTable) {
            PotTheBlack();
            return kStrike;
        }
        return kChoose;
    }
    return kChoose;
}

void PeerScript::AfterFrame() {
    if (name_ == QLatin1String("freeball") && me_ == 1) Say(QStringLiteral("Good game"));
}

bool PeerScript::Lingering() {
    // The conceder waits for the frame's end on the other table: the winner
    // says so in the chat.
    if (name_ == QLatin1String("freeball") && me_ == 2) return !ChatShows(QStringLiteral("Good game"));
    return false;
}
