#pragma once
// Resolving the contacts that the event search recorded for the current
// sub-step.
#include <cstdint>

// Reacts every ball whose EventTime is the sub-step's EarliestFraction, in
// index order. The reaction (bounces off balls, cushions and the cue, the
// referee's first-contact rule, the table sounds) is not built yet: the
// contacts stay recorded and nothing moves, so a ball that meets something
// stops just short of it.
void Processcontacts();
