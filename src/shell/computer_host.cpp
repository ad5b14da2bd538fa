#include "shell/computer_host.h"

#include "shell/message_boxes.h"
#include "shell/modes.h"

void ComputerHost::PopMode(int16_t n) { ::PopMode(n); }

void ComputerHost::UnloadStackedForms() { ::UnloadStackedForms(); }
