// The main window's chat panel: made over the chat view's controls, with the
// window's side of what it asks.
#include <QLabel>

#include "online/chat_windows/chat_panel.h"
#include "online/link/game_server_client.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_document.h"
#include "shell/holder.h"

namespace {

// The way back from the chat panel to the window: a web address is opened by the holder, while a
// gallery request goes straight to the game server client.
class HolderChatWindow : public ChatPanelWindow {
public:
    explicit HolderChatWindow(Holder& holder) : h_(holder) {}
    void OpenWebAddress(const QString& url) override { h_.OpenWebAddress(url); }
    void StartGalleryIdRequest() override { ::StartGalleryUpload(false); }

private:
    Holder& h_;
};

}  // namespace

void Holder::BuildChatPanel() {
    // Made before the panel, which is given a reference to it below.
    chatWindow_ = std::make_unique<HolderChatWindow>(*this);
    InGameChatControls c;
    c.ChatFrame = chatPanel.ChatFrame;
    // qobject_cast yields null when a control is missing or of another class, so a wrong type
    // arrives in the panel as a null pointer.
    c.chat = qobject_cast<platform::WebBrowser*>(chatPanel.chat);
    c.compose = qobject_cast<platform::WebBrowser*>(chatPanel.compose);
    c.SmileyBrowser = qobject_cast<platform::WebBrowser*>(chatPanel.SmileyBrowser);
    c.ColourFrame = chatPanel.ColourFrame;
    c.CloseSmileys = qobject_cast<QLabel*>(chatPanel.CloseSmileys);
    c.Smileybutton = qobject_cast<QLabel*>(chatPanel.Smileybutton);
    c.lblChars = qobject_cast<QLabel*>(chatPanel.lblChars);
    c.RefocusTimer = RefocusTimer;
    inGameChat = new InGameChat(c, *chatWindow_, this);
}

// Rewrites the whole body as its present HTML plus one new div; html goes in as markup. Returns
// false, with nothing changed, when the browser, document or body is missing.
bool Holder::AppendChatLine(const QString& html, int scrollTop) {
    auto* chat = qobject_cast<platform::WebBrowser*>(chatPanel.chat);
    // The shared pointer keeps the document alive while body, a bare pointer obtained from it, is
    // in use.
    const std::shared_ptr<platform::WebDocument> document = chat ? chat->Document() : nullptr;
    platform::HtmlNode* body = document ? document->Body() : nullptr;
    if (!body) return false;
    body->setInnerHTML(body->innerHTML() + QStringLiteral("<div>") + html + QStringLiteral("</div>"));
    document->SetBodyScrollTop(scrollTop);
    return true;
}
