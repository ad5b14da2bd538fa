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

#include "platform/gfx/d3dx_types.h"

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

// x, y and z of v in lanes 0 to 2, w in lane 3.
[[gnu::always_inline]] inline FloatLanes LanesOf(const Vec3& v, float w) {
#if defined(__SSE2__)
    // x and y with one load, z and w paired, then the pairs side by side.
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
    return std::bit_cast<FloatLanes>(_mm_movelh_ps(xy, _mm_unpacklo_ps(_mm_load_ss(&v.z), _mm_set_ss(w))));
#else
    return FloatLanes{v.x, v.y, v.z, w};
#endif
}
