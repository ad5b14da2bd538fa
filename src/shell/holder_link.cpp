// The main window's answers about the on-line link's state.
#include "online/link/link_state.h"
#include "shell/holder.h"

bool Holder::GameDataBufferEmpty() const { return Link().GameDataBuffer.isEmpty(); }

void Holder::StopSpectating() { Link().Spectating = false; }
