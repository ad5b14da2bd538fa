#pragma once
// Small wave files made in the tests: a RIFF header, a PCM format chunk and
// the sound data, nothing stored in the repository.
#include <QByteArray>

// A PCM wave file holding dataBytes bytes of sound data (a quiet ramp).
QByteArray MakeWave(int channels, int samplesPerSec, int bitsPerSample, int dataBytes);

// The sound data MakeWave puts in such a file.
QByteArray WaveSoundData(int bitsPerSample, int dataBytes);
