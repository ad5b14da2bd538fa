#pragma once
// The description of a shot sent to the game server's gallery, as a gallery
// entry (the gallery form) or as a problem report: one text request
// "GDESC^" id "^" description "^" installation id "^" user id "^" version
// "^" report flag "^" public flag, without a closing "]". The game server's
// text requests go as Windows-1252 bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>

// The request for entry galleryId: every "^" of the description becomes
// "|" so that it stays one field; the installation id and user id are the
// link's; the report flag is "Y" for a problem report, else "0"; the public
// flag is "1" only for a gallery entry shown to everyone.
QString GalleryDescription(int32_t galleryId, const QString& description, bool problemReport,
                           bool showToEveryone);

// A text request to the game server as the datagram's bytes.
QByteArray GameServerText(const QString& request);
