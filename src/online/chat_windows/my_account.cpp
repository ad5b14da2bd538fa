/*
 * Shows the web server's account page in a window of its own and carries the page's results back
 * into the program. The constructor connects the browser's signals and then calls Form_Load, which
 * sends the sign-in. The server answers through the addresses it leads to: wb_NavigateComplete2
 * reads "^"-separated fields from an address that has loaded and updates the settings, the room
 * window, the rules window and the link state. wb_BeforeNavigate2 looks at addresses earlier,
 * before they load, and takes out the links that start a gallery game.
 */
#include "online/chat_windows/my_account.h"

#include <QResizeEvent>
#include <QUrl>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "online/link/identity.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/lobby_pages.h"
#include "online/room/room_connection.h"
#include "online/room/room_steps.h"
#include "online/room/room_window.h"
#include "platform/system/ansi.h"
#include "platform/web/web_browser.h"
#include "rules/players.h"
#include "rules/rules_window.h"

namespace {

// Half the width would be 505; with 510 the window stands 5 units left of the centre.
constexpr int kAccountWidth = 1010;
constexpr int kHalfWidth = 510;
constexpr double kHeightShare = 0.90;
constexpr double kTopShare = 0.05;
constexpr float kAccountFontSize = 8;

// The port an address names, or its scheme's own.
int PortOf(const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); }

// The hand flag as the server writes it: "True" or "False" in any case, or
// a number (not 0: on). False when it reads as neither.
bool ReadFlag(const QString& text, bool& flag) {
    // "-1" reads as on and "0" as off. An empty text is neither word nor number, so the result is
    // false and flag keeps its value.
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        flag = t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) flag = v != 0;
    return ok;
}

}  // namespace

// The path is joined on directly, so the server address has to end with a slash.
QString SignInAddress() { return WebServerAddress() + QStringLiteral("support/signin.aspx"); }

QByteArray SignInBody(const QString& guid, const QString& lang, const QString& mac, int32_t id) {
    return platform::ToAnsi(QStringLiteral("?GUID=") + guid + QStringLiteral("&lan=") + lang + QStringLiteral("&mac=") +
                            mac + QStringLiteral("&ID=") + QString::number(id));
}

// Scheme, host and port must all agree, while the path is free. A port left out counts as the
// scheme's own, so an https address with 443 written out matches one without. An address without a
// host, such as "about:blank", fails.
bool FromWebServer(const QString& URL) {
    const QUrl server(WebServerAddress()), landed(URL, QUrl::TolerantMode);
    return landed.isValid() && !landed.host().isEmpty() &&
           landed.scheme().toLower() == server.scheme().toLower() &&
           landed.host().toLower() == server.host().toLower() && PortOf(landed) == PortOf(server);
}

MyAccount::MyAccount(const QRect& mainInner, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MyAccount"));
    setWindowTitle(QStringLiteral("My Account"));
    wb = new platform::WebBrowser(this);
    wb->setObjectName(QStringLiteral("wb"));
    wb->SetPictureHosts({WebServerHost()});
    // Connected before Form_Load, which starts the first navigation. Cancel is only ever set to
    // true here, never cleared.
    connect(wb, &platform::WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                if (wb_BeforeNavigate2(URL)) Cancel = true;
            });
    connect(wb, &platform::WebBrowser::NavigateComplete2, this, [this](const QString& URL) { wb_NavigateComplete2(URL); });
    Form_Load(mainInner);
}

void MyAccount::Form_Load(const QRect& mainInner) {
    // 1: the language's font (the window holds only the browser).
    ApplyFont(this, Shared().MyFontName, kAccountFontSize);
    // 2: the sign-in.
    wb->Navigate(SignInAddress(),
                 SignInBody(Link().myGUID, Hive().GetValue(QStringLiteral("lang"), QString()), GetMacAddress(), Link().UserID),
                 kSignInHeaders);
    // 3: the place, from the main window's inner area.
    const int h = mainInner.height();
    // An inner area at 0, 0 of 1600 by 1000 gives x = 800 - 510 = 290, y = 50 and a height of 900.
    setGeometry(mainInner.x() + mainInner.width() / 2 - kHalfWidth, mainInner.y() + static_cast<int>(h * kTopShare), kAccountWidth,
                static_cast<int>(h * kHeightShare));
    // A window not yet shown gets its resize event only when it appears, so the browser is fitted
    // here too.
    wb->setGeometry(rect());
}

void MyAccount::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    wb->setGeometry(rect());
}

void MyAccount::wb_NavigateComplete2(const QString& URL) {
    // Fields in addresses from elsewhere are ignored, so another site's page cannot change the
    // name, the hand or the id this way.
    if (!FromWebServer(URL)) return;
    bool waitingRoom = false;
    // In "...^PN=Ann^HND=1^ID=12" the part before the first "^" matches no prefix and is passed
    // over. The fields may come in any order, and a repeated one overwrites the earlier.
    for (const QString& part : URL.split(QLatin1Char('^'))) {
        if (part.startsWith(QLatin1String("PN="))) {
            const QString name = part.mid(3);
            RoomWin().SetIam(name);
            Hive().SetValue(QStringLiteral("Name"), name);
            SetPlayerName(name);
            RulesUi().SetRefreshPanel();
            Hive().SetValue(QStringLiteral("SetName"), QStringLiteral("Done"));
        } else if (part.startsWith(QLatin1String("HND="))) {
            const QString hand = part.mid(4);
            bool flag = false;
            if (!ReadFlag(hand, flag)) {
                WriteLog(QStringLiteral("account page: hand not read: ") + part);
                continue;
            }
            // The setting keeps the server's own text, the room window gets the flag read from it.
            Hive().SetValue(QStringLiteral("hand"), hand);
            RoomWin().SetHandFlag(flag);
        } else if (part.startsWith(QLatin1String("ID="))) {
            double id = 0;
            try {
                // A refused number leaves the old id in place, and the remaining fields are still
                // read.
                id = Strict(part.mid(3), kLongMin, kLongMax);
            } catch (...) {
                WriteLog(QStringLiteral("account page: id not read: ") + part);
                continue;
            }
            // The next sign-in sends this value. An id of 12 is stored as " 12", one of -3 as
            // "-3".
            Link().UserID = static_cast<int32_t>(id);
            // Written as the plain number-to-text conversion does: a leading blank.
            Hive().SetValue(QStringLiteral("ID"), (id < 0 ? QString() : QStringLiteral(" ")) + QString::number(Link().UserID));
        } else if (part.startsWith(QLatin1String("WR="))) {
            MnuWaitingRoom_Click();
            // Closing waits until the loop ends, so fields after "WR=" are still applied.
            waitingRoom = true;
        }
    }
    RulesUi().SetRefreshPanel();
    if (waitingRoom) close();
}

bool MyAccount::wb_BeforeNavigate2(const QString& URL) {
    if (!URL.contains(QStringLiteral("#GAME"))) return false;
    // False lets the browser follow the link itself. BeginGalleryGame is not called when
    // RefuseGalleryGame returns true.
    if (RefuseGalleryGame() || !BeginGalleryGame(URL, kGalleryNotice)) return false;
    showMinimized();
    return true;
}
