#pragma once
// A bean payment's limits and its check number, which lets the room server
// recognise a payment made by this program: PayCheckNumber of payer, payee
// and amount with a multiplier both ends agree on (kPayCheckMultiplier unless
// the player's setting or the room service's option says otherwise).
#include <cstdint>

constexpr int32_t kPayCheckMultiplier = 40503;
constexpr int16_t kMaxPayment = 100;

// ((payer * m + payee) * m + amount) * m in 32-bit two's complement.
int32_t PayCheckNumber(int32_t payer, int32_t payee, int32_t amount, int32_t multiplier);
