// The update service's two computed files on the web service:
// update7/version.txt is the host's published file (web/update7/version.txt)
// when there is one, else this program's own version, so a program of the
// same build is offered nothing; update7/update.txt is the published list,
// else an empty one ("All up to date !"). Every other update file (the
// signatures, the files the list names) is an ordinary file under web/.
#include <QFile>

#include "protocol/program_version.h"
#include "platform/system/file_paths.h"
#include "web_service.h"

namespace {

WebReply PublishedOr(const WebRequest& r, const QString& name, const QByteArray& otherwise) {
    QFile published(platform::FindFile(r.dataFolder + QStringLiteral("web/update7/") + name));
    if (published.open(QIODevice::ReadOnly)) return {200, "text/plain", published.readAll()};
    return {200, "text/plain", otherwise};
}

const WebPageRegistration version(QStringLiteral("/update7/version.txt"), [](const WebRequest& r) {
    return PublishedOr(r, QStringLiteral("version.txt"), MyVersion().toLatin1());
});

const WebPageRegistration list(QStringLiteral("/update7/update.txt"),
                               [](const WebRequest& r) { return PublishedOr(r, QStringLiteral("update.txt"), {}); });

}  // namespace
