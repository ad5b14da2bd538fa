#pragma once
// Signing on with the relay ("Vantor" in the waiting room's captions) and
// its two answers: "INDEX^" n gives this program its relay index (MyIndex),
// "OPPO^" n the opponent's (OpponentIndex of the current game) once the two
// programs have asked to be paired. Both are taken at any time, never while
// spectating.
#include <QString>

// Up to five attempts, each on a new relay socket (remote host ServerIP,
// remote port RelayPortSetting(), local port chosen by the system): up to
// 2 s for the socket to open (else "UDP sock not open" logged and the box
// "Failure Type C " titled "Connection failed"), "ID^" UserID "^" Iam "^"
// attempt sent, the caption "Vantor - Connection Attempt " n, then events
// run until an index arrives or the attempt's wait passes (2, 3, 4.5, 6.75,
// 10.125 s of the program's clock). With an index: the caption
// "Connected to Vantor on socket " n " in " s.ss " seconds and " k
// " attempt(s)... Loading Players . . .". After five: the critical box
// "Failure type G]]..." titled "Can't connect". A fault ends it with the
// box "Error " n " (" description ")" ... titled "Connection error".
void udpconnect();

// "INDEX^" n (not while spectating): MyIndex := n, read as a leading
// number. True when d was that answer.
bool TakeIndexReply(const QString& d);
// "OPPO^" n (not while spectating): with no opponent yet, OpponentIndex := n,
// the opponent not conceded, "Received index of " name " as " n logged and
// the link's queues made new (NewLinkQueues); with one, only "received " d " when oppo was
// already " index " (ignored)" logged. True when d was that answer.
bool TakeOppoReply(const QString& d);
