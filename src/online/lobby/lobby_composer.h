#pragma once
// The lobby window's noticeboard composer and its companions: the colour
// strip below the composer (six colours and Invert, shown by Shift+F12) and
// the row of language flags after it, with the frame round the message language, the smiley picker with
// its close button, the Post and "Web Ranks" buttons, the 500 ms browser
// timer (running from the window's load) and the refocus timer (500 ms, one
// tick after a smiley was inserted). What they do lives in the room's code
// (online/room/noticeboard_composer.h) and the compose-box family
// (online/chat_windows/compose_box.h); this makes the controls and wires them.
#include <QObject>
#include <memory>

#include "online/chat_windows/compose_box.h"

class QFrame;
class QLabel;
class QTimer;
class WaitingForm;

class LobbyComposer : public QObject {
    Q_OBJECT
public:
    explicit LobbyComposer(WaitingForm& form);
    ~LobbyComposer() override;

    ColourButtons colours;
    std::unique_ptr<LanguageFlags> Piclang;
    QFrame* LangCursor = nullptr;
    QLabel* PbCloseSmileys = nullptr;
    QTimer* BrowserTimer = nullptr;
    QTimer* RefocusTimer = nullptr;
    // The lobby's box as the family sees it (CaretToEnd is SmileyInserted).
    ComposeBox box;

    // The flag row built from the room's language list.
    void BuildFlags(const QString& list);

    // Handlers (public for the tests).
    void Smileybutton_Click();
    void PbCloseSmileys_Click();
    // A smiley link: the picture inserted, the picker closed. True: cancel.
    bool SmileyBrowser_BeforeNavigate2(const QString& URL);
    void SmileyBrowser_DocumentComplete(const QString& URL);
    void MyMessage_NavigateComplete2();
    void MyMessage_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picker hidden with its close button, the board moved back down.
    void HidePicker();
    int PickerShift() const;

    WaitingForm& form_;
};

// A flag of the lobby's row pressed: the family's flag press, and after a
// translation into the flag's language that language is the next post's.
void LobbyFlagMouseDown(ComposeBox& box, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
