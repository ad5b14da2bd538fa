/*
 * Opens, places, finds and closes the program's non-modal boxes. The MyMsgBox functions get a slot
 * from FreeMessageForm through NewBox, fill the box, let PlaceMessageForm choose its spot and show
 * it, returning before it is answered. They share the slot list of Boxes(), which runs from 1 to
 * Stacked; slots are reused, but their number never shrinks here. UnloadStackedForms and
 * UnloadNonCriticalStacked walk those slots, while ClearMessage and OpenWelcomeBox search the
 * application's top-level windows. RememberMessagePositions writes the places that
 * PlaceMessageForm reads back.
 */
#include "shell/message_boxes.h"
#include "foundation/interaction_modes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/startup_phases.h"
#include "foundation/translation.h"
#include "rules/rules_link.h"
#include "rules/loop_state.h"
#include "rules/modes.h"
#include "shell/stack_form.h"

namespace {

const QString kWelcomeTag = QStringLiteral("4way");

QRect ScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Stricter than the test in OpenBoxes: a box that is hidden but not closed counts as not open
// here, so its slot may be given away.
bool IsOpen(const StackForm* box) { return box && !box->Closed() && box->isVisible(); }

void Unload(StackForm* box) {
    if (box && !box->Closed()) box->close();
}

// Every open box of the program, in StackedForms or not.
QList<StackForm*> OpenBoxes() {
    QList<StackForm*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<StackForm*>(w); box && !box->Closed()) open << box;
    return open;
}

// A new box in a free slot.
StackForm* NewBox() {
    StackedBoxes& s = Boxes();
    // Taken before StackedForms is indexed, because FreeMessageForm may have to enlarge it first.
    const int16_t slot = FreeMessageForm();
    auto* box = new StackForm(s.owner);
    s.StackedForms[static_cast<size_t>(slot)] = box;
    return box;
}

QString PositionKey(int16_t kind, const QString& layout) {
    return QStringLiteral("SP_") + QString::number(kind) + layout;
}

}  // namespace

long MyMsgBox(const QString& Prompt, long Buttons, const QString& title, const MsgBoxOptions& options) {
    ModeWindow& w = ModeHost();
    if (!w.EngineExists()) return 0;
    // A box or a notice on the table view wakes the resting drawing.
    Loop().EnergySave = false;

    // Chosen before spectating turns the kind into a notice, so a question shown to a spectator
    // keeps the yesNo class on the help line.
    const QString cssClass = Buttons == kNotice          ? QStringLiteral("nonCritical")
                             : Buttons == kWarningNotice ? QStringLiteral("warning")
                                                         : QStringLiteral("yesNo");
    w.ShowHelp(Prompt, cssClass);
    if (GameLink().Spectating()) Buttons = kNotice;

    QString prompt = Prompt;
    // Zero means no limit. With maxtimes 3 the first call finds 0, stores 1 and announces 2 more
    // times; the third stores 3 and announces 0; the fourth returns here, with the help line
    // already written. The count goes by title, so prompts with the same title share it, and
    // notices use it up too.
    if (options.maxtimes != 0) {
        const QString key = QStringLiteral("Message!") + title;
        const long shown = static_cast<long>(LeadingNumber(Hive().GetValue(key, QStringLiteral("0"))));
        if (shown >= options.maxtimes) return 0;
        Hive().SetValue(key, QString::number(shown + 1));
        prompt += QStringLiteral("\r\n\r\n") + xlate(QStringLiteral("This message will be displayed "), true) +
                  QString::number(options.maxtimes - shown - 1) + xlate(QStringLiteral(" more times."), true);
    }
    QString ybtext = options.ybtext;
    QString nbtext = options.nbtext;
    // Just the stock captions are translated here; a caller's own caption is used as passed, so it
    // must come already translated.
    if (ybtext == QStringLiteral("Yes")) ybtext = xlate(QStringLiteral("Yes"), true);
    if (nbtext == QStringLiteral("No")) nbtext = xlate(QStringLiteral("No"), true);

    if (Buttons == kNotice || Buttons == kWarningNotice) {
        // Handlers of pending events run inside this call, so program state may have changed by
        // the time it returns.
        Window().DoEvents();
        return 0;
    }

    StackForm* box = NewBox();
    box->Display(prompt, title, static_cast<int16_t>(Buttons), static_cast<int32_t>(options.yesop),
                 static_cast<int32_t>(options.noop), options.Critical, options.ShowURL, options.NavigateURL,
                 options.yoff, ybtext, nbtext);
    box->Paint();
    // Needs the filled box: the stored place is looked up by its Buttons, and the centred one is
    // worked out from its width and height.
    PlaceMessageForm(*box);
    box->raise();
    box->Critical = options.Critical;
    box->show();
    Window().DoEvents();
    return 0;
}

long MyMsgBox3(const QString& Prompt, const QString& title, long op1, const QString& t1, long op2,
               const QString& t2, long op3, const QString& t3) {
    Loop().EnergySave = false;
    // The notice path opens no box and puts the prompt on the help line. Otherwise the prompt goes
    // into the box alone and no events are pumped here, unlike in MyMsgBox.
    if (GameLink().Spectating()) return MyMsgBox(Prompt, kNotice, QStringLiteral("Spectating"));
    StackForm* box = NewBox();
    box->Display3(Prompt, title, static_cast<int32_t>(op1), t1, static_cast<int32_t>(op2), t2,
                  static_cast<int32_t>(op3), t3);
    PlaceMessageForm(*box);
    box->Paint();
    box->raise();
    box->Critical = false;
    box->show();
    return 0;
}

long MyMsgBox4(const QString& Prompt, const QString& title, long op1, const QString& t1, long op2,
               const QString& t2, long op3, const QString& t3, long op4, const QString& t4) {
    Loop().EnergySave = false;
    if (GameLink().Spectating()) return MyMsgBox(Prompt, kNotice, QStringLiteral("Spectating"));
    StackForm* box = NewBox();
    box->Display4(Prompt, title, static_cast<int32_t>(op1), t1, static_cast<int32_t>(op2), t2,
                  static_cast<int32_t>(op3), t3, static_cast<int32_t>(op4), t4);
    PlaceMessageForm(*box);
    box->Paint();
    box->raise();
    box->Critical = false;
    box->show();
    // OpenWelcomeBox searches by this tag, which every box made here gets, whatever its title.
    box->Tag = kWelcomeTag;
    return 0;
}

// Ends when a pass finds no match, which relies on close() making Closed() true, since OpenBoxes
// filters on that.
void ClearMessage(const QString& title) {
    // Closing a box may let other handlers run: each pass starts afresh.
    for (bool closedOne = true; closedOne;) {
        closedOne = false;
        for (StackForm* box : OpenBoxes()) {
            if (title.isEmpty() || box->windowTitle() == title) {
                box->close();
                closedOne = true;
                break;
            }
        }
    }
}

void UnloadStackedForms() {
    StackedBoxes& s = Boxes();
    for (int i = s.Stacked; i >= 1; --i) Unload(s.StackedForms[static_cast<size_t>(i)]);
}

void UnloadNonCriticalStacked() {
    StackedBoxes& s = Boxes();
    for (int i = s.Stacked; i >= 1; --i) {
        StackForm* box = s.StackedForms[static_cast<size_t>(i)];
        if (box && box->Buttons == kInformationBox && !box->Critical) Unload(box);
    }
}

int16_t FreeMessageForm() {
    StackedBoxes& s = Boxes();
    for (int16_t i = 1; i <= s.Stacked; ++i)
        if (!IsOpen(s.StackedForms[static_cast<size_t>(i)])) return i;
    // With slots 1 and 2 both open, Stacked becomes 3 and the list grows to 4 entries, since entry
    // 0 is left unused.
    ++s.Stacked;
    s.StackedForms.resize(static_cast<size_t>(s.Stacked) + 1);
    return s.Stacked;
}

void PlaceMessageForm(StackForm& box) {
    const QString layout = Hive().GetValue(QStringLiteral("Layout"), QStringLiteral("1"));
    const QString stored = Hive().GetValue(PositionKey(box.Buttons, layout), QString());
    const QRect screen = ScreenRect();
    if (!stored.isEmpty()) {
        const QStringList parts = stored.split(QLatin1Char('^'));
        double fractions[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            double v = i < parts.size() ? LeadingNumber(parts.at(i)) : 0;
            // A stored "2500^9500" on a 1920 by 1080 screen gives 0.25 and, 9500 being out of
            // range, 0.4, so the box goes to 480, 432 from the screen's corner. The limit keeps
            // the box's top left corner on the screen; a missing part counts as 0.
            if (v > 9000 || v < 0) v = 4000;
            fractions[i] = v / 10000.0;
        }
        box.move(screen.x() + static_cast<int>(fractions[0] * screen.width()),
                 screen.y() + static_cast<int>(fractions[1] * screen.height()));
        return;
    }
    box.move(screen.x() + static_cast<int>(screen.width() * 0.5 - box.width() / 2.0),
             screen.y() + static_cast<int>(screen.height() * 0.4 - box.height() / 2.0));
}

void RememberMessagePositions(int16_t layout) {
    StackedBoxes& s = Boxes();
    const QRect screen = ScreenRect();
    for (int i = 1; i <= s.Stacked; ++i) {
        StackForm* box = s.StackedForms[static_cast<size_t>(i)];
        if (!IsOpen(box)) continue;
        const auto left = static_cast<long>(std::floor((box->x() - screen.x()) * 10000.0 / screen.width()));
        const auto top = static_cast<long>(std::floor((box->y() - screen.y()) * 10000.0 / screen.height()));
        // Boxes of one kind share a key, so with two open the place of the one in the higher slot
        // is what remains.
        Hive().SetValue(PositionKey(box->Buttons, QString::number(layout)),
                        QString::number(left) + QLatin1Char('^') + QString::number(top));
    }
}

StackForm* OpenWelcomeBox() {
    for (StackForm* box : OpenBoxes())
        if (box->Tag == kWelcomeTag) return box;
    return nullptr;
}

void WelcomeQuestion() {
    if (Modes().mode != kWelcome) return;
    while (StackForm* old = OpenWelcomeBox()) old->close();
    MyMsgBox4(xlate(QStringLiteral("Would you like to play a game...")), xlate(QStringLiteral("Welcome to Feltmark")),
              26, xlate(QStringLiteral("For FUN with the computer")), 29,
              xlate(QStringLiteral("For POINTS with the computer")), 34,
              xlate(QStringLiteral("With a GUEST on this computer")), 33,
              xlate(QStringLiteral("ON-LINE with another player")));
    static bool first = true;
    if (first) LogStartupPhase("welcome box");
    first = false;
}
