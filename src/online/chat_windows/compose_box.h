#pragma once
// The chat compose boxes: the private chat window's, the in-game panel's on
// the main window and the lobby's noticeboard composer. Each is an editable
// page in the program's browser, so a message is HTML (coloured paragraphs,
// smiley pictures, right-to-left text). Around each sit a colour strip (six
// colours and Invert), a row of language flags and a smiley picker. This file
// holds what the three share and the table of their differences; the owner
// of a box sends or posts its HTML and wires the handlers below to its
// controls.
//
// Caret placement uses keys the program types itself (compose_document.h):
// one Left arrow after a box was emptied, Ctrl+End after a smiley was
// inserted. They go to whatever has the keyboard focus, so a caller gives the
// box the focus first.
#include <QLabel>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "online/chat/compose_document.h"

class QTimer;

namespace platform {
class WebBrowser;
class WebDocument;
}  // namespace platform

enum class ComposeBoxKind { ChatWindow, MainWindow, Lobby };

// The colour buttons of the strip, in its order.
enum ComposeColour { PicRed, PicGreen, PicBrown, PicBlue, PicPink, PicBlack };
inline constexpr int kComposeColours = 6;

// A button's text colour in a box, and the white written with it.
QString ComposeColourValue(ComposeBoxKind kind, ComposeColour colour);
QString ComposeColourWhite(ComposeColour colour);
// The buttons' tool tips: "Red", "Green" ...
QString ComposeColourName(ComposeColour colour);
// Invert's tool tip in a box.
QString InvertToolTip(ComposeBoxKind kind);
// The refocus timer's interval in a box (ms).
int RefocusInterval(ComposeBoxKind kind);

// A row of language flags (`Piclang`): the first is designed on the window,
// the others are made by BuildLanguageFlags as its siblings. A flag's tag
// (its "tag" property) holds its language code.
class LanguageFlags : public QObject {
    Q_OBJECT
public:
    explicit LanguageFlags(QLabel* first, QObject* parent = nullptr);

    std::vector<QLabel*> Piclang;
    // A new flag after the last, hidden, beside the first.
    QLabel* Load();
    // Removes the last flag (never the first).
    void Unload();
    static QString Tag(const QWidget* flag);

signals:
    // A mouse press on flag Index.
    void MouseDown(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// One compose box with its companions, as its owner made them.
struct ComposeBox {
    ComposeBoxKind kind = ComposeBoxKind::MainWindow;
    platform::WebBrowser* compose = nullptr;
    platform::WebBrowser* SmileyBrowser = nullptr;
    // The picker's close button (the lobby's PbCloseSmileys).
    QWidget* CloseSmileys = nullptr;
    LanguageFlags* Piclang = nullptr;
    // The frame round the flag of the message language (none on the main window).
    QWidget* LangCursor = nullptr;
    QTimer* RefocusTimer = nullptr;
    // A smiley was just inserted (the lobby's SmileyInserted).
    bool CaretToEnd = false;
};

// Empties a box to one paragraph in the remembered colours (when its page
// has a body), then taps Left arrow in every case.
void ClearCompose(platform::WebBrowser* browser);
// When the page has a body: remembers fore and back as the shared colours
// and gives every "p", then every "font" element of the body that text
// colour and background (the body itself keeps its own); then, if asked,
// gives the box the focus (with or without a page). A failure ends it silently.
void SetComposeColours(platform::WebBrowser* browser, const QString& fore, const QString& back, bool setFocus);

// A colour strip's picture buttons, made in strip from left, centred in its
// height, kColourButtonStep pixels apart: PicRed ... PicBlack (each a swatch
// of its colour in the box, with its tool tip), then Invert (white over the
// blue, with the box's tool tip).
inline constexpr int kColourButtonStep = 17;
// The width of a strip whose buttons start at 4 pixels.
inline constexpr int kColourStripWidth = 4 + (kComposeColours + 1) * kColourButtonStep;
struct ColourButtons {
    std::array<QLabel*, kComposeColours> colours{};
    QLabel* Invert = nullptr;
};
ColourButtons MakeColourButtons(QWidget* strip, ComposeBoxKind kind, int left);
// A left press on one of the buttons (watched): its colour or Invert
// applied to the box. False when watched is none of them.
bool ColourButtonClick(ComposeBox& box, const ColourButtons& buttons, const QObject* watched);

// A colour button of the box's strip: its colour on its white, focused.
void ComposeColourClick(ComposeBox& box, ComposeColour colour);
// Invert: coloured text on white becomes white text on that colour, and back.
void InvertClick(ComposeBox& box);

// Builds the flag row from list ("flag|code|name" items joined by ","):
// every flag but the first removed, one flag per item 3 units apart, each
// with program folder "flags/" name ".gif", the tool tip "Translate your
// message into " and the name, the code as tag; cursor (may be null) frames
// the flag of the setting "MessageLang" and is shown at the end. A failure
// (a picture missing, a flag name that is not a bare file name, an item of
// fewer than three fields) ends the building at that flag and keeps what was
// built.
void BuildLanguageFlags(LanguageFlags& flags, const QString& list, QWidget* cursor);
// Moves the frame round a flag (one unit outside it) and shows it.
void FrameFlag(QWidget* cursor, const QWidget* flag);
// A mouse press on flag Index of the box's row, by the box's table: Shift
// held or the right button sets the message language, a plain left press
// translates the typed text into the flag's language (the text stays as it
// was when no translator is installed or the translation fails). True when
// the text was translated.
bool PiclangMouseDown(ComposeBox& box, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);

// The smiley picker is about to navigate to URL: a smiley link ("!" file "!"
// code after the first "!") inserts "/smileys/" file into the box with the
// code as alt and title, sets CaretToEnd, starts the refocus timer and hides
// the picker. True: the navigation is to be cancelled (a smiley link, or an
// address with a single "!", which inserts nothing).
bool SmileyLink(ComposeBox& box, const QString& URL);
// The refocus timer: the box takes the focus and the caret goes to the end
// after an insertion (the lobby's moves it there always, and twice after one).
void RefocusTimer_Timer(ComposeBox& box);
// The box got the focus: its body is made editable (and the chat window's
// and the lobby's hint text emptied).
void ComposeGotFocus(ComposeBox& box);
// The box's page has loaded: the main window's and the lobby's translate the
// page's text as one text.
void ComposePageLoaded(ComposeBox& box);
// A page's body replaced by its translation as one text (when the language
// file has one), when the page has a body.
void TranslatePageText(platform::WebBrowser* browser);

