#pragma once
// Bean payments from the lobby: the Pay button asks the room server for the
// player's balance; its BALANCE answer (stored in Room().Balance) runs
// PayBeans, which asks the amount and a message, checks them against the
// balance and the limit of one payment and queues
//
//     "PAY^" payer "^" payee "^ " amount "^" check "^" message "]"
//
// The check number (protocol/pay_check.h) takes the multiplier of the
// setting "PayCheck" (kPayCheckMultiplier when unset); the room service uses
// the same function with its own option.
#include <QString>
#include <cstdint>

#include "protocol/pay_check.h"

constexpr int kPaymentMessageLength = 100;

void BtnPay_Click();
void PayBeans();

// The multiplier this program uses.
int32_t PayCheckMultiplier();
// The message as it goes: its first 100 characters, "cunt", "fuck" and
// "wanker" masked in that order ignoring case, escaped for the line.
QString PaymentMessage(const QString& typed);
