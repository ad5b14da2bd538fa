#pragma once
// What every harness needs around a reader: one application (offscreen, no
// sound output), a game context whose states are installed, fresh program and
// data folders, and a window that records the boxes it is asked to show.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "foundation/window_services.h"
#include "context/game_context.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

struct FuzzWorld {
    FuzzWorld();
    GameContext ctx;
    TestFolders folders;  // after the context: its folders are the ones in use
    RecordingWindow window;
};

// The world, made on the first call and kept for the whole run. Each call
// starts an input: the window's records are emptied and posted events run.
FuzzWorld& FuzzingWorld();

// The input as a file's bytes.
inline QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The scramble source every harness and the corpus writer use, so that a
// seed hive.dat reads back.
constexpr double kFuzzVolserial = 12345;
// The balls on the table when a ball snapshot file is read.
constexpr int16_t kFuzzBalls = 16;
