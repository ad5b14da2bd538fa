// The player's profile page the lobby shows over its grid: a POST to
// support/miniprofile2.aspx with the form HisID, myID, lan, gt, lvl, HisGUID,
// myGUID (Windows-1252, form-encoded) answers a page for the player HisID:
// their flag and name, their message language, a link to close.htm (which
// closes the pane) and two challenge links carrying the level asked (lvl),
// forpoints and wouldwin. An unknown player gives a page saying so, with
// the close link. The flag pictures come from the program's built data
// beside this program and are copied into web/flags/ when first shown.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

#include "accounts.h"
#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "web_service.h"

namespace {

// Points a win for points is worth.
constexpr int kWouldWin = 10;

// The flag picture's address, copied into the web folder when first asked.
QString FlagAddress(const QString& dataFolder, const QString& country) {
    if (country.isEmpty() || !platform::IsBareName(country + QStringLiteral(".gif"))) return QString();
    const QString name = country.toLower() + QStringLiteral(".gif");
    const QString target = dataFolder + QStringLiteral("web/flags/") + name;
    if (!QFileInfo::exists(target)) {
        QFile source(QCoreApplication::applicationDirPath() + QStringLiteral("/data/flags/") + name);
        if (!source.open(QIODevice::ReadOnly)) return QString();
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(source.readAll()) < 0) return QString();
    }
    return QStringLiteral("/flags/") + name;
}

const WebPageRegistration profile(QStringLiteral("/support/miniprofile2.aspx"), [](const WebRequest& r) {
    const QHash<QString, QString> form = FormFields(r.body);
    const QString close = QStringLiteral("<p><a href=\"/close.htm\">Close</a></p>\n");
    bool ok = false;
    const int32_t id = form.value(QStringLiteral("HisID")).trimmed().toInt(&ok);
    const std::optional<Account> who = ok && id > 0 ? Accounts(r.dataFolder).ForId(id) : std::nullopt;
    if (!who) return WebReply{200, "text/html", SupportPage(QStringLiteral("<p>No player is selected.</p>\n") + close)};
    const int level = form.value(QStringLiteral("lvl")).trimmed().toInt();
    const QString flag = FlagAddress(r.dataFolder, who->country);
    QString body = QStringLiteral("<h1>");
    if (!flag.isEmpty()) body += QStringLiteral("<img src=\"") + flag + QStringLiteral("\"> ");
    body += who->name.toHtmlEscaped() + QStringLiteral("</h1>\n");
    body += QStringLiteral("<p>Player number %1").arg(id);
    if (!who->language.isEmpty()) body += QStringLiteral(", writes in ") + who->language.toHtmlEscaped();
    body += QStringLiteral("</p>\n");
    const QString challenge = QStringLiteral("/support/challenge.aspx?id=%1&amp;lvl=%2&amp;forpoints=%3&amp;wouldwin=%4");
    body += QStringLiteral("<p><a href=\"") + challenge.arg(id).arg(level).arg(1).arg(kWouldWin) +
            QStringLiteral("\">Challenge for points</a> | <a href=\"") + challenge.arg(id).arg(level).arg(0).arg(0) +
            QStringLiteral("\">Challenge for fun</a></p>\n") + close;
    return WebReply{200, "text/html", SupportPage(body)};
});

}  // namespace
