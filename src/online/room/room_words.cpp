/*
 * Carries out one message from the room server, already split into fields. ReadRoomWord compares
 * field 1 with a chain of words and runs the matching branch, leaving unmatched words to
 * ReadBoardWord. Most branches are cut into separate steps, so a short or malformed message still
 * does what its good fields allow. Results go to the shared room, link and referee states, to the
 * stored settings and to the lobby, which is asked for at each use because it may not be loaded.
 */
#include "online/room/room_words.h"

#include <QUrl>
#include <cmath>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/relay_handshake.h"
#include "online/room/bean_payments.h"
#include "online/room/board_words.h"
#include "online/room/flag_code.h"
#include "online/room/room_commands.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "online/room/player_list.h"
#include "online/room/room_window.h"
#include "physics/load_design.h"
#include "physics/table_load_links.h"
#include "platform/sound/wave_player.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "platform/system/web_opener.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

// Compared without regard to case by RoomMayWriteSetting. A key added here becomes writable by the
// server through HIVE.
const QStringList kPlayerSettings = {
    "Town",       "Comments", "Preferredgame", "Colourblind", "OBPath",      "ShowAngle",    "Trails",  "Halo",
    "HeadOffset", "PlaySounds", "blockChat",   "hideChat",    "DND",         "PostOnEnter",  "MessageLang",
    "CountryCode", "hint",    "Wins",          "Losses",      "QuitsWinning", "QuitsLosing", "HighestBreak"};

constexpr float kMarkWidth = 0.005f;
constexpr double kRebuildViews = 0.15;
constexpr int kShakes = 10;
constexpr int kShakeMs = 100;

// Gives nullptr while no lobby is loaded. Fetch it anew in each step: the lobby can be unloaded
// while events are pumped, and a kept pointer would then dangle.
LobbyState* Lobby() { return Room().lobby.get(); }

// KICK and MESSAGE: the box, its title "A message for you." when none came.
void MessageBox(Steps& s) {
    // Declared outside the steps so that the box still opens with the message when reading the
    // title fails.
    QString title;
    s.Step([&] {
        title = s.F(3);
        if (title.isEmpty()) title = xlate(QStringLiteral("A message for you."), false);
    });
    // Byte text shows as it came: here the display form is the text itself.
    s.Step([&] { Window().MyMsgBox(s.F(2), 0, title); });
}

// Runs in the foreground: the ten shakes with their 100 ms sleeps take at least a second, and the
// box follows them. Each part is its own step, so a sound that fails to play does not stop the
// shaking or the box.
void Nudge(Steps& s) {
    s.Step([] {
        RoomWin().NudgeLobby();
        Window().DoEvents();
    });
    s.Step([] {
        // SND_ASYNC returns at once, so the sound plays while the window shakes.
        platform::TheWavePlayer().sndPlaySound(
            platform::FindFile(Shared().ProgramFolder + QStringLiteral("\\sounds\\table\\nudge.wav")), platform::SND_ASYNC);
    });
    s.Step([] { RoomWin().LobbyToTop(); });
    s.Step([] {
        // Read once before the loop, so each jump is measured from the starting place and the
        // jumps do not add up.
        const QPoint at = RoomWin().LobbyPosition();
        for (int i = 0; i < kShakes; ++i) {
            const float r1 = Rnd();
            const float r2 = Rnd();
            // Random values from 0 to 1 give an offset from -100 to +100 on each axis: with x at
            // 300 and r1 at 0.25 the window goes to 300 - 100 + 50 = 250.
            RoomWin().MoveLobby(QPoint(static_cast<int>(at.x() - 100 + 200 * r1), static_cast<int>(at.y() - 100 + 200 * r2)));
            // Events are handled before the sleep, which blocks this thread; otherwise the moves
            // could not be painted between the pauses.
            Window().DoEvents();
            platform::TheClock().SleepMs(kShakeMs);
        }
    });
    s.Step([&] {
        Window().MyMsgBox(xlate(QStringLiteral("You were nudged by ")) + s.F(2) + xlate(QStringLiteral(" at ")) +
                              platform::TheClock().Now().toString(QStringLiteral("hh:mm")) + QStringLiteral("\r\n\r\n") + s.F(3),
                          0, xlate(QStringLiteral("Yoo Hoo !")));
    });
}

void Sound(Steps& s) {
    QString name;
    // The name is joined to the program folder, so one holding ".." or ":" is refused. A missing
    // field refuses as well, because Check answers false on a fault.
    if (!s.Check([&] {
            name = s.F(2);
            return !name.contains(QStringLiteral("..")) && !name.contains(QLatin1Char(':'));
        })) {
        return;
    }
    s.Step([&] {
        platform::TheWavePlayer().sndPlaySound(platform::FindFile(Shared().ProgramFolder + name), platform::SND_ASYNC);
    });
}

// The table changes only if its name differs from the current venue, ignoring case, neither player
// has scored, and the name passes IsBareName. These are Checks, so a fault while testing also
// keeps the present table.
void LoadRoomDesign(Steps& s) {
    RefereeState& ref = Referee();
    QString table;
    if (!s.Check([&] {
            table = s.F(2);
            return table.compare(ref.CurrentGame.Venue, Qt::CaseInsensitive) != 0;
        })) {
        return;
    }
    if (!s.Check([&] { return ref.Player(1).Score == 0 && ref.Player(2).Score == 0; })) return;
    if (!s.Check([&] { return platform::IsBareName(table); })) return;
    s.Step([&] {
        // A failed load leaves before Venue is changed, so the same table can be asked for again;
        // with the new name already stored, the first check would turn the repeat away.
        if (!LoadDesign(Shared().ProgramFolder + QStringLiteral("tables/"), table, true)) return;
        ref.CurrentGame.Venue = table;
        ConvertConstructionToTable();
        Setupballs(ref.CurrentGame.GameType);
        LoadDrawing().MakeTableMarks(ref.CurrentGame.GameType, kMarkWidth);
        RulesUi().SetResizedAt(kRebuildViews);
    });
}

// The chat relay hears of this player at once, then keeps hearing.
void ChatKeepAlive(Steps& s) {
    s.Step([] { RoomWin().StartChatKeepAlive(); });
}

// Each field is stored in its own step, so a message that breaks off after the name still saves
// the id and the name. UserID has to be set first, because the last step compares the relay
// sign-on with it.
void YourId(Steps& s) {
    LinkState& link = Link();
    s.Step([&] {
        link.UserID = static_cast<int32_t>(Lenient(s.F(2), kLongMin, kLongMax));
        Hive().SetValue(QStringLiteral("ID"), s.F(2));
    });
    s.Step([&] {
        RoomWin().SetIam(s.F(3));
        Hive().SetValue(QStringLiteral("Name"), s.F(3));
    });
    s.Step([&] { Hive().SetValue(QStringLiteral("MessageLang"), s.F(4)); });
    s.Step([&] { Hive().SetValue(QStringLiteral("CountryCode"), FlagCode(s.F(6))); });
    s.Step([&] {
        if (LobbyState* lobby = Lobby()) lobby->LanguageList = s.F(5);
    });
    // Must follow the step that stores the list, since the flags are built from the lobby's copy.
    // Without a lobby the list passed is empty.
    s.Step([] { RoomWin().BuildLanguageFlags(Lobby() ? Lobby()->LanguageList : QString()); });
    ChatKeepAlive(s);
    // Entering the room joins the relay before the room has said who the
    // player is; the relay pairs players by the id of their sign-on, so a
    // sign-on under another id is made again under this one.
    s.Step([&] {
        // For example, a sign-on made under id 0 is repeated once UserID has become 57. With
        // MyIndex at 0 nothing is repeated.
        if (link.MyIndex != 0 && link.SignedOnAs != link.UserID) udpconnect();
    });
}

void Dress(Steps& s) {
    ChatKeepAlive(s);
    s.Step([&] {
        // Both numbers are read before the lobby is touched, so one bad number leaves both colours
        // as they were. They are also read without a lobby, which gets a bad field logged in
        // either case.
        const int32_t back = static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax));
        const int32_t grid = static_cast<int32_t>(Strict(s.F(3), kLongMin, kLongMax));
        if (LobbyState* lobby = Lobby()) lobby->model.SetColours(back, grid);
    });
    s.Step([&] {
        const QString caption = s.F(4);
        if (LobbyState* lobby = Lobby()) lobby->model.SetCaption(caption);
    });
    s.Step([&] {
        const QString name = s.F(5);
        const float size = static_cast<float>(Lenient(s.F(6), kIntMin, kIntMax));
        if (LobbyState* lobby = Lobby()) lobby->model.SetFont(name, size);
    });
    // Comes after the colours, caption and font so that the repaint can use them.
    s.Step([] {
        SendStatus();
        RoomWin().PaintLobby();
    });
}

void SurfTo(Steps& s) {
    // Kept outside the check so that the step below opens the address parsed there.
    QUrl url;
    if (!s.Check([&] {
            url = QUrl(s.F(2), QUrl::StrictMode);
            return platform::IsWebAddress(s.F(2));
        })) {
        return;
    }
    s.Step([&] {
        RoomWin().OpenWebAddress(url.toString());
        // Not reached when opening the address raises an error, so the main window then stays up.
        RoomWin().MinimiseMainWindow();
    });
}

void YourIp(Steps& s) {
    s.Step([&] {
        Room().OwnIP = s.F(2);
        // The address is added to the caption already showing: a second YOURIP adds it again,
        // while a later DRESS sets a whole new caption.
        if (LobbyState* lobby = Lobby())
            lobby->model.SetCaption(lobby->model.Caption() + QStringLiteral(" Your IP address is:") + s.F(2) +
                                    QLatin1Char(':') + QString::number(Link().MyIndex));
    });
}

}  // namespace

bool RoomMayWriteSetting(const QString& key) { return kPlayerSettings.contains(key, Qt::CaseInsensitive); }

void ReadRoomWord(const QStringList& p) {
    // Steps keeps a reference to p, not a copy, so it must not outlive this call.
    Steps s(p);
    // A message without field 1 gives an empty word, which matches no branch and ends up at
    // ReadBoardWord.
    const QString word = p.value(1);
    if (word == QLatin1String("CHALLENGEFROM") || word == QLatin1String("CHALLENGEACCEPTED") ||
        word == QLatin1String("CHALLENGEDECLINED") || word == QLatin1String("WITHDRAWCHALLENGE")) {
        RoomChallengeWords().Read(p);
    } else if (word == QLatin1String("CLOSEWR")) {
        s.Step([] { RoomWin().MinimiseLobby(); });
    } else if (word == QLatin1String("KICK")) {
        MessageBox(s);
        // SetConnectedForGame may itself set the waiting-room menu, so the menu is enabled after
        // it. The three calls share one step: a fault in an earlier one skips the later ones,
        // including the closing of the socket.
        s.Step([] {
            SetConnectedForGame(false);
            RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), true);
            CloseRoomSocket();
        });
    } else if (word == QLatin1String("NUDGE")) {
        Nudge(s);
    } else if (word == QLatin1String("SOUND")) {
        Sound(s);
    } else if (word == QLatin1String("LOADDESIGN")) {
        LoadRoomDesign(s);
    } else if (word == QLatin1String("HIDEGRID") || word == QLatin1String("SHOWGRID")) {
        s.Step([&] {
            // The comparison is the value passed on: true for SHOWGRID, false for HIDEGRID.
            if (LobbyState* lobby = Lobby()) lobby->grid.SetRedraw(word == QLatin1String("SHOWGRID"));
        });
    } else if (word == QLatin1String("YOURID")) {
        YourId(s);
    } else if (word == QLatin1String("BALANCE")) {
        s.Step([&] { Room().Balance = static_cast<int32_t>(Lenient(s.F(2), kLongMin, kLongMax)); });
        // A step of its own, so PayBeans runs even when the balance could not be read; Balance
        // then keeps its old value.
        s.Step([] { PayBeans(); });
    } else if (word == QLatin1String("REFRESH")) {
        // Nothing.
    } else if (word == QLatin1String("GAMEID")) {
        s.Step([&] { Referee().CurrentGame.RoomGameID = static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax)); });
    } else if (word == QLatin1String("MESSAGE")) {
        MessageBox(s);
    } else if (word == QLatin1String("RECENTPLAYER")) {
        s.Step([&] {
            // All three fields are needed: a missing one raises an error before the lobby is
            // reached, and no partial entry is added.
            const QString entry = s.F(2) + QStringLiteral(" - ") + s.F(3) + QStringLiteral(" - ") + s.F(4);
            if (LobbyState* lobby = Lobby()) lobby->model.AddRecentPlayer(entry);
        });
    } else if (word == QLatin1String("DRESS")) {
        Dress(s);
    } else if (word == QLatin1String("OPENMYAC")) {
        s.Step([] { RoomWin().OpenMyAccount(); });
    } else if (word == QLatin1String("SURFTO")) {
        SurfTo(s);
    } else if (word == QLatin1String("YOURSETTINGS")) {
        // The order is that of the message: key i takes field i + 2, so "Wins" reads field 2 and
        // "Name" field 7. The loop's 6 must match this list. These keys are fixed here and do not
        // pass through RoomMayWriteSetting.
        const char* keys[] = {"Wins", "Losses", "QuitsWinning", "QuitsLosing", "HighestBreak", "Name"};
        for (int i = 0; i < 6; ++i) s.Step([&] { Hive().SetValue(QString::fromLatin1(keys[i]), s.F(i + 2)); });
    } else if (word == QLatin1String("HIVE")) {
        // Declared outside the check so that the refusal can be logged with the key; it is empty
        // when field 2 is missing.
        QString key;
        if (!s.Check([&] {
                key = s.F(2);
                return RoomMayWriteSetting(key);
            })) {
            WriteLog(QStringLiteral("HIVE refused: ") + key);
            return;
        }
        s.Step([&] { Hive().SetValue(key, s.F(3)); });
    } else if (word == QLatin1String("YOURINFO")) {
        // Fields 2 and 4 are only tested: their values are dropped, and a bad one leaves a log
        // line. The rating between them is stored whatever the other two hold.
        s.Step([&] { Strict(s.F(2), kLongMin, kLongMax); });
        s.Step([&] { Room().OwnRating = static_cast<int16_t>(Strict(s.F(3), kIntMin, kIntMax)); });
        s.Step([&] { Strict(s.F(4), kLongMin, kLongMax); });
    } else if (word == QLatin1String("YOURIP")) {
        YourIp(s);
    } else if (word == QLatin1String("PLAYER")) {
        ReadPlayer(s);
    } else if (word == QLatin1String("PLAYERLEFT")) {
        ReadPlayerLeft(s);
    } else if (word == QLatin1String("STATUS")) {
        ReadStatus(s);
    } else {
        ReadBoardWord(s, word);
    }
}

// The built-in reader of room_commands.h is this one.
void RoomCommandReader::ProcessRoomCommand(const QStringList& p) { ReadRoomWord(p); }
