#pragma once
// The in-game chat panel of the main window (the layout's chat view): the
// history `chat`, the compose box `compose` with its colour strip, language
// flags and smiley picker, the opponent's typing count `lblChars`, and the
// "Privacy" options. The keys and clicks that activate the box and say a
// line belong to the window's input handling, the lines received to the
// game-command interpreter; this holds the panel's own handlers.
//
// The main window makes the panel's frame, browsers, labels and refocus
// timer and places them with the chat view; the panel fills the colour strip
// (the colour buttons, Invert, the first language flag, the smiley button
// and the typing count move into it) and connects every handler.
#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "online/chat_windows/compose_box.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

// What the panel asks of the main window.
class ChatPanelWindow {
public:
    virtual ~ChatPanelWindow() = default;
    // Opens an http or https address in the desktop's web browser.
    virtual void OpenWebAddress(const QString& url) = 0;
    // Asks the game server for a gallery id for the last shot: one request
    // at once, then the request timer with its try count at 0.
    virtual void StartGalleryIdRequest() = 0;
};

struct InGameChatControls {
    QWidget* ChatFrame = nullptr;
    platform::WebBrowser* chat = nullptr;
    platform::WebBrowser* compose = nullptr;
    platform::WebBrowser* SmileyBrowser = nullptr;
    QWidget* ColourFrame = nullptr;
    QLabel* CloseSmileys = nullptr;
    QLabel* Smileybutton = nullptr;
    QLabel* lblChars = nullptr;
    QTimer* RefocusTimer = nullptr;
};

class InGameChat : public QObject {
    Q_OBJECT
public:
    InGameChat(const InGameChatControls& controls, ChatPanelWindow& window, QObject* parent = nullptr);
    ~InGameChat() override;

    // The history's own page (the web server's blankchat.htm): set before it is opened.
    QString BlankChatPage;

    InGameChatControls controls;
    // PicRed ... PicBlack in ComposeColour order.
    std::array<QLabel*, kComposeColours> colourButtons{};
    QLabel* Invert = nullptr;
    std::unique_ptr<LanguageFlags> Piclang;
    // The compose box as the family sees it (its CaretToEnd among it).
    ComposeBox box;

    // The "Privacy" submenu of the on-line play menu and its three items,
    // and "Send last shot to support" in the help menu before helpBefore.
    void AddMenus(QMenu* internet, QMenu* help, QAction* helpBefore);
    QAction* MnuPrivacy = nullptr;
    QAction* mnuHideChat = nullptr;
    QAction* MnuBlockChat = nullptr;
    QAction* MNUdnd = nullptr;
    QAction* mnuemail = nullptr;

    // Handlers (public for the window's menus and the tests).
    // A "Privacy" item: its tick turned over and stored as "True" or "False".
    void PrivacyItem_Click(QAction* item);
    void mnuemail_Click();
    // The history's navigation rule: its own page, "about:blank" and
    // "http:///" load; an http or https address goes to the desktop's web
    // browser; anything else is dropped.
    void chat_BeforeNavigate2(const QString& URL, bool& Cancel);
    void chat_DocumentComplete();
    void compose_DocumentComplete();
    void compose_GotFocus();
    void Smileybutton_Click();
    void CloseSmileys_Click();
    void SmileyBrowser_BeforeNavigate2(const QString& URL, bool& Cancel);
    void RefocusTimer_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStrip();
    ChatPanelWindow& window_;
};

// The setting that keeps a "Privacy" item's tick.
QString PrivacySetting(const QString& item);
