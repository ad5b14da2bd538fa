#pragma once
// Ed25519 signatures of published files (OpenSSL's libcrypto). Keys and
// signatures travel as base64 text: a public key is the 32 bytes of the raw
// key, a private key the 32 bytes of its seed, a signature 64 bytes.
//
// A signed file travels with a signature file "<file>.sig" beside it:
//
//     line 1   the version the file belongs to ("7.0.1"), ending in LF
//     line 2   the base64 signature of line 1's text, one LF and the file's
//              bytes, ending in LF
//
// (a CR before either LF is allowed and not part of the line). The version is
// signed with the bytes, so a signature cannot be moved to another version.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

struct SigningKeys {
    QByteArray publicKey;   // base64
    QByteArray privateKey;  // base64
};

// A fresh key pair; nothing when the library cannot make one.
std::optional<SigningKeys> MakeSigningKeys();

// The base64 signature of message under privateKey; empty when the key is
// not a valid private key.
QByteArray SignBytes(const QByteArray& privateKey, const QByteArray& message);

// True when signature (base64) is privateKey's signature of message for the
// public key publicKey (base64). Any malformed input is false.
bool VerifyBytes(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// The signature file of bytes for version; empty when the key is not valid
// or the version holds a line break.
QByteArray MakeSignatureFile(const QByteArray& privateKey, const QString& version, const QByteArray& bytes);

// What a signature file says about bytes.
struct SignatureCheck {
    bool verified = false;
    QString version;  // line 1, when the file has the two lines
    QString reason;   // why it did not verify
};

// Checks a signature file against the bytes it signs under publicKey.
SignatureCheck CheckSignatureFile(const QByteArray& publicKey, const QByteArray& signatureFile,
                                  const QByteArray& bytes);

}  // namespace platform
