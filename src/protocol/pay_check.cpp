/*
 * Chains multiplications and additions in unsigned arithmetic, where overflow wraps instead of
 * being undefined as it is for signed numbers.
 */
#include "protocol/pay_check.h"

int32_t PayCheckNumber(int32_t payer, int32_t payee, int32_t amount, int32_t multiplier) {
    const uint32_t m = static_cast<uint32_t>(multiplier);
    uint32_t h = static_cast<uint32_t>(payer) * m + static_cast<uint32_t>(payee);
    h = h * m + static_cast<uint32_t>(amount);
    return static_cast<int32_t>(h * m);
}
