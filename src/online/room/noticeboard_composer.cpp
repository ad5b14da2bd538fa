#include "online/room/noticeboard_composer.h"

#include "foundation/hive.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/chat/compose_document.h"
#include "online/chat/compose_state.h"
#include "online/link/result_socket.h"
#include "online/room/lobby_controls.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/clock.h"
#include "platform/web/web_document.h"
#include "protocol/protocol_text.h"

namespace {

// The board is scrolled this far: past any end.
constexpr int kComposerScrollToEnd = 1000000;
// The Web Ranks button's pressed look lasts this long.
constexpr int kRanksPressMs = 200;

const QString kBoardPane = QStringLiteral("NoticeBoard");
const QString kComposePane = QStringLiteral("MyMessage");

// What is left of the HTML once its paragraph marks, blanks and line
// breaks are taken out (the marks as the browser writes them, case counting).
QString Meaningful(QString html) {
    for (const char* mark : {"&nbsp;", "<P>", "</P>", "\r\n"}) html.remove(QString::fromLatin1(mark));
    return html;
}

}  // namespace

QString PostLanguageSetting() { return Hive().GetValue(QStringLiteral("messagelang"), QStringLiteral("en")); }

void BtnPost_Click() {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    LobbyControls& w = LobbyWin();
    w.Press(QStringLiteral("BtnPost"));
    if (!w.Enabled(QStringLiteral("BtnPost"))) {
        Window().MyMsgBox(xlate(kPostBarred), 0, xlate(QStringLiteral("Messages")));
    } else {
        // No compose page yet: an empty composer.
        const platform::HtmlNode* body = lobby->ComposeDocument ? lobby->ComposeDocument->Body() : nullptr;
        const QString html = body ? body->innerHTML() : QString();
        if (!html.isEmpty()) {
            if (QString(html).remove(QStringLiteral("&nbsp;")).isEmpty()) {
                Window().MyMsgBox(xlate(kPostBlank), 0, xlate(QStringLiteral("Messages")));
            } else if (!Meaningful(html).isEmpty()) {
                // The HTML is a typed field like any other: a "]" or "^" in
                // it must not end the message or the field.
                QRoomData(QStringLiteral("POSTMESSAGE^") + EscapeProtocolText(html) + QLatin1Char('^') +
                          lobby->PostLang + QLatin1Char(']'));
            }
        }
    }
    w.ClearComposer();
    lobby->PostLang = PostLanguageSetting();
}

void BrowserTimer_Timer() {
    LobbyState* lobby = Room().lobby.get();
    if (!lobby) return;
    LobbyControls& w = LobbyWin();
    if (!w.SuspendScroll()) {
        if (auto board = w.PaneDocument(kBoardPane)) lobby->BoardDocument = board;
        if (lobby->BoardDocument && lobby->BoardDocument->Body()) {
            lobby->BoardDocument->body().setScrollTop(kComposerScrollToEnd);
            Window().DoEvents();
        }
    }
    const std::shared_ptr<platform::WebDocument> compose = w.PaneDocument(kComposePane);
    platform::HtmlNode* body = compose ? compose->Body() : nullptr;
    if (!body) return;
    lobby->ComposeDocument = compose;
    if (body->contentEditable() != QLatin1String("true")) body->setContentEditable(QStringLiteral("true"));
    ReplaceTypedSmiley(compose.get());
}

bool ReadSmileyPage(const QString& URL, const platform::WebDocument* document) {
    if (!URL.toLower().contains(QStringLiteral("smileys")) || !document) return false;
    ComposeState& c = Compose();
    c.ClearSmileys();
    for (const platform::HtmlNode* link : document->getElementsByTagName(QStringLiteral("A"))) {
        // The link's first child element; a link without one is no smiley.
        const platform::HtmlNode* picture = nullptr;
        for (const auto& child : link->children()) {
            if (child->IsElement()) {
                picture = child.get();
                break;
            }
        }
        if (!picture) continue;
        const QString alt = picture->getAttribute(QStringLiteral("alt"));
        const qsizetype blank = alt.lastIndexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        c.AddSmiley({alt.mid(blank + 1), picture->getAttribute(QStringLiteral("src")), alt.left(blank)});
    }
    return true;
}

QString LeagueLeadersAddress() { return WebServerAddress() + QStringLiteral("support/leagueleaders.aspx"); }

void BtnBuynow_Click() {
    LobbyWin().Press(QStringLiteral("BtnBuynow"));
    platform::TheClock().SleepMs(kRanksPressMs);
    RoomWin().OpenWebAddress(LeagueLeadersAddress());
}
