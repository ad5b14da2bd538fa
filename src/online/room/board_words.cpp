/*
 * Carries out the room server's words for rights, the block list and the two lobby pages.
 * ReadBoardWord picks the handler, which splits its work into steps and reads its arguments from
 * field 2 on. The noticeboard handlers share two things in the lobby state: BoardDocument, the
 * page that messages are written to, and PendingBoardHtml, which collects text while that page is
 * not ready. A NOTICEBOARD has to set BoardDocument before a BOARDMESSAGE can go straight to the
 * page.
 */
#include "online/room/board_words.h"

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "online/room/lobby_controls.h"
#include "online/room/lobby_life.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "online/room/room_window.h"
#include "platform/web/web_document.h"

namespace {

using platform::Need;
using platform::WebDocument;

const QString kNoticeBoard = QStringLiteral("NoticeBoard");
const QString kLiveScores = QStringLiteral("LiveScores");
// The scroll position past any page's end.
constexpr int kScrollToEnd = 1000000;

// Need makes a missing lobby a failure of the step that asked, so handlers do not test for it
// themselves.
LobbyState& Lobby() { return Need(Room().lobby.get()); }

std::shared_ptr<WebDocument> Pane(const QString& name) { return LobbyWin().PaneDocument(name); }

// Most rights show the buttons that use them. GAG works the other way round: granting it disables
// posting. A right not named here changes nothing.
void Grant(Steps& s) {
    s.Step([&] {
        const QString right = s.F(2);
        LobbyControls& w = LobbyWin();
        if (right == QLatin1String("BAN")) {
            w.SetVisible(QStringLiteral("BtnBan"), true);
        } else if (right == QLatin1String("UNBAN")) {
            w.SetVisible(QStringLiteral("BtnUnBan"), true);
        } else if (right == QLatin1String("KICK")) {
            w.SetVisible(QStringLiteral("BtnKick"), true);
        } else if (right == QLatin1String("GAG")) {
            w.SetEnabled(QStringLiteral("BtnPost"), false);
        } else if (right == QLatin1String("SUPER")) {
            w.SetVisible(QStringLiteral("BtnGrant"), true);
            w.SetVisible(QStringLiteral("BtnRevoke"), true);
            w.SetVisible(QStringLiteral("RightCombo"), true);
        } else if (right == QLatin1String("LURK")) {
            // Chosen as the user would choose it: the status goes to the room.
            if (LobbyModel* model = LoadedLobbyModel()) {
                model->SetStatusList(model->StatusList() << QStringLiteral("Lurk"));
                // The index is taken from the list after the addition: with four entries before,
                // Lurk becomes the fifth and index 4 is chosen. Setting it earlier would select
                // the old last entry.
                model->SetStatusIndex(static_cast<int>(model->StatusList().size()) - 1);
            }
            StatusCombo_Click();
        } else if (right == QLatin1String("SHOUT")) {
            w.SetVisible(QStringLiteral("BtnShout"), true);
        } else if (right == QLatin1String("PAY")) {
            w.SetVisible(QStringLiteral("BtnPay"), true);
        }
    });
}

void Revoke(Steps& s) {
    s.Step([&] {
        const QString right = s.F(2);
        LobbyControls& w = LobbyWin();
        if (right == QLatin1String("BAN")) {
            w.SetVisible(QStringLiteral("BtnBan"), false);
        } else if (right == QLatin1String("UNBAN")) {
            w.SetVisible(QStringLiteral("BtnUnBan"), false);
        } else if (right == QLatin1String("KICK")) {
            w.SetVisible(QStringLiteral("BtnKick"), false);
        } else if (right == QLatin1String("SUPER")) {
            w.SetVisible(QStringLiteral("BtnGrant"), false);
            w.SetVisible(QStringLiteral("BtnRevoke"), false);
            w.SetVisible(QStringLiteral("RightCombo"), false);
        }
    });
}

void Block(Steps& s) {
    // Kept outside the steps because the later ones write into the row that the first one added.
    int row = 0;
    s.Step([&] { row = Lobby().Blockgrid.AddRow(); });
    s.Step([&] { Lobby().Blockgrid.SetText(row, 0, s.F(2).trimmed()); });
    s.Step([&] { Lobby().Blockgrid.SetText(row, 1, s.F(3).trimmed()); });
}

void Ban(Steps& s) {
    int row = 0;
    s.Step([&] { row = Lobby().Blockgrid.AddRow(); });
    // Column c takes field c + 2, so columns 0 to 4 hold fields 2 to 6. Capturing c by reference
    // relies on Step running its body at once.
    for (int c = 0; c <= 4; ++c) s.Step([&] { Lobby().Blockgrid.SetText(row, c, s.F(c + 2).trimmed()); });
    // Bans and blocks share one grid, and this colour is what marks a ban row.
    s.Step([&] { Lobby().Blockgrid.SetRowBackColour(row, kBanRowColour); });
}

void LiveScores(Steps& s) {
    // Scores that come before the pane has a body are dropped, not kept for later as board
    // messages are.
    if (!s.Test([] {
            const auto d = Pane(kLiveScores);
            return d && d->Body();
        })) {
        return;
    }
    s.Step([&] { Need(Pane(kLiveScores).get()).body().setInnerHTML(s.F(2)); });
}

void ScoreUpdate(Steps& s) {
    if (!s.Test([] { return Pane(kLiveScores) != nullptr; })) return;
    platform::HtmlNode* element = nullptr;
    s.Step([&] { element = Need(Pane(kLiveScores).get()).getElementById(s.F(2)); });
    // An id that is not on the page ends the word quietly here, whereas Shred lets the same case
    // fail and be logged.
    if (!s.Test([&] { return element != nullptr; })) return;
    s.Step([&] { Need(element).setInnerHTML(s.F(3)); });
}

void Shred(Steps& s) {
    if (!s.Test([] {
            const auto d = Pane(kNoticeBoard);
            return d && d->Body();
        })) {
        return;
    }
    // An id that is not on the page fails here, logged; nothing changes.
    s.Step([&] { Need(Need(Pane(kNoticeBoard).get()).getElementById(s.F(2))).setOuterHTML(QString()); });
}

// Lets events run until done() or seconds of the program's clock have passed.
template <class Done>
void WaitFor(Done done, double seconds) {
    const double start = HighResClock();
    while (!done() && HighResClock() - start < seconds) WaitStep();
}

void NoticeBoard(Steps& s) {
    // Replaced before the navigation starts, so a message that finds the page not ready is added
    // to this board's text and not to the previous one's.
    s.Step([&] { Lobby().PendingBoardHtml = s.F(2); });
    s.Step([&] {
        LobbyWin().StopPane(kNoticeBoard);
        Lobby().model.NavigatePane(kNoticeBoard, Lobby().NoticeBoardURL);
    });
    // Events run during these waits, so other work can happen in between, and the pane is asked
    // for its document again at each check. In the worst case the step lasts about 10 + 10 + 5 =
    // 25 seconds.
    s.Step([] {
        WaitFor([] { return Pane(kNoticeBoard) != nullptr; }, kBoardPageWait);
        WaitFor([] {
            const auto d = Pane(kNoticeBoard);
            return d && d->Body();
        }, kBoardPageWait);
        const auto d = Pane(kNoticeBoard);
        // This return leaves only the current step; the one below still runs.
        if (!d || !d->Body()) return;
        const double bodySeen = HighResClock();
        // A page that stays empty is not an error: when the time is up, the next step writes the
        // board anyway.
        WaitFor([&] {
            const auto now = Pane(kNoticeBoard);
            return now && now->Body() && !now->Body()->innerHTML().isEmpty();
        }, kBoardFillWait - (HighResClock() - bodySeen));
    });
    s.Step([&] {
        LobbyState& lobby = Lobby();
        // The document is taken after the waits, because navigating may have replaced the one seen
        // earlier. Later board messages are written through this pointer.
        lobby.BoardDocument = Pane(kNoticeBoard);
        platform::HtmlNode& body = Need(lobby.BoardDocument.get()).body();
        body.setInnerHTML(s.F(2));
        body.setScrollTop(kScrollToEnd);
    });
}

void BoardMessage(Steps& s) {
    // The page counts as not ready when no board document is kept, when that document has no body,
    // or when the pane's body is still empty. In each case the text joins the pending HTML and the
    // page is left alone.
    if (s.Test([] {
            const LobbyState& lobby = Lobby();
            if (!lobby.BoardDocument || !lobby.BoardDocument->Body()) return true;
            return Need(Pane(kNoticeBoard).get()).body().innerHTML().isEmpty();
        })) {
        s.Step([&] { Lobby().PendingBoardHtml += s.F(2); });
        return;
    }
    s.Step([&] {
        platform::HtmlNode& body = Need(Lobby().BoardDocument.get()).body();
        // The whole body is rewritten with the message at its end: "A" followed by a message "B"
        // becomes "AB".
        body.setInnerHTML(body.innerHTML() + s.F(2));
    });
    // Scrolling comes after the addition so that it reaches the new end. With the suspend box
    // ticked, the reader keeps their place.
    if (s.Test([] { return !LobbyWin().SuspendScroll(); }))
        s.Step([] { Need(Lobby().BoardDocument.get()).body().setScrollTop(kScrollToEnd); });
}

}  // namespace

bool ReadBoardWord(Steps& s, const QString& word) {
    if (word == QLatin1String("GRANT")) {
        Grant(s);
    } else if (word == QLatin1String("REVOKE")) {
        Revoke(s);
    } else if (word == QLatin1String("PROMOTEKICKER")) {
        // Has the same effect as GRANT with KICK.
        s.Step([] { LobbyWin().SetVisible(QStringLiteral("BtnKick"), true); });
    } else if (word == QLatin1String("BLOCK")) {
        Block(s);
    } else if (word == QLatin1String("BAN")) {
        Ban(s);
    } else if (word == QLatin1String("LIVESCORES")) {
        LiveScores(s);
    } else if (word == QLatin1String("SCOREUPDATE")) {
        ScoreUpdate(s);
    } else if (word == QLatin1String("SHRED")) {
        Shred(s);
    } else if (word == QLatin1String("NOTICEBOARD")) {
        NoticeBoard(s);
    } else if (word == QLatin1String("BOARDMESSAGE")) {
        BoardMessage(s);
    } else {
        // No step has run at this point, so the caller can still try the word elsewhere.
        return false;
    }
    return true;
}
