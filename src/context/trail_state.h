#pragma once
// The ball trails' record: the ribbon of sections behind every moving ball.
// The game context owns one set and installs it; code reaches it through
// Trails(). Laying and drawing the trails is the view rendering's.
#include <array>
#include <cstdint>

#include "engine/vertex_records.h"

// The sections a trail holds.
constexpr int kTrailSections = 50;

struct TrailRecord {
    // Section k is the vertex pair 2k (left of the path) and 2k + 1 (right).
    std::array<TexVertex, 101> vertices{};
    // The section written next, 0 to 49.
    int16_t NextSection = 0;
    // Always 49.
    int16_t LastSection = kTrailSections - 1;
    // The ring has wrapped: sections above NextSection are older ones still shown.
    bool Wrapped = false;
};

// One trail per ball, 0..30 (index = ball).
using TrailState = std::array<TrailRecord, 31>;

TrailState& Trails();
// Installs a set of trails (nullptr restores the built-in one). The caller keeps ownership.
void InstallTrails(TrailState* trails);
