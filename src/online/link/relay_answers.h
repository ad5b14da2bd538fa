#pragma once
// The relay's two answers: "INDEX^" n gives this program its relay index
// (MyIndex), "OPPO^" n the opponent's (OpponentIndex of the current game)
// once the two programs have asked to be paired. Both are taken at any time,
// never while spectating.
#include <QString>

// "INDEX^" n (not while spectating): MyIndex := n, read as a leading
// number. True when d was that answer.
bool TakeIndexReply(const QString& d);
// "OPPO^" n (not while spectating): with no opponent yet, OpponentIndex := n,
// the opponent not conceded, "Received index of " name " as " n logged and
// the link's queues made new (NewLinkQueues); with one, only "received " d " when oppo was
// already " index " (ignored)" logged. True when d was that answer.
bool TakeOppoReply(const QString& d);
