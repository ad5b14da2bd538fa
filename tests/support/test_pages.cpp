/*
 * Writes each page to a new file (page1.htm, page2.htm and so on) in one temporary folder shared
 * by the calls, then navigates the browser there.
 */
#include "support/test_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/web/web_browser.h"

void ShowTestPage(platform::WebBrowser& browser, const QString& html) {
    static QTemporaryDir folder;
    static int n = 0;
    const QString path = folder.path() + QStringLiteral("/page%1.htm").arg(++n);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(html.toUtf8());
    f.close();
    browser.SetFileFolder(folder.path());
    browser.Navigate(QUrl::fromLocalFile(path).toString());
}
