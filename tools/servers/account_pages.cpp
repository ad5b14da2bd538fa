// The account pages the program's account window shows, under support/:
//
//   signin.aspx        POST "?GUID=" guid "&lan=" .. "&mac=" .. "&ID=" ..
//                      (Windows-1252, form-encoded; "?GUID" is its first
//                      key): finds or makes the installation's account and
//                      answers 303 to account.aspx?g= guid "^ID=" id, and
//                      "^PN=" name "^HND=" hand once the player chose a name
//   account.aspx       ?g= guid ...: the name, rating, wins and losses; until
//                      a name is chosen, a form (name, handicap) posted to
//                      setname.aspx; then the link "Go to the waiting room",
//                      the same address ending "^WR=1"
//   setname.aspx       POST g, name, hand: a name of 2 to 16 letters, digits,
//                      blanks, "-", "_" that no other account has in any
//                      letter case is stored and answered 303 as the sign-in
//                      is; otherwise the account page again with the reason
//   leagueleaders.aspx every account by rating, the best first
//
// The program reads the parts after "^" of the address it lands on, so an
// address carries the name as it stands (a chosen name holds no "^", "&" or
// "#"). Ratings come from the recorded results (result_table.h).
#include <QUrl>
#include <algorithm>

#include "accounts.h"
#include "result_table.h"
#include "web_service.h"

namespace {

const QString kAccountPage = QStringLiteral("/support/account.aspx");

QString Escaped(const QString& s) { return s.toHtmlEscaped(); }

// The installation's identity in an account address: "g=" up to the first "^".
QString GuidOf(const QString& query) {
    const QString first = query.section(QLatin1Char('^'), 0, 0);
    return first.startsWith(QLatin1String("g=")) ? first.mid(2) : QString();
}

// The account page's address for an account (the identity encoded so that it
// stays one part), and the parts the program reads.
QString AccountAddress(const QString& guid, const Account& a) {
    QString address = kAccountPage + QStringLiteral("?g=") + QString::fromLatin1(QUrl::toPercentEncoding(guid)) +
                      QStringLiteral("^ID=") + QString::number(a.id);
    if (a.chosen) address += QStringLiteral("^PN=") + a.name + QStringLiteral("^HND=") + a.hand;
    return address;
}

WebReply SeeOther(const QString& address) { return WebReply{303, "text/html", QByteArray(), address.toUtf8()}; }

WebReply Unknown() {
    return WebReply{200, "text/html", SupportPage(QStringLiteral("<p>This installation has no account here.</p>\n"))};
}

WebReply AccountPage(const WebRequest& r, const QString& guid, const Account& a, const QString& reason = QString()) {
    const ResultTable results = ResultTable::Load(r.dataFolder + QStringLiteral("results.txt"));
    QString body = QStringLiteral("<h1>My Account</h1>\n<table>\n");
    const auto row = [&](const char* label, const QString& value) {
        body += QStringLiteral("<tr><td>") + QString::fromLatin1(label) + QStringLiteral("</td><td>") + Escaped(value) +
                QStringLiteral("</td></tr>\n");
    };
    row("Name", a.name);
    row("Rating", QString::number(results.Points(a.id)));
    row("Wins", QString::number(results.Wins(a.id)));
    row("Losses", QString::number(results.Losses(a.id)));
    body += QStringLiteral("</table>\n");
    if (!a.chosen) {
        if (!reason.isEmpty()) body += QStringLiteral("<p><b>") + Escaped(reason) + QStringLiteral("</b></p>\n");
        body += QStringLiteral(
                    "<form method=\"post\" action=\"setname.aspx\">\n<input type=\"hidden\" name=\"g\" value=\"") +
                Escaped(guid) +
                QStringLiteral("\">\n<p>Choose your name: <input type=\"text\" name=\"name\" id=\"name\" maxlength=\"16\"></p>\n"
                               "<p>Handicap: <select name=\"hand\" id=\"hand\"><option value=\"False\">No</option>"
                               "<option value=\"True\">Yes</option></select></p>\n"
                               "<p><input type=\"submit\" id=\"choose\" value=\"Choose\"></p>\n</form>\n");
    } else {
        body += QStringLiteral("<p><a id=\"wr\" href=\"") + Escaped(AccountAddress(guid, a)) +
                QStringLiteral("^WR=1\">Go to the waiting room</a></p>\n");
    }
    return WebReply{200, "text/html", SupportPage(body)};
}

const WebPageRegistration signin(QStringLiteral("/support/signin.aspx"), [](const WebRequest& r) {
    const QHash<QString, QString> form = FormFields(r.body);
    const QString guid = form.value(QStringLiteral("?GUID"), form.value(QStringLiteral("GUID"))).trimmed();
    const std::optional<Account> a = Accounts(r.dataFolder).ForGuid(guid, r.peer);
    if (!a) return Unknown();
    return SeeOther(AccountAddress(guid, *a));
});

const WebPageRegistration account(kAccountPage, [](const WebRequest& r) {
    const QString guid = GuidOf(r.query);
    const std::optional<Account> a = Accounts(r.dataFolder).FindGuid(guid);
    return a ? AccountPage(r, guid, *a) : Unknown();
});

const WebPageRegistration setname(QStringLiteral("/support/setname.aspx"), [](const WebRequest& r) {
    const QHash<QString, QString> form = FormFields(r.body);
    const QString guid = form.value(QStringLiteral("g"));
    const Accounts accounts(r.dataFolder);
    const std::optional<Account> a = accounts.FindGuid(guid);
    if (!a) return Unknown();
    if (a->chosen) return SeeOther(AccountAddress(guid, *a));
    const QString reason = accounts.ChooseName(a->id, form.value(QStringLiteral("name")).trimmed(),
                                               form.value(QStringLiteral("hand")) == QLatin1String("True"));
    if (!reason.isEmpty()) return AccountPage(r, guid, *a, reason);
    return SeeOther(AccountAddress(guid, *accounts.ForId(a->id)));
});

const WebPageRegistration leaders(QStringLiteral("/support/leagueleaders.aspx"), [](const WebRequest& r) {
    const ResultTable results = ResultTable::Load(r.dataFolder + QStringLiteral("results.txt"));
    std::vector<Account> all = Accounts(r.dataFolder).All();
    std::stable_sort(all.begin(), all.end(),
                     [&](const Account& x, const Account& y) { return results.Points(x.id) > results.Points(y.id); });
    QString body = QStringLiteral("<h1>League leaders</h1>\n<table>\n<tr><th>#</th><th>Name</th><th>Rating</th>"
                                  "<th>Wins</th><th>Losses</th></tr>\n");
    int place = 0;
    for (const Account& a : all) {
        body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(++place)
                    .arg(Escaped(a.name))
                    .arg(results.Points(a.id))
                    .arg(results.Wins(a.id))
                    .arg(results.Losses(a.id));
    }
    body += QStringLiteral("</table>\n");
    return WebReply{200, "text/html", SupportPage(body)};
});

}  // namespace
