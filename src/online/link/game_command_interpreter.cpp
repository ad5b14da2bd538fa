/*
 * Carries out the commands received in an on-line game by changing the shared cue, table, referee
 * and link state and by telling the player through boxes and the chat. InterpretGameCommand looks
 * the word up in a table and passes the whole field list to its handler. Handlers read fields with
 * QStringList::value, so a missing one gives empty text instead of a fault. Where a watcher needs
 * other treatment, the handler branches on Link().Spectating and takes the acting player from
 * WatchedSender. A fault raised in a handler is caught at the lookup, and what the handler had
 * already changed stays changed.
 */
#include "online/link/game_command_interpreter.h"

#include <cmath>
#include <functional>
#include <utility>

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "physics/cue_pose.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "platform/web/html_cleaner.h"
#include "rules/ball_in_hand.h"
#include "rules/fouls.h"
#include "rules/frames.h"
#include "rules/next_player.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/shot_control_state.h"
#include "rules/shot_runner.h"
#include "rules/start_game.h"
#include "rules/update_cue.h"

namespace {

constexpr int16_t kArrowPointer = 1;
constexpr int16_t kHourglassPointer = 11;
constexpr long kOkBox = 0;
constexpr long kYesNo = 4;
constexpr long kNotice = 627;
constexpr long kWarning = 680;
constexpr long kAcceptBreak = 30;
constexpr long kRejectBreak = 31;
constexpr int16_t kTossSound = 6;
constexpr int kLastBall = 30;
constexpr float kOutOfPosition = 0.001f;
constexpr int kChatScrollEnd = 1000000;
const QString kCrLf = QStringLiteral("\r\n");

// Strict integer conversion: text that is no whole number is a fault.
int StrictInteger(const QString& text) {
    // Blanks around the number are accepted, but empty text, "3x" and "2.5" raise error 13.
    // Handlers use this for ball indexes, where reading a damaged field as 0 would pick a real
    // entry of the table.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) RaiseError(QStringLiteral("Type mismatch"), 13);
    return v;
}

int16_t LeadingInteger(const QString& text) {
    // Rounds to the nearest whole number with halves going away from zero, so a leading 2.5 gives
    // 3 and 2.4 gives 2.
    const double v = LeadingNumber(text);
    if (v < -32768.5 || v > 32767.5) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(std::lround(v));
}

// A ball of the ball table, else a fault.
BallRecord& BallAt(int b) {
    // Indexes 0 to 30 pass, both ends included. A fault here ends the whole command, so callers
    // look the ball up before they change anything.
    if (b < 0 || b > kLastBall) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return Table().Ball(b);
}

void Box(const QString& prompt, long buttons, const QString& title, const MsgBoxOptions& options = {}) {
    Window().MyMsgBox(prompt, buttons, title, options);
}

QString PlayerOnTurnName() { return Referee().Player(Referee().CurrentPlayer).Name; }

bool RunningShot() { return RulesUi().mode() == kRunningShot; }

// ------------------------------------------------------------ shot commands

void PowerPoint(const QStringList& f) {
    Cue().RefPoint = Vec3FromText(f.value(2));
    // Index 0 means no cue ball is picked yet: the point is stored, but the cue is not rebuilt.
    if (Physics().SelectedCueBall != 0) updatecue(Live(), true);
}

void Spin(const QStringList& f) {
    // The report does not stop the command: the spin is still stored and the cue rebuilt.
    // Nominate, by contrast, returns after its report.
    if (RunningShot()) ReportError(QStringLiteral("SPIN whilst RUNNINGSHOT"));
    Cue().Spin = Vec2FromText(f.value(2));
    if (Physics().SelectedCueBall != 0) updatecue(Live(), true);
}

void CueBall(const QStringList& f) {
    if (RunningShot()) ReportError(QStringLiteral("CUEBALL whilst RUNNINGSHOT"));
    const int16_t ball = LeadingInteger(f.value(2));
    BallAt(ball);  // a ball outside the table changes nothing
    PhysicsParams& physics = Physics();
    // The old ball's guide must be hidden before SelectedCueBall changes, because afterwards its
    // index is gone and the guide would stay on the table beside the new one.
    SetGuideVisible(physics.SelectedCueBall, false);
    Cue().CueVisible = true;
    Cue().CueFade = 1.0f;
    physics.SelectedCueBall = ball;
    SetGuideVisible(ball, true);
}

void HideTrajectories() {
    SetGuideVisible(Physics().SelectedCueBall, false);
    SetGuideVisible(GuideSet().GuideHitBall, false);
    Cue().CueVisible = false;
}

void Nominate(const QStringList& f) {
    if (RunningShot()) {
        ReportError(QStringLiteral("NOMINATE whilst RUNNINGSHOT"));
        return;
    }
    // The ball is read as a leading number, so an empty field nominates 0 instead of raising a
    // fault.
    NominateBall(Referee(), LeadingInteger(f.value(2)));
}

void Shoot(const QStringList& f) {
    if (RunningShot()) ReportError(QStringLiteral("SHOOT whilst runningshot"));
    // A field that is no whole number faults here, before the cue or the selected ball is touched,
    // so a damaged command strikes nothing.
    const int ball = StrictInteger(f.value(2));
    // A ball outside the ball table cannot be struck: shown, and nothing done.
    if (ball < 0 || ball > kLastBall) {
        ReportError(QStringLiteral("Invalid cueball ") + QString::number(ball), true);
        return;
    }
    Window().ClearMessage(QString());
    PhysicsParams& physics = Physics();
    physics.SelectedCueBall = static_cast<int16_t>(ball);
    // Both guides go before the new pose is read, so no aiming lines from the previous aim stay
    // visible during the shot.
    SetGuideVisible(physics.SelectedCueBall, false);
    SetGuideVisible(GuideSet().GuideHitBall, false);
    // With 15 reds, indexes up to 22 pass without a word. One from 23 to 30 is shown as an error,
    // yet the strike goes on, since the table does have an entry for it.
    if (ball > Referee().NumReds + 7) ReportError(QStringLiteral("Invalid cueball ") + QString::number(ball), true);
    CuePose& cue = Cue();
    // The cue takes the pose the striker sent before StrikeKeepingTable runs, so the shot starts
    // from the sender's values and not from what was last shown here. Field 6 is not read; the tip
    // and the butt come from fields 7 and 8.
    cue.RefPoint = Vec3FromText(f.value(3));
    cue.Spin = Vec2FromText(f.value(4));
    cue.Tip = Vec3FromText(f.value(7));
    cue.Butt = Vec3FromText(f.value(8));
    NominateBall(Referee(), LeadingInteger(f.value(5)));
    const RefereeState& ref = Referee();
    // The arrow shows when the player on turn sits at this machine; otherwise the hourglass marks
    // the wait.
    RulesUi().SetMousePointer(ref.CurrentPlayer == ref.IAmPlayer ? kArrowPointer : kHourglassPointer);
    StrikeKeepingTable();
    // From here on RunningShot is true, so SPIN, CUEBALL and SHOOT are reported and NOMINATE is
    // refused until the mode changes again.
    RulesUi().Setmode(kRunningShot, 1, true);
}

void PositionBall(const QStringList& f) {
    // The index is converted and checked before any ball is changed: a damaged field or an index
    // outside the table leaves the positions as they were.
    BallRecord& ball = BallAt(StrictInteger(f.value(2)));
    const Vec3 p = Vec3FromText(f.value(3));
    const float off = Vec3Dist(p, ball.Position);
    // A difference of 0.0005 passes silently, while 0.002 is reported with the distance. The sent
    // position is taken in both cases, so the two tables agree again afterwards.
    if (off > kOutOfPosition) {
        ReportError(ball.Name + QStringLiteral(" was out of position by ") + QString::number(off) + kCrLf +
                    QStringLiteral("You can play on"));
    }
    ball.Position = p;
    // Speed and spin are cleared along with the move, so that the ball rests where it was put and
    // does not roll on from an earlier shot.
    ball.Velocity = Vec3{};
    ball.SpinOffset = Vec2{};
    ball.OnTable = LeadingNumber(f.value(4)) != 0;
    ball.Respot = LeadingNumber(f.value(5)) != 0;
}

// ------------------------------------------------------------- decisions

void Pushout() {
    Box(PlayerOnTurnName() + xlate(QStringLiteral(" is claiming a pushout.")), kOkBox, xlate(QStringLiteral("Pushout")));
    Referee().PushoutShot = true;
}

void ShootAgain() {
    // The name is fetched while CurrentPlayer is still the one who asks; after NextPlayer it would
    // be the other player's.
    Box(PlayerOnTurnName() + xlate(QStringLiteral(" has asked you to take the next shot.")), kOkBox,
        xlate(QStringLiteral("Shoot again")));
    NextPlayer(Referee());
    RulesUi().Setmode(kPickCueBall, 1, true);
}

void PlayNext() {
    // The free ball is withdrawn and the turn passed on first, so SetupBallInHand at the end works
    // for the player who now has to play.
    Referee().FreeBallFlag = false;
    NextPlayer(Referee());
    Box(xlate(QStringLiteral("You have fouled and the other player has requested you play the next shot.")), kOkBox,
        xlate(QStringLiteral("Play Again")));
    SetupBallInHand(Live(), Referee());
}

void ReplayMiss() {
    // The balls are already back in place when the box tells the player to play again.
    ReplaceBallsAfterMiss(Live(), Referee());
    Box(xlate(QStringLiteral("The Other player has asked the referee to reset the balls]You must play again")), kNotice,
        xlate(QStringLiteral("Miss")));
}

void PassBreak() {
    MsgBoxOptions options;
    // No answer is read here. The box carries one code for yes and one for no, 30 and 31, and the
    // choice is acted on elsewhere through them.
    options.yesop = kAcceptBreak;
    options.noop = kRejectBreak;
    Box(xlate(QStringLiteral("Your opponent has offered you the break]]Will you accept ?")), kYesNo,
        xlate(QStringLiteral("Break ?")), options);
}

void AcceptBreak() {
    // The turn passes first. The menu item is switched off at the end because the offer has been
    // answered and cannot be made again; RejectBreak does the same but leaves the turn where it
    // is.
    NextPlayer(Referee());
    Box(Referee().CurrentGame.OpponentName + xlate(QStringLiteral(" will break")), kNotice, xlate(QStringLiteral("Break")));
    RulesUi().SetMenuEnabled(QStringLiteral("PassBreak"), false);
}

void RejectBreak() {
    Box(xlate(QStringLiteral("Your opponent has declined the offer to break")), kWarning, xlate(QStringLiteral("You Break")));
    RulesUi().SetMenuEnabled(QStringLiteral("PassBreak"), false);
}

void YouHitOff() {
    playpooledsound(kTossSound, 100, 1.0f);
    RefereeState& ref = Referee();
    // The two toss commands are worded from the sender's side: YOUHITOFF makes player 2 start on
    // this machine and IHITOFF makes it player 1. The turn has to be set before SetupBallInHand,
    // which is given this referee state.
    ref.CurrentPlayer = 2;
    ref.StartingPlayer = 2;
    Box(xlate(QStringLiteral("You break")), kOkBox, xlate(QStringLiteral("A coin has been tossed")));
    SetupBallInHand(Live(), ref);
    RulesUi().SetRefreshPanel();
}

void IHitOff() {
    Box(xlate(QStringLiteral("A coin has been tossed, your opponent will start")), kOkBox, xlate(QStringLiteral("Tie break")));
    Referee().CurrentPlayer = 1;
    TableState& table = Table();
    // Just two entries are touched: the one at index NumBalls and ball 1. Both are put back on the
    // table and marked for respotting.
    for (int b : {static_cast<int>(table.NumBalls), 1}) {
        BallRecord& ball = BallAt(b);
        ball.Respot = true;
        ball.OnTable = true;
    }
    RulesUi().SetRefreshPanel();
    // The opponent places the white: no placement is pending here.
    Referee().CueBallInHand = false;
}

// ------------------------------------------------------- end of the frame

// The player whose command runs on a watcher: known from the sender's
// strikes; else the one on turn.
int16_t WatchedSender() {
    const LinkState& link = Link();
    const int16_t player = link.Watched.PlayerOf(link.CommandFrom);
    return player != 0 ? player : Referee().CurrentPlayer;
}

// A watcher is told who conceded; a concession in turn ends the frame for
// the other player, one out of turn leaves that player at the table to
// complete the break, and the frame ends when the turn passes to the
// conceder (WatchedConcessionUpkeep).
void WatchedConcession(const QStringList& f) {
    RefereeState& ref = Referee();
    // Taken before anything is changed, since WatchedSender falls back to CurrentPlayer when the
    // sender's strikes have not yet told who it is.
    const int16_t conceder = WatchedSender();
    QString t = ref.Player(conceder).Name + xlate(QStringLiteral(" has conceded this frame.")) + kCrLf;
    if (!f.value(3).isEmpty()) t += xlate(QStringLiteral("REASON:")) + f.value(3);
    const int16_t winner = Otherplayer(conceder);
    if (conceder != ref.CurrentPlayer) {
        Box(t + kCrLf + ref.Player(winner).Name + xlate(QStringLiteral(" may complete the break.")), kWarning,
            xlate(QStringLiteral("Frame conceded")));
        // Only the conceder is noted: Winner stays unset and the frame is not ended here.
        Link().WatchedConceder = conceder;
        return;
    }
    Box(t, kOkBox, xlate(QStringLiteral("Frame conceded")));
    ref.Winner = winner;
    // At this point the player on turn is the conceder. BallOn becomes 0 in a snooker game and -1
    // in any other, before the end of the frame is worked out.
    ref.Player(ref.CurrentPlayer).BallOn = IsSnookerGame(ref.CurrentGame.GameType) ? 0 : -1;
    checkforgameover(Live(), ref, true);
}

void ConcedeFrame(const QStringList& f) {
    // A watcher leaves here, so it is not addressed as the winner and no win is added to its
    // stored count.
    if (Link().Spectating) return WatchedConcession(f);
    RefereeState& ref = Referee();
    QString t = xlate(QStringLiteral("Your opponent has conceded this frame.")) + kCrLf;
    if (!f.value(3).isEmpty()) t += xlate(QStringLiteral("REASON:")) + f.value(3);
    if (ref.CurrentPlayer == ref.IAmPlayer) {
        Box(t + kCrLf + xlate(QStringLiteral("You may complete your break.")), kWarning, xlate(QStringLiteral("You WIN")));
        // Conceding out of turn does not end the frame: the local player keeps the table, and
        // neither Winner nor the stored wins change in this branch.
        ref.CurrentGame.OpponentConceded = -1;
        RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), true);
        return;
    }
    Box(t, kOkBox, xlate(QStringLiteral("You WIN ")));
    // Kept in a local so that the win test after checkforgameover uses the type the frame had when
    // it was conceded.
    const int32_t gameType = ref.CurrentGame.GameType;
    ref.Winner = ref.IAmPlayer;
    ref.Player(ref.CurrentPlayer).BallOn = IsSnookerGame(gameType) ? 0 : -1;
    RulesUi().SetMousePointer(kArrowPointer);
    checkforgameover(Live(), ref, true);
    // The win counts once: Pool's conceded leg counts its own; a snooker
    // frame conceded before any points were scored is null and void.
    const bool nullFrame = IsSnookerGame(gameType) && ref.Player(1).Score == 0 && ref.Player(2).Score == 0;
    if (gameType != kPool && !nullFrame) {
        // A stored "41" is written back as "42"; when nothing is stored the default "0" becomes 1.
        const double wins = LeadingNumber(Hive().GetValue(QStringLiteral("wins"), QStringLiteral("0")));
        Hive().SetValue(QStringLiteral("wins"), QString::number(static_cast<qint64>(wins) + 1));
    }
}

void YouLose() {
    Box(xlate(QStringLiteral("Your opponent has claimed a win becuase you took too long to play your shot.")), kOkBox,
        xlate(QStringLiteral("Game Over")));
    RefereeState& ref = Referee();
    ref.Winner = Otherplayer(ref.IAmPlayer);
    // The game connection takes over the state of the room connection: it stays marked as
    // connected when the room is still there and is dropped when it is not.
    GameLink().SetConnectedForGame(GameLink().ConnectedToRoom());
    SetGameOver(ref, true, true);
}

void MoreTime() {
    Box(xlate(QStringLiteral("Your opponent has just granted you extra time to play your shot.")), kNotice,
        xlate(QStringLiteral("Extra Time")));
}

// ---------------------------------------------------------------- chat

void Say(const QStringList& f) {
    LinkState& link = Link();
    const QString word = f.value(1), html = f.value(2), speaker = f.value(3);
    // The two flags are tested differently: -1 counts as set for the spectator origin but not for
    // the spectator audience. Lines with fewer fields leave both off.
    const bool toSpectators = f.size() > 4 && LeadingNumber(f.value(4)) > 0;
    const bool fromSpectator = f.size() > 5 && LeadingNumber(f.value(5)) != 0;
    bool shown = true;
    // The order of these tests matters, as a later one overrides an earlier one. Blocking hides
    // spectators' lines from a player, a watcher sees just the lines meant for spectators, and
    // INFO comes last so that it shows in spite of both.
    if (RulesUi().MenuChecked(QStringLiteral("MnuBlockChat")) && fromSpectator && !link.Spectating) shown = false;
    if (link.Spectating && !toSpectators) shown = false;
    if (word == QLatin1String("INFO")) shown = true;

    const QString joined = QStringLiteral(" is now spectating.<br>"), left = QStringLiteral(" has left.<br>");
    // The names are kept up to date before the test of shown, so a hidden line still counts.
    // "Guest7 is now spectating.<br>" adds "Guest7, " to the list, and the matching leaving line
    // takes "Guest7," out.
    if (html.contains(joined)) link.SpectatorNames += QString(html).remove(joined) + QStringLiteral(", ");
    if (html.contains(left)) link.SpectatorNames.remove(QString(html).remove(left) + QLatin1Char(','));
    if (!shown) return;

    QString add;
    ShotControlState& sc = ShotControl();
    // A header with the name is put in front only when the speaker changes, so consecutive lines
    // of one speaker run under a single header.
    if (speaker != sc.whoSpokeLast) {
        // INFO wins over the spectator style. The spectator flag is accepted as "1" and also as
        // "1]", with the command's closing bracket still attached.
        const QString cls = word == QLatin1String("INFO")                                          ? QStringLiteral("headerBarInfo")
                            : f.value(5) == QLatin1String("1") || f.value(5) == QLatin1String("1]") ? QStringLiteral("headerBarSpec")
                                                                                                    : QStringLiteral("headerBar");
        add = QStringLiteral("<span class='") + cls + QStringLiteral("'>") + speaker + QStringLiteral("</span><br>");
    }
    // Only what the allow-list keeps of another machine's markup is shown.
    if (!LinkWin().AppendChatHtml(add + platform::CleanHtml(html), kChatScrollEnd)) return;
    // Reached only when the line was really appended. After a refused one the speaker is not
    // remembered, so that speaker's next line still gets its header.
    if (speaker != sc.whoSpokeLast) sc.whoSpokeLast = speaker;
}

// ------------------------------------------------------------- connection

void Discon(const QStringList& f) {
    RefereeState& ref = Referee();
    if (Link().Spectating) {
        // A watcher has no opponent: it names the player who left.
        const QString name = ref.Player(WatchedSender()).Name;
        // SILENT suppresses just the box; the disconnection is still reported below.
        if (f.value(2) != QLatin1String("SILENT")) {
            MsgBoxOptions options;
            options.Critical = true;
            Box(name + xlate(QStringLiteral(" has left")), ref.gameover ? kOkBox : kWarning,
                xlate(QStringLiteral("A player has left")), options);
        }
        ReportError(QStringLiteral("Disconnected from ") + name);
        return;
    }
    if (f.value(2) != QLatin1String("SILENT")) {
        MsgBoxOptions options;
        options.Critical = true;
        Box(ref.CurrentGame.OpponentName + xlate(QStringLiteral(" has left")), ref.gameover ? kOkBox : kWarning,
            xlate(QStringLiteral("Your opponent has left")), options);
    }
    // Index 0 stands for no opponent. The name is left alone, and the report on the next line
    // still uses it.
    ref.CurrentGame.OpponentIndex = 0;
    ReportError(QStringLiteral("Disconnected from ") + ref.CurrentGame.OpponentName);
}

// A message is the sender's word to its opponent. A watcher is neither: it
// is told what happened to the players, and a message it cannot read for
// them shows as the one the opponent received.
void Message(const QStringList& f) {
    if (!Link().Spectating) return Box(f.value(2), kOkBox, QString());
    RefereeState& ref = Referee();
    const int16_t sender = WatchedSender();
    // The text must equal the constant letter for letter. A sender with other wording falls
    // through to the general box, which shows it as a message to the opponent.
    if (f.value(2) == QLatin1String(kClosedTheProgram)) {
        Box(ref.Player(sender).Name + xlate(QStringLiteral(" closed the program.")), kOkBox,
            xlate(QStringLiteral("A player has left")));
        return;
    }
    Box(f.value(2), kOkBox, xlate(QStringLiteral("Message to ")) + ref.Player(Otherplayer(sender)).Name);
}

void Scores(const QStringList& f) {
    RefereeState& ref = Referee();
    // The fields are stored one after the other, so an overflow in the second leaves player 1 with
    // the new score and player 2 with the old one.
    ref.Player(1).Score = LeadingInteger(f.value(2));
    ref.Player(2).Score = LeadingInteger(f.value(3));
    RulesUi().SetRefreshPanel();
}

void TestResult() {
    // The clock counts seconds: a difference of 0.0427 becomes 42.7 and is shown as 42, since the
    // cast cuts off the fraction.
    const double ms = (HighResClock() - Link().TestStartedAt) * 1000;
    Box(xlate(QStringLiteral("Test passed in ")) + QString::number(static_cast<qint64>(ms)) + xlate(QStringLiteral(" milliseconds")),
        kOkBox, xlate(QStringLiteral("Test Result")));
}

using Handler = std::function<void(const QStringList&)>;

// The words in the order they are tested.
const std::vector<std::pair<QStringList, Handler>>& Words() {
    // Built once, at the first command. Two spellings of one command share an entry, and handlers
    // that need no fields are wrapped in lambdas so that they all have the same signature.
    static const std::vector<std::pair<QStringList, Handler>> words = {
        {{"POWERPOINT", "PP"}, PowerPoint},
        {{"NOMINATE"}, Nominate},
        {{"ENABLEROOM"}, [](const QStringList&) { RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), true); }},
        {{"DISCON"}, Discon},
        {{"OK"}, [](const QStringList&) { TestResult(); }},
        {{"SHOOT"}, Shoot},
        {{"CHARS"}, [](const QStringList& f) { LinkWin().SetCharsCaption(f.value(2)); }},
        {{"CUEBALL"}, CueBall},
        {{"HIDETRAJS"}, [](const QStringList&) { HideTrajectories(); }},
        {{"SPIN"}, Spin},
        {{"PUSHOUT"}, [](const QStringList&) { Pushout(); }},
        {{"SHOOTAGAIN"}, [](const QStringList&) { ShootAgain(); }},
        {{"SETUPDRAW"},
         [](const QStringList&) {
             // The draw is set up before the panel is asked to refresh, so the panel shows the new
             // state.
             SetupDraw();
             RulesUi().SetRefreshPanel();
         }},
        {{"YOUHITOFF"}, [](const QStringList&) { YouHitOff(); }},
        {{"IHITOFF"}, [](const QStringList&) { IHitOff(); }},
        {{"POSITIONBALL", "PB"}, PositionBall},
        {{"NEWGAMEREQUEST"},
         [](const QStringList& f) { WriteLog(QStringLiteral("NEWGAMEREQUEST ") + f.value(2) + QStringLiteral(" (dropped)")); }},
        {{"REPLAYMISS"}, [](const QStringList&) { ReplayMiss(); }},
        {{"PASSBREAK"}, [](const QStringList&) { PassBreak(); }},
        {{"ACCEPTBREAK"}, [](const QStringList&) { AcceptBreak(); }},
        {{"REJECTBREAK"}, [](const QStringList&) { RejectBreak(); }},
        {{"PLAYNEXT"}, [](const QStringList&) { PlayNext(); }},
        {{"CONCEDEFRAME"}, ConcedeFrame},
        {{"YOULOSE"}, [](const QStringList&) { YouLose(); }},
        {{"MORETIME"}, [](const QStringList&) { MoreTime(); }},
        {{"SAY", "INFO"}, Say},
        {{"SCORES"}, Scores},
        {{"MESSAGE"}, Message},
    };
    return words;
}

}  // namespace

void InterpretGameCommand(const QStringList& fields) {
    const QString word = fields.value(1);
    // What the opponent did must be seen even while the drawing rests.
    LinkWin().SetEnergySave(false);
    for (const auto& [names, handler] : Words()) {
        // The comparison covers the whole word and its case, so "shoot" or "SHOOTX" does not match
        // SHOOT and ends up in the report at the bottom.
        if (!names.contains(word)) continue;
        try {
            handler(fields);
        } catch (...) {
            // Whatever was thrown is turned into one error type here, so a bad command ends in a
            // report and does not break off the link code that delivered it.
            const ProgramError e = AsProgramError(std::current_exception());
            ReportError(QStringLiteral("SERIOUS AND INTERESTING ERROR:") + e.Description() + QStringLiteral(" processing ") +
                        word);
        }
        // Also reached after a fault, so a known word that failed is not reported a second time as
        // unrecognized.
        return;
    }
    ReportError(QStringLiteral("UNRECOGNIZED GAME COMMAND:") + word);
}
