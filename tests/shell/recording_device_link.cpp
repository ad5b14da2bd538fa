// The recording graphics device of the engine tests, built into this
// folder's test program too.
#include "engine/recording_device.cpp"
