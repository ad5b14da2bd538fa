#pragma once
// The private chat window `ChatForm`: one conversation with one partner.
// The history (`chat`, the web server's noticeboard.htm) above, the colour
// strip below it (colours, Invert, language flags, block, scroll suspension,
// the partner's typing count, the smiley button), the compose box
// (compose.htm) at the bottom, the smiley picker over the history's foot.
//
// Lines: Enter sends the compose box's HTML as line LastSqn + 1 and resends
// it every 3 s until the partner acknowledges it ("Please wait . . . .",
// "No response" from the fourth transmission; the window closes at the
// sixth). Lines typed while one awaits its acknowledgement wait in order and
// each leaves, numbered, when the one before is acknowledged; so none is
// lost. In a line "^" goes as "&#94;" (the partner splits at "^") and the
// name through EscapeProtocolText.
//
// Closing sends END once (after any waiting lines) and waits for its
// acknowledgement; a second close, the partner's END, six unanswered
// transmissions or the program ending close it at once, silently.
//
// The transport (online/room/private_chat.h) reaches the window as a
// PrivateChatWindow; ChatForms() keeps the open windows in opening order.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <memory>
#include <vector>

#include "online/chat_windows/compose_box.h"
#include "online/room/private_chat.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTimer;

class ChatForm : public QWidget, public PrivateChatWindow {
    Q_OBJECT
public:
    explicit ChatForm(const ChatOpening& opening, QWidget* parent = nullptr);
    ~ChatForm() override;

    // PrivateChatWindow.
    int32_t Target() const override { return Target_; }
    QString TargetName() const override { return TargetName_; }
    void SetEndAcked() override { EndAcked = true; }
    bool Hidden() const override { return isHidden(); }
    void ShowWindow() override;
    void Restore() override;
    void Say(const QString& l, int32_t sn) override;
    void RXAck(int32_t n) override;
    void SetChars(int16_t l, int32_t sayer) override;

    // Keys of the compose box, with the program's codes (13 Enter) and
    // shift bits (1 Shift, 2 Ctrl, 4 Alt).
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    // The resend step (at Enter, then every 3 s while a line awaits).
    void ResendTimer_Timer();
    // Upkeep, every second.
    void Timer1_Timer();
    void block_Click();
    void Smileybutton_Click();
    void chat_BeforeNavigate2(const QString& URL, bool& Cancel);
    void chat_DocumentComplete();
    // Lays the window out at its present size.
    void Form_Resize();

    int32_t Target_ = 0;
    QString TargetName_;
    QString MyName;
    int32_t EndSqn = 0;
    bool EndAcked = false;
    int32_t LastSqn = 0;
    int16_t ResendTries = 0;
    QString PendingLine;
    QString HeldHistory;
    bool LastLineMine = true;
    bool HasTyped = false;
    QString HistoryURL;
    double LastTypingNotice = 0;
    int32_t LastSaidSqn = 0;
    // The automatic notice shown last, until a line of the partner follows.
    QString LastSaidNotice;
    // Lines typed while one awaited its acknowledgement, oldest first; and a
    // close asked for behind them.
    std::deque<QString> WaitingLines;
    bool EndWaiting = false;

    platform::WebBrowser* chat = nullptr;
    platform::WebBrowser* compose = nullptr;
    platform::WebBrowser* SmileyBrowser = nullptr;
    QLabel* CloseSmileys = nullptr;
    QLabel* Smileybutton = nullptr;
    QFrame* ColourFrame = nullptr;
    ColourButtons colours;
    std::unique_ptr<LanguageFlags> Piclang;
    QFrame* LangCursor = nullptr;
    QLabel* block = nullptr;
    QCheckBox* SuspendScroll = nullptr;
    QLabel* lblChars = nullptr;
    QFrame* PicWait = nullptr;
    QLabel* WaitLabel = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* ResendTimer = nullptr;
    QTimer* RefocusTimer = nullptr;
    ComposeBox box;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void Form_Load();
    // Sends html as the next line: numbered, queued, resent until acknowledged.
    void SendLine(const QString& html);
    void SendEnd();
    void AppendHistory(const QString& html);
    void ScrollToEnd();
    void ToggleSmileys();
};

// The open chat windows, in opening order (the program installs it as the
// transport's PrivateChatWindows).
class ChatFormList : public PrivateChatWindows {
public:
    std::vector<PrivateChatWindow*> Open() const override;
    PrivateChatWindow* Make(const ChatOpening& opening) override;
    std::vector<ChatForm*> Forms() const;

private:
    mutable std::vector<QPointer<ChatForm>> forms_;
};
ChatFormList& ChatForms();
