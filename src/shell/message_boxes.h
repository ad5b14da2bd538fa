#pragma once
// The program's own message boxes. A question never blocks: MyMsgBox writes
// the prompt to the help line and, unless it is only a notice, opens a small
// non-modal StackForm in a slot of StackedForms and returns at once. The
// answer comes back later as the action code of the button pressed
// (StackButton). Prompts, titles and captions come in display form; in this
// program that is ordinary text, so they reach the help line and the window
// caption unchanged.
//
// Settings: "Message!" & title counts the showings of a box with a display
// limit; "SP_" & kind & layout remembers where boxes of a kind were left
// (left and top in ten-thousandths of the screen, joined by "^").
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

#include "context/stacked_boxes.h"
#include "foundation/window_services.h"

class StackForm;
class QWidget;

// MessageBoxButtons: the kind of a box.
constexpr long kInformationBox = 0;
constexpr long kThreeChoices = 3;
constexpr long kYesNoBox = 4;
constexpr long kFourChoices = 5;
constexpr long kChallengePending = 100;
constexpr long kYesNoCancel = 101;
constexpr long kNotice = 627;
constexpr long kWarningNotice = 680;

// Shows the prompt on the help line and, unless the kind is a notice (627,
// 680) or the program is spectating, opens a box. Nothing at all happens
// before the graphics engine exists. Returns 0.
long MyMsgBox(const QString& Prompt, long Buttons, const QString& title, const MsgBoxOptions& options = {});
// Boxes of three and four choices, each carrying its own code; while
// spectating only a "Spectating" notice. The four-choice box is tagged "4way".
long MyMsgBox3(const QString& Prompt, const QString& title, long op1, const QString& t1, long op2,
               const QString& t2, long op3, const QString& t3);
long MyMsgBox4(const QString& Prompt, const QString& title, long op1, const QString& t1, long op2,
               const QString& t2, long op3, const QString& t3, long op4, const QString& t4);

// Closes every open box whose caption is title; every box when title is "".
void ClearMessage(const QString& title);
// Closes every box in StackedForms.
void UnloadStackedForms();
// Closes the information boxes (kind 0) that are not critical.
void UnloadNonCriticalStacked();

// The first slot whose box is closed or hidden, else a new slot at the top.
int16_t FreeMessageForm();
// Puts a new box where boxes of its kind were last left in this layout, or
// centred across at 40 % of the screen's height.
void PlaceMessageForm(StackForm& box);
// Remembers where every visible box stands, by kind, for layout (the
// keep-alive timer calls it each second with the engine's current layout).
void RememberMessagePositions(int16_t layout);

// The welcome question of mode 116: an open four-choice box is closed first.
void WelcomeQuestion();
// The open four-choice box, or nullptr.
StackForm* OpenWelcomeBox();
