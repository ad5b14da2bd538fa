#include "input/strike.h"

void Shoot() {}
void whack() {}
