#pragma once
// The servers' secret: 32 random bytes kept (as hex) in secret.key of the
// data folder, made from the system's cryptographic random source the first
// time it is needed and readable by the servers' user only. It keys the
// digest that stands for a player where other players see it, so a player's
// public key tells nothing about the identity that signs the player in.
#include <QByteArray>
#include <QString>

// The secret of the data folder (ends in "/"); empty when it can be neither
// read nor made.
QByteArray ServerSecret(const QString& dataFolder);

// The key other players see for an account whose stored key is storedKey:
// HMAC-SHA256 of it under the folder's secret, in lower-case hex.
QString PublicPlayerKey(const QString& dataFolder, const QString& storedKey);
