/*
 * Keeps one random secret per data folder, as hex in its secret.key, and derives players' public
 * keys from it with HMAC-SHA256, so a key stays the same across restarts.
 */
#include "server_secret.h"

#include <QFile>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

constexpr int kSecretBytes = 32;

QByteArray Made() {
    QByteArray bytes(kSecretBytes, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace

QByteArray ServerSecret(const QString& dataFolder) {
    static QHash<QString, QByteArray> known;
    const auto it = known.constFind(dataFolder);
    if (it != known.cend()) return it.value();
    const QString file = dataFolder + QStringLiteral("secret.key");
    QByteArray secret;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) secret = QByteArray::fromHex(in.readAll().trimmed());
    if (secret.size() < kSecretBytes) {
        // Also reached when the file exists but cannot be opened.
        if (in.exists()) return QByteArray();  // a damaged secret is never replaced: keys would change
        secret = Made();
        // The file appears only at commit, so a failed write leaves no short secret.key to be
        // refused later.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return QByteArray();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(secret.toHex() + '\n');
        if (!out.commit()) return QByteArray();
    }
    // Failures are not remembered, so the next call tries the file again.
    known.insert(dataFolder, secret);
    return secret;
}

QString PublicPlayerKey(const QString& dataFolder, const QString& storedKey) {
    const QByteArray secret = ServerSecret(dataFolder);
    // An empty secret would give a digest anyone could compute from the stored key.
    if (secret.isEmpty()) return QString();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(storedKey.toUtf8(), secret, QCryptographicHash::Sha256).toHex());
}
