#pragma once
// The action codes that the message boxes' buttons carry (ButtonOpcode).
// StackButton carries out the decision of the button pressed: the referee's
// own codes go to the referee, the others act here.
#include <QString>
#include <cstdint>

// ButtonOpcode values.
enum ButtonOpcode : int32_t {
    kNothing = 0,
    kMoreTime = 1,
    kClaimWin = 2,
    kNoAction = 3,
    kConcedeFrame = 17,
    kCloseProgram = 19,
    kAcceptRoomLoss = 21,
    kConcedeAndClose = 23,
    kAbandonAfterTimeOut = 25,
    kPlayForFun = 26,
    kPlayForPoints = 29,
    kAcceptBreak = 30,
    kDeclineBreak = 31,
    kPlayOnLine = 33,
    kPlayGuest = 34,
    // Not one of the boxes' own codes: the OK of the "Poor Match" notice,
    // which would otherwise leave a new game with nothing to click.
    kAskHowToPlay = 116,
};

// Runs the action of opcode; title (the box's caption) has no effect. An
// unknown code shows the one modal box "Invalid button opcode " & code; an
// error is reported (shown) as "<description> in stackbutton at 0 opcode
// was <code>" and the action stops there.
void StackButton(int32_t opcode, const QString& title = {});
