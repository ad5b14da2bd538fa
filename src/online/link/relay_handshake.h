#pragma once
// Signing on with the relay ("Vantor" in the waiting room's captions); its
// answers are taken by relay_answers.h.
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
