#pragma once
// The x and y of a table's balls, side by side by index, for the pair
// search's nearness test: which balls lie within a margin of a point on x
// and on y, worked out four balls at a time.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/vector_math.h"
#include "physics/lane_bits.h"
#include "physics/table_state.h"

class BallPlaces {
public:
    static_assert(MaxBalls < 32, "a ball's bit lies in 32 bits");
    // Ball i's place (1 <= i <= MaxBalls).
    __attribute__((always_inline)) void Put(int i, const Vec3& position) {
        std::memcpy(&xy_[static_cast<size_t>(2 * i)], &position.x, 2 * sizeof(float));
    }
    // Done after Put for balls 1..last (last <= MaxBalls): ball 0's place and those
    // past the last ball are NaN, near nothing.
    __attribute__((always_inline)) void Close(int last) {
        groups_ = last / 4 + 1;
        constexpr float none = std::numeric_limits<float>::quiet_NaN();
        const Lanes nones = {none, none, none, none};
        xy_[0] = xy_[1] = none;
        // The places of the three balls after the last, and beyond.
        std::memcpy(&xy_[static_cast<size_t>(2 * (last + 1))], &nones, sizeof nones);
        std::memcpy(&xy_[static_cast<size_t>(2 * (last + 1) + 4)], &nones, sizeof nones);
    }
    // The balls, as bits by index, whose x and y both lie less than margin
    // from x and y: std::fabs(b.x - x) < margin && std::fabs(b.y - y) <
    // margin. Each lane takes the same difference, clears its sign bit as
    // std::fabs does and makes the same ordered comparison (false for NaN),
    // so the bits are those of the test made ball by ball.
    __attribute__((always_inline)) uint32_t Near(float x, float y, float margin) const {
        const Lanes px = {x, x, x, x};
        const Lanes py = {y, y, y, y};
        const Lanes reach = {margin, margin, margin, margin};
        const LaneMask magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
        uint32_t near = 0;
        for (int g = 0; g < groups_; ++g) {
            Lanes lo, hi;
            std::memcpy(&lo, &xy_[static_cast<size_t>(8 * g)], sizeof lo);
            std::memcpy(&hi, &xy_[static_cast<size_t>(8 * g + 4)], sizeof hi);
            const Lanes bx = __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
            const Lanes by = __builtin_shufflevector(lo, hi, 1, 3, 5, 7);
            const Lanes dx = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(bx - px) & magnitude);
            const Lanes dy = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(by - py) & magnitude);
            near |= static_cast<uint32_t>(LaneBits((dx < reach) & (dy < reach))) << (4 * g);
        }
        return near;
    }

private:
    using Lanes = FloatLanes;

    // x, y of ball 0, then of ball 1, ... and of four balls past the last
    // there can be.
    alignas(16) std::array<float, 2 * (MaxBalls + 1) + 8> xy_;
    // The groups of four balls that hold balls 0..last.
    int groups_ = 0;
};
