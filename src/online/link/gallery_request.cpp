/*
 * Builds the text request that describes an uploaded shot from the caller's arguments and the
 * link's installation and user ids, and turns request text into the bytes that go out.
 */
#include "online/link/gallery_request.h"

#include "protocol/program_version.h"
#include "online/link/link_state.h"
#include "platform/system/ansi.h"

QString GalleryDescription(int32_t galleryId, const QString& description, bool problemReport,
                           bool showToEveryone) {
    const LinkState& link = Link();
    QString text = description;
    // A caret left in the text would shift the fields after it, so "a^b" goes out as "a|b".
    text.replace(QLatin1Char('^'), QLatin1Char('|'));
    const QString publicFlag = !problemReport && showToEveryone ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("GDESC^") + QString::number(galleryId) + QLatin1Char('^') + text + QLatin1Char('^') +
           link.myGUID + QLatin1Char('^') + QString::number(link.UserID) + QLatin1Char('^') + MyVersion() +
           QLatin1Char('^') + (problemReport ? QStringLiteral("Y") : QStringLiteral("0")) + QLatin1Char('^') +
           publicFlag;
}

QByteArray GameServerText(const QString& request) { return platform::ToAnsi(request); }
