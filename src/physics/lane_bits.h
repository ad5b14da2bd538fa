#pragma once
// The outcome of a comparison of four float lanes side by side, as bits: the
// physics' box and nearness tests make the comparisons of up to four axes or
// balls at once, each lane the very comparison its own test makes (false for
// NaN), and branch once on the bits.
#include <bit>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Four floats side by side.
using FloatLanes = float __attribute__((vector_size(16)));
// A comparison's outcome: every bit of a lane set where it holds, none where
// it fails.
using LaneMask = int32_t __attribute__((vector_size(16)));

// The lanes set in mask, as bits 0 (lane 0) to 3.
[[gnu::always_inline]] inline int LaneBits(LaneMask mask) {
#if defined(__SSE__)
    return _mm_movemask_ps(std::bit_cast<__m128>(mask));
#else
    return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}
