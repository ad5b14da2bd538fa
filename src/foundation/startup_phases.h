#pragma once
// How long the program's start takes, phase by phase: each phase's end is a
// log line with the milliseconds since the program started and since the
// previous phase ("Start-up: <phase> at <t> ms (+<d> ms)"), so a slow start
// can be read in the run's log.

// Starts the count; the program's entry point calls it first.
void StartPhaseClock();
// Logs the end of a phase (the count starts itself if need be).
void LogStartupPhase(const char* phase);
