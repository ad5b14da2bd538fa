#pragma once
// The account window `MyAccount` ("My Account"): the player's account on the
// program's web server, shown in the browser `wb`. Loading it signs the
// installation in (a POST of its identity to support/signin.aspx); the
// server's pages then talk back through the addresses they land on:
//
//   part of the address (split at "^")  what it does
//   "PN=" name     the player's name: Iam, setting "Name", player 1's name,
//                  setting "SetName" "Done" (an empty name too)
//   "HND=" flag    setting "hand" and the hand flag ("True"/"False" or a number)
//   "ID=" number   UserID; setting "ID" the number with a leading blank
//   "WR=" ...      the waiting room opened at once, this window closed
//                  once every part is read
//
// Parts are read only from addresses of the web server itself (the scheme,
// host and port of the setting "WebServer"): any other page the browser
// reaches could otherwise rename the player or change the id. A part that
// does not read ("ID=x", "HND=maybe") is skipped and logged. A "#GAME" link
// loads that stored game for playback, unless a ranked game or an on-line
// opponent is under way ("Game in progress"; the page then loads).
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QWidget>

namespace platform {
class WebBrowser;
}

// The sign-in page on the web server, and the body posted to it:
// "?GUID=" guid "&lan=" lang "&mac=" mac "&ID=" id in Windows-1252.
QString SignInAddress();
QByteArray SignInBody(const QString& guid, const QString& lang, const QString& mac, int32_t id);
inline const QString kSignInHeaders = QStringLiteral("Content-Type: application/x-www-form-urlencoded\r\n");

// An address of the web server itself (scheme, host and port as the setting
// "WebServer" names them).
bool FromWebServer(const QString& URL);

// The notice on the help line when a gallery game loads from the account page.
inline const QString kGalleryNotice = QStringLiteral("Press P to Start/Pause playback. or ESC to take the cue");

class MyAccount : public QWidget {
    Q_OBJECT
public:
    // mainInner: the main window's inner area on the screen, which places
    // the window. Loads it (Form_Load): the font, the sign-in, the place.
    explicit MyAccount(const QRect& mainInner, QWidget* parent = nullptr);

    platform::WebBrowser* wb = nullptr;

    // A completed navigation: the landed address read part by part.
    void wb_NavigateComplete2(const QString& URL);
    // A navigation about to start: the gallery links. True: cancel it.
    bool wb_BeforeNavigate2(const QString& URL);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load(const QRect& mainInner);
};
