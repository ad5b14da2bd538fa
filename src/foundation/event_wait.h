#pragma once
// One step of a wait that keeps events flowing until a deadline (a
// handshake, a connection, a buffer being sent): the program's clock moves
// on 10 ms, then pending events run once, so what arrives is timed when it
// is taken.
void WaitStep();
