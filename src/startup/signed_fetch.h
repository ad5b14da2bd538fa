#pragma once
// Fetching a published file together with its signature file
// ("<remote>.sig", see platform/system/signature.h) and trusting the bytes
// only when the signature verifies under the publisher's key.
#include <QByteArray>
#include <QString>

class UpdateWindow;

// The update server's address of a remote path: the base address followed
// by the path as written ("/update7/x.scn" or "update7/x.scn").
QString UpdateAddress(const UpdateWindow& window, const QString& remote);

// The bytes at remote, verified; version receives the signed version.
// Throws ProgramError when either fetch fails, no key is set, or the
// signature does not verify.
QByteArray FetchSignedBytes(UpdateWindow& window, const QString& remote, QString* version = nullptr);

// Fetches remote's signature file and checks it on bytes already fetched
// from remote; throws as FetchSignedBytes does.
void VerifyFetchedBytes(UpdateWindow& window, const QString& remote, const QByteArray& bytes,
                        QString* version = nullptr);
