/*
 * Makes Ed25519 key pairs, signs and checks byte strings with them, and wraps both steps in a
 * two-line signature file. Keys and signatures come in as base64 and pass through Decode, which
 * insists on the exact raw length before OpenSSL gets the bytes. MakeSignatureFile and
 * CheckSignatureFile both build the signed message with SignedText, so a change to its layout
 * makes existing signature files fail. Nothing is kept between calls, and failures come back as
 * empty values or false.
 */
#include "platform/system/signature.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PkeyContextFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The raw bytes of base64 text, when they are exactly n long.
std::optional<QByteArray> Decode(const QByteArray& base64, size_t n) {
    // Outer white space such as a trailing newline is dropped, but a foreign character inside the
    // text fails the decoding, where Qt's default would skip it.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Callers pass OpenSSL a fixed length, so the buffer must hold exactly that much: 31 decoded
    // bytes for a key give nothing.
    if (!decoded || static_cast<size_t>(decoded.decoded.size()) != n) return std::nullopt;
    return decoded.decoded;
}

// The pointer is borrowed, so b has to outlive the OpenSSL call that uses it.
const unsigned char* Bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

Pkey PrivateKey(const QByteArray& privateKey) {
    const auto seed = Decode(privateKey, kKeyBytes);
    if (!seed) return nullptr;
    return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, Bytes(*seed), kKeyBytes));
}

// Line n (0 or 1) of a signature file and where the next one starts.
bool TakeLine(const QByteArray& text, qsizetype& from, QByteArray& line) {
    // A line counts only when its LF is there, so a file cut off before the second LF is refused.
    const qsizetype end = text.indexOf('\n', from);
    if (end < 0) return false;
    line = text.mid(from, end - from);
    // For "7.0.1\r\n" the line becomes "7.0.1" and from moves to 7.
    if (line.endsWith('\r')) line.chop(1);
    from = end + 1;
    return true;
}

// No version holds an LF, so the first LF in the message is the boundary: "7.0.1" and "ab" give
// "7.0.1\nab", which cannot be read as another version with other bytes.
QByteArray SignedText(const QByteArray& version, const QByteArray& bytes) { return version + '\n' + bytes; }

}  // namespace

std::optional<SigningKeys> MakeSigningKeys() {
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    // Null makes OpenSSL allocate the key; key takes ownership once that has worked.
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) return std::nullopt;
    const Pkey key(raw);
    QByteArray pub(kKeyBytes, '\0'), priv(kKeyBytes, '\0');
    size_t pubLen = kKeyBytes, privLen = kKeyBytes;
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pub.data()), &pubLen) != 1 ||
        EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(priv.data()), &privLen) != 1 ||
        pubLen != kKeyBytes || privLen != kKeyBytes)
        return std::nullopt;
    return SigningKeys{pub.toBase64(), priv.toBase64()};
}

QByteArray SignBytes(const QByteArray& privateKey, const QByteArray& message) {
    const Pkey key = PrivateKey(privateKey);
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(EVP_MD_CTX_new());
    // The digest stays null because Ed25519 does its own hashing, and for the same reason the
    // message is passed in one call.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    QByteArray signature(kSignatureBytes, '\0');
    size_t length = kSignatureBytes;
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, Bytes(message),
                       static_cast<size_t>(message.size())) != 1 ||
        length != kSignatureBytes)
        return {};
    return signature.toBase64();
}

bool VerifyBytes(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    const auto raw = Decode(publicKey, kKeyBytes);
    const auto sig = Decode(signature, kSignatureBytes);
    if (!raw || !sig) return false;
    const Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(*raw), kKeyBytes));
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // A mismatch gives 0 and an error may give a negative number, so just 1 counts as a match.
    return EVP_DigestVerify(ctx.get(), Bytes(*sig), kSignatureBytes, Bytes(message),
                            static_cast<size_t>(message.size())) == 1;
}

QByteArray MakeSignatureFile(const QByteArray& privateKey, const QString& version, const QByteArray& bytes) {
    if (version.contains(QLatin1Char('\n')) || version.contains(QLatin1Char('\r'))) return {};
    const QByteArray signature = SignBytes(privateKey, SignedText(version.toUtf8(), bytes));
    if (signature.isEmpty()) return {};
    return version.toUtf8() + '\n' + signature + '\n';
}

SignatureCheck CheckSignatureFile(const QByteArray& publicKey, const QByteArray& signatureFile,
                                  const QByteArray& bytes) {
    SignatureCheck check;
    qsizetype from = 0;
    QByteArray version, signature;
    if (!TakeLine(signatureFile, from, version) || !TakeLine(signatureFile, from, signature) ||
        !signatureFile.mid(from).trimmed().isEmpty()) {
        check.reason = QStringLiteral("The signature file is malformed");
        return check;
    }
    // Filled in before the key and signature are tested, so a version can come back with verified
    // still false.
    check.version = QString::fromUtf8(version);
    if (Decode(publicKey, kKeyBytes) == std::nullopt) {
        check.reason = QStringLiteral("The publisher key is not a valid key");
        return check;
    }
    check.verified = VerifyBytes(publicKey, SignedText(version, bytes), signature);
    if (!check.verified) check.reason = QStringLiteral("The signature does not match");
    return check;
}

}  // namespace platform
