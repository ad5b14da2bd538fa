// The update signer: makes the publisher's key pair and the signature files
// ("<file>.sig") the program checks before it trusts an update.
//
//     signer keys <name>                      writes <name>.pub (the public key,
//                                             for the setting "UpdateKey") and
//                                             <name>.key (the private key, kept
//                                             by the publisher, readable only by
//                                             its owner)
//     signer sign <name>.key <file> [version] writes <file>.sig for version
//                                             (default: this build's version)
//
// See src/platform/system/signature.h for the signature file.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "protocol/program_version.h"
#include "platform/system/file_paths.h"
#include "platform/system/signature.h"

namespace {

int Fail(const QString& why) {
    std::fprintf(stderr, "signer: %s\n", qPrintable(why));
    return 1;
}

int Usage() {
    return Fail(QStringLiteral("usage: signer keys <name> | signer sign <name>.key <file> [version]"));
}

int MakeKeys(const QString& name) {
    const auto keys = platform::MakeSigningKeys();
    if (!keys) return Fail(QStringLiteral("no key pair could be made"));
    // The private key is written before anyone else could read it.
    QFile key(name + QStringLiteral(".key"));
    if (key.exists()) return Fail(key.fileName() + QStringLiteral(" exists; it is not replaced"));
    if (!key.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        key.write(keys->privateKey + '\n') < 0 || !key.flush())
        return Fail(QStringLiteral("cannot write ") + key.fileName());
    key.close();
    if (const auto failure = platform::WriteWholeFile(name + QStringLiteral(".pub"), keys->publicKey + '\n'))
        return Fail(QStringLiteral("cannot write ") + name + QStringLiteral(".pub: ") + *failure);
    std::printf("%s\n", keys->publicKey.constData());
    return 0;
}

int Sign(const QString& keyFile, const QString& file, const QString& version) {
    if (!IsVersionText(version)) return Fail(QStringLiteral("not a version: ") + version);
    QFile key(keyFile), target(file);
    if (!key.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + keyFile);
    if (!target.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + file);
    const QByteArray signature = platform::MakeSignatureFile(key.readAll().trimmed(), version, target.readAll());
    if (signature.isEmpty()) return Fail(keyFile + QStringLiteral(" is not a private key"));
    if (const auto failure = platform::WriteWholeFile(file + QStringLiteral(".sig"), signature))
        return Fail(QStringLiteral("cannot write ") + file + QStringLiteral(".sig: ") + *failure);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() == 2 && a[0] == QLatin1String("keys")) return MakeKeys(a[1]);
    if ((a.size() == 3 || a.size() == 4) && a[0] == QLatin1String("sign"))
        return Sign(a[1], a[2], a.size() == 4 ? a[3] : MyVersion());
    return Usage();
}
