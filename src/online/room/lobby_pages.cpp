/*
 * Sorts each address that a lobby pane is about to load by the markers in it: true from a handler
 * cancels the load, false lets the pane go on. Numbers and flags in links go through ReadNumber
 * and ReadFlag, so one that cannot be used is logged and the link dropped. The handlers share
 * Room().lobby, which may be null, and Referee(), where a challenge or a gallery game is recorded
 * for LobbyCall() to carry on. RefuseGalleryGame has to come before BeginGalleryGame, because the
 * second overwrites the GameID that the first tests.
 */
#include "online/room/lobby_pages.h"

#include <QStringList>
#include <cmath>

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/spectating.h"
#include "online/room/lobby_calls.h"
#include "online/room/lobby_controls.h"
#include "online/room/page_text.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "online/room/room_window.h"
#include "physics/guides.h"
#include "platform/system/program_error.h"
#include "platform/system/web_opener.h"
#include "platform/web/web_document.h"
#include "rules/referee_state.h"

namespace {

const QString kLobbyNoticeBoard = QStringLiteral("NoticeBoard");
constexpr int kLobbyScrollToEnd = 1000000;
// The message-box kind of a notice shown in the help line only.
constexpr long kNotice = 627;
// The profile pane closes: the grid's height is the inner height less this.
constexpr int kBelowGrid = 200;
constexpr int kSmallestGrid = 100;
// The gallery game's id starts this far after the start of "#GAME".
constexpr int kGameIdOffset = 7;

// The number a text begins with (0 when none), to the nearest whole number,
// a half to the even one, within [lo, hi]; false when it does not fit.
bool ReadNumber(const QString& text, double lo, double hi, double& out) {
    // Lenient throws ProgramError for a number outside the range. Caught here, a bad link ends in
    // a plain false instead of an exception leaving the pane's handler, and out keeps its old
    // value.
    try {
        out = Lenient(text, lo, hi);
        return true;
    } catch (const ProgramError&) {
        return false;
    }
}

// "True" or "False" (any case), or a number (non-zero true).
bool ReadFlag(const QString& text, bool& out) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        out = true;
    } else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        out = false;
    } else {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) return false;
        out = v != 0;
    }
    return true;
}

// Replaces one post on the board with its translation. For "TL?p12!de" rest is "p12!de": the
// element with the id "p12" is looked up and its HTML translated from "de" into the MessageLang
// setting. A missing board or post ends it quietly.
void TranslatePost(const QString& URL) {
    const QString rest = URL.mid(URL.indexOf(QStringLiteral("?")) + 1);
    const qsizetype bang = rest.indexOf(QLatin1Char('!'));
    if (bang < 0) return;  // not a translation link: ignored
    const auto doc = LobbyWin().PaneDocument(kLobbyNoticeBoard);
    platform::HtmlNode* post = doc ? doc->getElementById(rest.left(bang)) : nullptr;
    if (!post) return;
    QString html = post->innerHTML();
    bool ok = false;
    const QString translated = Translation(html, rest.mid(bang + 1),
                                           Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("en")), &ok);
    // Without a translator, or when it fails, the post stays as it was.
    if (ok) post->setInnerHTML(translated);
}

// Challenges the player shown in the profile pane. The link is read completely and the target
// checked before IssuedChallenge is touched, so a refused or unreadable link leaves an earlier
// challenge as it was.
void Challenge(const QString& URL) {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    if (!lobby->CanChallenge) {
        Window().MyMsgBox(xlate(QStringLiteral("You can only issue one challenge at a time !")), 0,
                          xlate(QStringLiteral("Not so fast")));
        return;
    }
    double level = 0, wouldWin = 0;
    bool forPoints = false;
    // The limits are applied here because the casts to int16_t further down check nothing
    // themselves.
    if (!ReadNumber(GetQueryValue(URL, QStringLiteral("lvl")), kIntMin, kIntMax, level) ||
        !ReadFlag(GetQueryValue(URL, QStringLiteral("forpoints")), forPoints) ||
        !ReadNumber(GetQueryValue(URL, QStringLiteral("wouldwin")), kIntMin, kIntMax, wouldWin)) {
        WriteLog(QStringLiteral("challenge link not read: ") + URL);
        return;
    }
    int16_t index = 0;
    bool ok = false;
    LobbyCall().CheckChallengeTarget(index, ok);
    // The index is tested even when ok is true, since it subscripts RoomPlayers directly. 0 is a
    // valid place in that list.
    if (!ok || index < 0 || index >= static_cast<int>(lobby->RoomPlayers.size())) return;
    RefereeState& ref = Referee();
    const RoomPlayer& player = lobby->RoomPlayers[static_cast<size_t>(index)];
    ChallengeInfo& c = ref.IssuedChallenge;
    c.OpponentID = player.ID;
    c.OpponentName = player.Name;
    // The setting has the opposite sense: an unticked object-ball path means a challenge without
    // aid.
    c.NoAid = !GuideHost().ObjectBallPathChecked();
    c.Handicap = false;
    c.Level = static_cast<int16_t>(level);
    c.ForPoints = forPoints;
    // The link carries only the level, the points flag and the possible win; venue and game type
    // are those of the game now set up.
    c.Venue = ref.CurrentGame.Venue;
    c.GameType = ref.CurrentGame.GameType;
    c.WouldWin = static_cast<int16_t>(wouldWin);
    // CompleteChallenge takes no arguments, so IssuedChallenge must be filled in before this call.
    LobbyCall().CompleteChallenge();
}

}  // namespace

bool NoticeBoard_BeforeNavigate2(const QString& URL) {
    // The markers are tested before the board's own address, so a link holding one is consumed
    // here whatever else it contains. An address ending in "SHRED?15" queues "SHRED^15]".
    if (URL.contains(QStringLiteral("SHRED?"))) {
        // The post's id comes from a page: escaped, it stays one field.
        QRoomData(QStringLiteral("SHRED^") + EscapeProtocolText(URL.mid(URL.indexOf(QLatin1Char('?')) + 1)) +
                  QLatin1Char(']'));
        return true;
    }
    if (URL.contains(QStringLiteral("TL?"))) {
        TranslatePost(URL);
        return true;
    }
    if (URL.contains(QStringLiteral("#GAME"))) {
        OpenGalleryGame(URL);
        return true;
    }
    const LobbyState* lobby = Room().lobby.get();
    // Without a lobby there is no board address to compare with, and only the two blank addresses
    // still load in the pane.
    if ((lobby && URL == lobby->NoticeBoardURL) || URL == QLatin1String("about:blank") ||
        URL == QLatin1String("http:///")) {
        return false;
    }
    platform::OpenWebAddress(URL);
    return true;
}

void NoticeBoard_DocumentComplete(const QString& URL) {
    LobbyState* lobby = Room().lobby.get();
    // Any other page that finishes loading, such as "about:blank", must not use up the pending
    // HTML.
    if (!lobby || URL != lobby->NoticeBoardURL) return;
    lobby->BoardDocument = LobbyWin().PaneDocument(kLobbyNoticeBoard);
    // This copy shares ownership, so the document outlives the wait below even if the lobby is
    // destroyed during it.
    const auto doc = lobby->BoardDocument;
    if (!doc) return;
    const double start = HighResClock();
    while (!doc->Body() && HighResClock() - start < kBoardBodyWait) WaitStep();
    // Events ran: the lobby may have gone meanwhile.
    lobby = Room().lobby.get();
    if (!lobby || !doc->Body()) return;  // the pending board waits for the next load
    platform::HtmlNode& body = *doc->Body();
    body.setInnerHTML(body.innerHTML() + lobby->PendingBoardHtml);
    // Cleared before DoEvents, since an event run there could complete another load and append the
    // same HTML twice.
    lobby->PendingBoardHtml.clear();
    body.setScrollTop(kLobbyScrollToEnd);
    Window().DoEvents();
}

bool LiveScores_BeforeNavigate2(const QString& URL) {
    if (!URL.contains(QStringLiteral("spectate"))) return false;
    const QStringList f = URL.split(QLatin1Char('!'));
    double p1 = 0, p2 = 0, gid = 0;
    // The size test comes first because f[1] to f[3] are read without a check. In
    // "spectate!70!140!55" f[0] is the text before the first "!", and the three numbers follow it.
    if (f.size() < 4 || !ReadNumber(f[1], kLongMin, kLongMax, p1) || !ReadNumber(f[2], kLongMin, kLongMax, p2) ||
        !ReadNumber(f[3], kLongMin, kLongMax, gid)) {
        WriteLog(QStringLiteral("spectate link not read: ") + URL);
        // True even on failure: the pane stays on its page instead of following an address meant
        // for the program.
        return true;
    }
    // Both player ids are handed on still multiplied by 7, as the link has them.
    spectate(static_cast<int32_t>(p1), static_cast<int32_t>(p2), static_cast<int32_t>(gid));
    RoomWin().MinimiseLobby();
    Window().MyMsgBox(xlate(QStringLiteral("Connecting to game.. this may take a few seconds")), kNotice, QString());
    return true;
}

bool PlayerProfile_BeforeNavigate2(const QString& URL) {
    const QString lower = URL.toLower();
    // Tested first, so a closing page loads even if its address holds another marker. The pane is
    // hidden later, in PlayerProfile_NavigateComplete2.
    if (lower.contains(QStringLiteral("close.htm"))) return false;
    if (URL.contains(QStringLiteral("#GAME"))) {
        OpenGalleryGame(URL);
        return true;
    }
    if (lower.contains(QStringLiteral("challenge"))) {
        Challenge(URL);
        return true;
    }
    return false;
}

void PlayerProfile_NavigateComplete2(const QString& URL) {
    if (!URL.toLower().contains(QStringLiteral("close.htm"))) return;
    // An inner height of 700 gives a grid of 500; 250 would give 50 and is raised to 100. The
    // upper limit on the next line is applied before the narrowing to int16_t.
    const int height = std::max(LobbyWin().InnerHeight() - kBelowGrid, kSmallestGrid);
    LobbyWin().SetGridHeight(static_cast<int16_t>(std::min(height, static_cast<int>(kIntMax))));
    LobbyWin().SetVisible(QStringLiteral("PlayerProfile"), false);
}

bool RefuseGalleryGame() {
    const RefereeState& ref = Referee();
    if (ref.GameID == 0 && ref.CurrentGame.OpponentIndex == 0) return false;
    Window().MyMsgBox(xlate(QStringLiteral(
                          "You can't load a game from the gallery whilst you have a 'for points' game in "
                          "progress, or whilst connected to an opponent on-line, Start a new game against the "
                          "Guest or a Fun game against the computer first.")),
                      0, xlate(QStringLiteral("Game in progress")));
    return true;
}

bool BeginGalleryGame(const QString& URL, const QString& notice) {
    double id = 0;
    // The offset covers the five characters of "#GAME" and two more: in "page#GAMEid123" the
    // marker is at 4, so reading starts at 11, with "123". The address must hold the marker.
    if (!ReadNumber(URL.mid(URL.indexOf(QStringLiteral("#GAME")) + kGameIdOffset), kLongMin, kLongMax, id)) {
        WriteLog(QStringLiteral("gallery link not read: ") + URL);
        return false;
    }
    RefereeState& ref = Referee();
    ref.GameID = static_cast<int32_t>(id);
    LobbyCalls& calls = LobbyCall();
    calls.EndActionReplay();
    calls.SetPausedGame(true);
    // Translated here, so callers pass the untranslated text.
    if (!notice.isEmpty()) Window().MyMsgBox(xlate(notice), kNotice, QString());
    calls.StartGameFetch();
    ref.GalleryGame = true;
    return true;
}

void OpenGalleryGame(const QString& URL) {
    // The order of the || matters: a refused link never reaches BeginGalleryGame, and the lobby is
    // minimised only once a fetch has been started.
    if (RefuseGalleryGame() || !BeginGalleryGame(URL)) return;
    LobbyCall().SetEnergySave(false);
    RoomWin().MinimiseLobby();
}
