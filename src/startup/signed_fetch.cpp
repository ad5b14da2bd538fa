/*
 * Builds update addresses, downloads files and accepts the bytes only after their signature file
 * has been checked. FetchSignedBytes downloads and then calls VerifyFetchedBytes; a refusal is a
 * thrown error, so bytes it returns have passed the check.
 */
#include "startup/signed_fetch.h"

#include "platform/system/program_error.h"
#include "platform/system/signature.h"
#include "startup/update_window.h"

QString UpdateAddress(const UpdateWindow& window, const QString& remote) {
    return window.BaseAddress() + (remote.startsWith(QLatin1Char('/')) ? remote : QLatin1Char('/') + remote);
}

QByteArray FetchSignedBytes(UpdateWindow& window, const QString& remote, QString* version) {
    const QByteArray bytes = window.FetchBytes(UpdateAddress(window, remote));
    VerifyFetchedBytes(window, remote, bytes, version);
    return bytes;
}

void VerifyFetchedBytes(UpdateWindow& window, const QString& remote, const QByteArray& bytes, QString* version) {
    const QByteArray key = window.PublisherKey();
    // Tested before the signature is fetched, so a missing or blank key costs no request.
    if (key.trimmed().isEmpty()) RaiseError(QStringLiteral("No publisher key is set (setting UpdateKey)"));
    QByteArray signature;
    try {
        signature = window.FetchBytes(UpdateAddress(window, remote + QStringLiteral(".sig")));
    } catch (const ProgramError& e) {
        RaiseError(remote + QStringLiteral(" is not signed: ") + e.Description());
    }
    const platform::SignatureCheck check = platform::CheckSignatureFile(key, signature, bytes);
    if (!check.verified) RaiseError(remote + QStringLiteral(" failed its signature check: ") + check.reason);
    // Written only after the check has passed; on a throw the caller's string is untouched.
    if (version) *version = check.version;
}
