/*
 * Fills and drives the editable HTML boxes in which chat is written. The functions work on a
 * ComposeBox passed in by its owner, and its kind selects the differences between the three boxes.
 * The current text and background colours live in the shared ComposeState: SetComposeColours
 * writes them, and ClearCompose and InvertClick read them back. BuildLanguageFlags fills the flag
 * row, whose MouseDown signal carries what PiclangMouseDown needs. A smiley takes two steps:
 * SmileyLink inserts it, sets CaretToEnd and starts the timer, then RefocusTimer_Timer moves the
 * caret. Most page work sits in try blocks that swallow failures, so a handler can stop halfway
 * without a message.
 */
#include "online/chat_windows/compose_box.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <exception>
#include <optional>

#include "foundation/file_helpers.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/chat/compose_document.h"
#include "online/chat/compose_state.h"
#include "online/chat/message_translation.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "platform/web/web_browser.h"

namespace {

// Must stay in capitals: InvertClick upper-cases the remembered text colour before comparing it
// with this, so that either spelling counts as white.
const QString kWhite = QStringLiteral("#FFFFFF");
const QString kWhiteSmall = QStringLiteral("#ffffff");

// Text colours by button, for the chat window, the main window and the lobby.
const char* const kColours[kComposeColours][3] = {
    {"#ee0000", "#ee0000", "#FF0000"}, {"#00bb10", "#00bb10", "#009010"}, {"#bb8010", "#bb8010", "#bb8010"},
    {"#0000a0", "#4040ff", "#0000ff"}, {"#FF4060", "#FF8080", "#FF5070"}, {"#000000", "#000000", "#000000"},
};
// Both name tables are indexed by ComposeColour, like the rows of kColours, so a new or moved
// colour has to change in all three and in the enum.
const char* const kColourNames[kComposeColours] = {"Red", "Green", "Brown", "Blue", "Pink", "Black"};
const char* const kButtonNames[kComposeColours] = {"PicRed", "PicGreen", "PicBrown", "PicBlue", "PicPink", "PicBlack"};
constexpr int kSwatch = 14;

// A picture button of the strip: a square of one colour, or two halves.
QPixmap Swatch(const QColor& top, const QColor& bottom) {
    QPixmap p(kSwatch, kSwatch);
    p.fill(top);
    if (bottom != top) {
        // For two colours the lower half is painted over the fill: a 14 by 7 piece placed at y =
        // 7. The painter ends with this block, before the picture is returned.
        QPixmap half(kSwatch, kSwatch / 2);
        half.fill(bottom);
        QPainter painter(&p);
        painter.drawPixmap(0, kSwatch / 2, half);
    }
    return p;
}

QLabel* PictureButton(QWidget* parent, const QString& name, const QString& tip) {
    auto* b = new QLabel(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The page's body, or nullptr.
platform::HtmlNode* BodyOf(const platform::WebBrowser* browser) {
    // The leading :: picks the overload that takes a document. The document's shared pointer is
    // released on return, so the node does not keep its page alive.
    return browser ? ::BodyOf(browser->Document().get()) : nullptr;
}

// Right to left for Arabic and Hebrew, left to right for every other language.
void SetDirection(platform::HtmlNode& body, const QString& tag) {
    // The whole code is compared, so "AR" counts as Arabic but a longer code such as "ar-EG" is
    // set left to right. The direction is written in both cases, which undoes an earlier right to
    // left.
    const QString code = tag.toLower();
    const bool rtl = code == QLatin1String("ar") || code == QLatin1String("he");
    body.setStyle(QStringLiteral("direction"), rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
}

// The typed text translated from the message language into the flag's; the
// text stays as it was when that fails. True when it was translated.
bool TranslateBody(platform::HtmlNode& body, const QString& tag) {
    // The markup goes to the translator together with the words, and the body is replaced only
    // once a result is there.
    QString html = body.innerHTML();
    const QString from = Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("en")).trimmed();
    const std::optional<QString> translated = TryTranslation(html, from, tag);
    if (!translated) return false;
    body.setInnerHTML(*translated);
    return true;
}

// The same setting is the source language in TranslateBody and picks the framed flag in
// BuildLanguageFlags.
void StoreLanguage(const QString& tag) { Hive().SetValue(QStringLiteral("MessageLang"), tag); }

// Relies on the order of ComposeBoxKind matching the columns of kColours: blue on the main window
// is row 3, column 1, "#4040ff".
int Column(ComposeBoxKind kind) { return static_cast<int>(kind); }

}  // namespace

QString ComposeColourValue(ComposeBoxKind kind, ComposeColour colour) {
    return QString::fromLatin1(kColours[colour][Column(kind)]);
}

QString ComposeColourWhite(ComposeColour colour) {
    // The spelling differs by button, so code that compares the remembered colours must ignore
    // case.
    return colour == PicRed || colour == PicBrown ? kWhiteSmall : kWhite;
}

QString ComposeColourName(ComposeColour colour) { return QString::fromLatin1(kColourNames[colour]); }

QString InvertToolTip(ComposeBoxKind kind) {
    return kind == ComposeBoxKind::MainWindow
               ? QStringLiteral("Sets the background colour - to the current text colour, and the text to white")
               : QStringLiteral("Sets the background colour - to the current text colour");
}

int RefocusInterval(ComposeBoxKind kind) { return kind == ComposeBoxKind::Lobby ? 500 : 50; }

ColourButtons MakeColourButtons(QWidget* strip, ComposeBoxKind kind, int left) {
    ColourButtons made;
    // With a strip 24 high, top is (24 - 14) / 2 = 5. With left at 4 the colours start at 4, 21,
    // 38, 55, 72 and 89, and Invert follows at 106.
    const int top = (strip->height() - kSwatch) / 2;
    for (int i = 0; i < kComposeColours; ++i) {
        const auto colour = static_cast<ComposeColour>(i);
        QLabel* b = PictureButton(strip, QString::fromLatin1(kButtonNames[i]), ComposeColourName(colour));
        const QColor c(ComposeColourValue(kind, colour));
        b->setPixmap(Swatch(c, c));
        b->setGeometry(left + i * kColourButtonStep, top, kSwatch, kSwatch);
        made.colours[static_cast<size_t>(i)] = b;
    }
    made.Invert = PictureButton(strip, QStringLiteral("Invert"), InvertToolTip(kind));
    made.Invert->setPixmap(Swatch(Qt::white, QColor(ComposeColourValue(kind, PicBlue))));
    made.Invert->setGeometry(left + kComposeColours * kColourButtonStep, top, kSwatch, kSwatch);
    return made;
}

bool ColourButtonClick(ComposeBox& box, const ColourButtons& buttons, const QObject* watched) {
    // Buttons not yet made are null in ColourButtons, so without this test a null watched would
    // match them. The event itself is not seen here; the caller decides which presses count.
    if (!watched) return false;
    if (watched == buttons.Invert) {
        InvertClick(box);
        return true;
    }
    for (int i = 0; i < kComposeColours; ++i) {
        if (watched != buttons.colours[static_cast<size_t>(i)]) continue;
        ComposeColourClick(box, static_cast<ComposeColour>(i));
        return true;
    }
    return false;
}

// ------------------------------------------------------------ flag row

LanguageFlags::LanguageFlags(QLabel* first, QObject* parent) : QObject(parent) {
    // The first flag stays in the list for good, since Unload stops at one entry. Load and
    // BuildLanguageFlags rely on this when they call front(). The list holds plain pointers and
    // does not delete the labels itself.
    Piclang.push_back(first);
    first->installEventFilter(this);
    SetBackColor(first, kSkinLeftAlone);
}

QLabel* LanguageFlags::Load() {
    QLabel* first = Piclang.front();
    // Made in the first flag's parent, so both share one coordinate system and the new flag can be
    // placed by the first one's position. It starts hidden because it has no picture or tag yet.
    auto* flag = new QLabel(first->parentWidget());
    flag->setGeometry(first->geometry());
    flag->setCursor(first->cursor());
    flag->hide();
    flag->installEventFilter(this);
    SetBackColor(flag, kSkinLeftAlone);
    Piclang.push_back(flag);
    return flag;
}

void LanguageFlags::Unload() {
    // Keeps the designed flag, which the others are copied from.
    if (Piclang.size() < 2) return;
    delete Piclang.back();
    Piclang.pop_back();
}

QString LanguageFlags::Tag(const QWidget* flag) { return flag ? flag->property("tag").toString() : QString(); }

bool LanguageFlags::eventFilter(QObject* watched, QEvent* event) {
    // A press is reported by the flag's position in the list, the Index that PiclangMouseDown
    // looks up again. Returning true then keeps the press from the label; other events pass
    // through.
    if (event->type() != QEvent::MouseButtonPress) return false;
    for (size_t i = 0; i < Piclang.size(); ++i) {
        if (Piclang[i] != watched) continue;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        emit MouseDown(static_cast<int>(i), mouse->button(), mouse->modifiers());
        return true;
    }
    return false;
}

// ------------------------------------------------------------ operations

void ClearCompose(platform::WebBrowser* browser) {
    if (platform::HtmlNode* body = BodyOf(browser)) {
        // The paragraph has to exist before the colours are applied, because SetComposeColours
        // styles elements already in the body and would find none in an empty one.
        body->setInnerHTML(QStringLiteral("<p>"));
        const ComposeState& c = Compose();
        SetComposeColours(browser, c.ComposeTextColour, c.ComposeBackColour, false);
    }
    TapLeftArrow();
}

void SetComposeColours(platform::WebBrowser* browser, const QString& fore, const QString& back, bool setFocus) {
    try {
        // Without a body the shared colours stay unchanged too, so what is remembered does not run
        // ahead of what the box shows.
        if (platform::HtmlNode* body = BodyOf(browser)) {
            ComposeState& c = Compose();
            c.ComposeTextColour = fore;
            c.ComposeBackColour = back;
            for (const char* tag : {"P", "FONT"}) {
                for (platform::HtmlNode* e : ElementsOf(*body, tag)) {
                    e->setStyle(QStringLiteral("color"), fore);
                    e->setStyle(QStringLiteral("backgroundColor"), back);
                }
            }
        }
        // Inside the try, so a failure while styling also skips the focus.
        if (setFocus && browser) browser->setFocus();
    } catch (const std::exception&) {
    }
}

void ComposeColourClick(ComposeBox& box, ComposeColour colour) {
    SetComposeColours(box.compose, ComposeColourValue(box.kind, colour), ComposeColourWhite(colour), true);
}

void InvertClick(ComposeBox& box) {
    const ComposeState& c = Compose();
    // Copies, not references: SetComposeColours assigns the shared text colour first, and a
    // reference to it passed as the background would by then read white. Example: "#ee0000" on
    // "#ffffff" becomes "#FFFFFF" on "#ee0000", and a second click gives "#ee0000" on "#FFFFFF".
    const QString text = c.ComposeTextColour, back = c.ComposeBackColour;
    if (text.trimmed().toUpper() == kWhite) {
        SetComposeColours(box.compose, back, kWhite, true);
    } else {
        SetComposeColours(box.compose, kWhite, text, true);
    }
}

void FrameFlag(QWidget* cursor, const QWidget* flag) {
    if (!cursor || !flag) return;
    // The frame must share the flag's parent, as the position is taken over directly. A flag at
    // 20, 5 of size 18 by 12 gives a frame at 19, 4 of size 20 by 14. Lowering it puts it behind
    // the flag, leaving a rim visible.
    cursor->setGeometry(flag->x() - 1, flag->y() - 1, flag->width() + 2, flag->height() + 2);
    cursor->lower();
    cursor->show();
}

void BuildLanguageFlags(LanguageFlags& flags, const QString& list, QWidget* cursor) {
    try {
        const QString current = Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("en"));
        while (flags.Piclang.size() > 1) flags.Unload();
        // Splitting an empty string would give one empty item, which would then fail as a missing
        // picture; an empty list has to give no items.
        const QStringList items = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
        QLabel* first = flags.Piclang.front();
        int x = first->x();
        if (cursor) cursor->hide();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QLabel* flag = first;
            if (i > 0) {
                // With the first flag at x = 10 and 18 wide, the next ones stand at 31 and 52.
                x += first->width() + 3;
                flag = flags.Load();
                flag->move(x, flag->y());
            }
            flag->move(flag->x(), first->y());
            const QStringList fields = items[i].split(QLatin1Char('|'));
            // The picture's name comes from the room server: a bare file name only.
            if (!platform::IsBareName(fields[0])) throw ProgramError(QStringLiteral("File not found"), 53);
            const QPixmap picture(
                platform::FindFile(Shared().ProgramFolder + QStringLiteral("flags/") + fields[0] + QStringLiteral(".gif")));
            if (picture.isNull()) throw ProgramError(QStringLiteral("File not found"), 53);
            flag->setPixmap(picture);
            // Checked before fields[1] and fields[2] are read; fields[0] exists for any item, as
            // split returns at least one part. A flag from Load that fails before show() stays in
            // the row but hidden.
            if (fields.size() < 3) throw ProgramError(QStringLiteral("Subscript out of range"), 9);
            flag->setToolTip(xlate(QStringLiteral("Translate your message into ")) + fields[2]);
            flag->setProperty("tag", fields[1]);
            flag->show();
            if (cursor && fields[1] == current) FrameFlag(cursor, flag);
        }
        if (cursor) cursor->show();
    } catch (const std::exception&) {
        // What was built stays; the frame keeps its state.
    }
}

bool PiclangMouseDown(ComposeBox& box, int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
    if (!box.Piclang || Index < 0 || static_cast<size_t>(Index) >= box.Piclang->Piclang.size()) return false;
    QLabel* flag = box.Piclang->Piclang[static_cast<size_t>(Index)];
    const QString tag = LanguageFlags::Tag(flag);
    // Shift turns any button into a request to store the language; without it the right button
    // alone does so.
    const bool store = Shift.testFlag(Qt::ShiftModifier) || Button == Qt::RightButton;
    platform::HtmlNode* body = BodyOf(box.compose);
    try {
        if (store) {
            // The message language: the main window's only with a page,
            // the lobby's and the main window's with its direction.
            if (box.kind == ComposeBoxKind::MainWindow && !body) return false;
            // The direction comes before the store, so if the page fails here the setting and the
            // frame stay as they were. The chat window skips this step and stores at once.
            if (box.kind != ComposeBoxKind::ChatWindow && body) SetDirection(*body, tag);
            StoreLanguage(tag);
            FrameFlag(box.LangCursor, flag);
            return false;
        }
        // A plain press: the typed text into the flag's language.
        if (!body) return false;
        // Set before the translation is tried, so the box takes the flag's direction even when its
        // text is left as it was.
        SetDirection(*body, tag);
        return TranslateBody(*body, tag);
    } catch (const std::exception&) {
    }
    return false;
}

bool SmileyLink(ComposeBox& box, const QString& URL) {
    const qsizetype bang = URL.indexOf(QLatin1Char('!'));
    if (bang < 0) return false;
    const QString rest = URL.mid(bang + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('!'));
    // Not a smiley link: nothing to insert, and nowhere to go.
    if (second < 0) return true;
    // Only the first two "!" divide the address: from "page!grin.gif!:-!" the file is "grin.gif"
    // and the code is ":-!".
    const QString file = rest.left(second), code = rest.mid(second + 1);
    const QString path = QStringLiteral("/smileys/") + file;
    try {
        // Held as a shared pointer for the whole insertion, so that the document outlives the
        // events run by DoEvents even if the browser changes page meanwhile.
        const std::shared_ptr<platform::WebDocument> document = box.compose ? box.compose->Document() : nullptr;
        // On the main window a page without a body inserts nothing, yet the steps below still
        // refocus the box and close the picker.
        const bool inserting = box.kind != ComposeBoxKind::MainWindow || BodyOf(document.get());
        if (inserting) {
            platform::WebDocument& d = platform::Need(document.get());
            d.execCommand(QStringLiteral("InsertImage"), false, path);
            Window().DoEvents();
            NamePictures(d.body(), path, code);
        }
        // Set before the timer starts, since RefocusTimer_Timer reads it to decide on the caret
        // move. A failed insertion skips these lines, so the picker stays open, but the navigation
        // is still cancelled.
        box.CaretToEnd = true;
        if (box.RefocusTimer) box.RefocusTimer->start();
        if (box.SmileyBrowser) box.SmileyBrowser->hide();
        if (box.CloseSmileys) box.CloseSmileys->hide();
    } catch (const std::exception&) {
    }
    return true;
}

void RefocusTimer_Timer(ComposeBox& box) {
    // The focus must come first, because CtrlEnd types its keys into whatever holds it.
    if (box.compose) box.compose->setFocus();
    if (box.kind == ComposeBoxKind::Lobby) CtrlEnd();
    if (box.CaretToEnd) {
        CtrlEnd();
        box.CaretToEnd = false;
    }
    // A QTimer repeats by default; stopping it here gives one run per start and keeps the box from
    // seizing the focus again and again.
    if (box.RefocusTimer) box.RefocusTimer->stop();
}

void ComposeGotFocus(ComposeBox& box) {
    platform::HtmlNode* body = BodyOf(box.compose);
    if (!body) return;
    try {
        // The spelling differs by box, and the comparison is exact. Writing only on a difference
        // avoids setting the property again at each focus.
        const QString editable = box.kind == ComposeBoxKind::MainWindow ? QStringLiteral("True") : QStringLiteral("true");
        if (body->contentEditable() != editable) body->setContentEditable(editable);
        // The chat window's page is not translated by ComposePageLoaded, so its hint is sought in
        // English, in any case. The lobby's page is, so the test below seeks the translated hint.
        // Text that contains the hint's words is emptied as well.
        if (box.kind == ComposeBoxKind::ChatWindow && body->innerHTML().toLower().contains(QStringLiteral("type a message")))
            ClearCompose(box.compose);
        if (box.kind == ComposeBoxKind::Lobby && body->innerHTML().contains(xlate(QStringLiteral("Type a message"))))
            ClearCompose(box.compose);
    } catch (const std::exception&) {
    }
}

void ComposePageLoaded(ComposeBox& box) {
    if (box.kind != ComposeBoxKind::ChatWindow) TranslatePageText(box.compose);
}

void TranslatePageText(platform::WebBrowser* browser) {
    platform::HtmlNode* body = BodyOf(browser);
    if (!body) return;
    try {
        // xlate gives ordinary text in either form here, so its Unicode form
        // needs no conversion back from bytes.
        body->setInnerHTML(xlate(body->innerHTML(), true));
    } catch (const std::exception&) {
    }
}
