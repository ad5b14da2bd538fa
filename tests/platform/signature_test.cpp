// Ed25519 signatures and the signature file of published files.
#include <gtest/gtest.h>

#include "platform/system/signature.h"

using namespace platform;

namespace {

// Gives each test two separately made key pairs: keys signs and verifies, while other stands for a
// different publisher whose public key must not accept what keys signed.
class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto k = MakeSigningKeys();
        // Key making can fail, so the result is checked before it is dereferenced; a fatal failure
        // here also keeps the test body from running with empty keys.
        ASSERT_TRUE(k);
        keys = *k;
        auto o = MakeSigningKeys();
        ASSERT_TRUE(o);
        other = *o;
    }
    SigningKeys keys, other;
    // The length is given because the text holds a zero byte: 16 characters, CR LF, the zero and
    // 11 more make 30. Without it the array would stop at the zero.
    const QByteArray bytes = QByteArray("the file's bytes\r\n\0with a zero", 30);
};

TEST_F(SignatureTest, SignedFileVerifiesAndCarriesItsVersion) {
    const QByteArray sig = MakeSignatureFile(keys.privateKey, QStringLiteral("7.0.1"), bytes);
    ASSERT_TRUE(sig.startsWith("7.0.1\n"));
    const SignatureCheck check = CheckSignatureFile(keys.publicKey, sig, bytes);
    EXPECT_TRUE(check.verified) << check.reason.toStdString();
    EXPECT_EQ(check.version, QStringLiteral("7.0.1"));
    // Line ends of CR LF (a file that passed through another system) are the same file.
    QByteArray crlf = sig;
    // Only the signature file's line ends change here; the signed bytes must still match exactly,
    // their own CR LF included.
    crlf.replace("\n", "\r\n");
    EXPECT_TRUE(CheckSignatureFile(keys.publicKey, crlf, bytes).verified);
}

TEST_F(SignatureTest, AnythingChangedFailsToVerify) {
    const QByteArray sig = MakeSignatureFile(keys.privateKey, QStringLiteral("7.0.1"), bytes);
    QByteArray changedByte = bytes;
    changedByte[3] = 'X';
    QByteArray otherVersion = sig;
    // The version line is covered by the signature, so passing 7.0.1's signature off as 7.0.2's
    // has to fail.
    otherVersion.replace("7.0.1", "7.0.2");
    QByteArray flippedSignature = sig;
    // Picking B when the character is already A guarantees a real change. Ten from the end lies
    // before the base64 padding, so the signature itself differs.
    flippedSignature[sig.size() - 10] = flippedSignature[sig.size() - 10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        // Each row spoils just one of these three inputs and leaves the other two as in the
        // verifying call, so a refusal can be put down to that input.
        QByteArray key, signatureFile, bytes;
    } cases[] = {
        {"a changed byte", keys.publicKey, sig, changedByte},
        {"a byte more", keys.publicKey, sig, bytes + 'x'},
        {"no bytes", keys.publicKey, sig, QByteArray()},
        {"another version line", keys.publicKey, otherVersion, bytes},
        {"a changed signature", keys.publicKey, flippedSignature, bytes},
        {"another publisher's key", other.publicKey, sig, bytes},
        {"the private key as the public one", keys.privateKey + "x", sig, bytes},
        {"an empty key", QByteArray(), sig, bytes},
        {"one line only", keys.publicKey, QByteArray("7.0.1\n"), bytes},
        {"no line end", keys.publicKey, sig.trimmed().replace('\n', ' '), bytes},
        {"a third line", keys.publicKey, sig + "more\n", bytes},
        {"an empty file", keys.publicKey, QByteArray(), bytes},
        {"not base64", keys.publicKey, QByteArray("7.0.1\n!!!!\n"), bytes},
    };
    for (const Case& c : cases) {
        const SignatureCheck check = CheckSignatureFile(c.key, c.signatureFile, c.bytes);
        EXPECT_FALSE(check.verified) << c.what;
        // A refusal must also say why, even for empty or malformed input.
        EXPECT_FALSE(check.reason.isEmpty()) << c.what;
    }
}

TEST_F(SignatureTest, BadKeysSignNothing) {
    EXPECT_TRUE(SignBytes(QByteArray("not a key"), bytes).isEmpty());
    EXPECT_TRUE(SignBytes(keys.publicKey + keys.publicKey, bytes).isEmpty());
    // A line end inside the version would add a line to the file and blur where the signature
    // starts, so nothing is made.
    EXPECT_TRUE(MakeSignatureFile(keys.privateKey, QStringLiteral("7.0\n1"), bytes).isEmpty());
    // SignBytes returns the bare signature, without a version line or base64 text, which is the
    // form VerifyBytes takes.
    const QByteArray raw = SignBytes(keys.privateKey, bytes);
    EXPECT_TRUE(VerifyBytes(keys.publicKey, bytes, raw));
    EXPECT_FALSE(VerifyBytes(other.publicKey, bytes, raw));
}

}  // namespace
