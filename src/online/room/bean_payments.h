#pragma once
// Bean payments from the lobby: the Pay button asks the room server for the
// player's balance; its BALANCE answer (stored in Room().Balance) runs
// PayBeans, which asks the amount and a message, checks them against the
// balance and the limit of one payment and queues
//
//     "PAY^" payer "^" payee "^ " amount "^" check "^" message "]"
//
// The check number lets the room server recognise a payment made by this
// program: PayCheckNumber of payer, payee and amount, with the multiplier of
// the setting "PayCheck" (kPayCheckMultiplier when unset); the room service
// uses the same function with its own option.
#include <QString>
#include <cstdint>

constexpr int32_t kPayCheckMultiplier = 40503;
constexpr int16_t kMaxPayment = 100;
constexpr int kPaymentMessageLength = 100;

void BtnPay_Click();
void PayBeans();

// ((payer * m + payee) * m + amount) * m in 32-bit two's complement.
int32_t PayCheckNumber(int32_t payer, int32_t payee, int32_t amount, int32_t multiplier);
// The multiplier this program uses.
int32_t PayCheckMultiplier();
// The message as it goes: its first 100 characters, "cunt", "fuck" and
// "wanker" masked in that order ignoring case, escaped for the line.
QString PaymentMessage(const QString& typed);
