/*
 * Works out where the servers are and sends text to the result server. Each address or port comes
 * from the settings, with a built-in value behind it. These defaults are chained: server.txt feeds
 * the server address, which feeds the web address, so one line in that file moves every address
 * that has no setting of its own.
 */
#include "online/link/result_socket.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "online/link/link_state.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "protocol/utf16le_text.h"

QString BuiltInServerIP() {
    QFile file(platform::FindFile(Shared().ProgramFolder + kServerFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return kDefaultServerIP;
    // At most 256 bytes are read, so a longer first line is cut before it is checked.
    const QString line = QString::fromUtf8(file.readLine(256)).trimmed();
    if (line.isEmpty()) return kDefaultServerIP;
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.:_-]+$"));
    if (!plainHost.match(line).hasMatch()) {
        WriteLog(QStringLiteral("The servers' address in ") + file.fileName() + QStringLiteral(" is not a host name or address (\"") +
                 line + QStringLiteral("\"): ") + kDefaultServerIP + QStringLiteral(" is used"));
        return kDefaultServerIP;
    }
    return line;
}

QString ServerIPSetting() {
    // The default is worked out before the setting is looked up, so server.txt is read, and a bad
    // line logged, even when "ServerIP" is set.
    return Hive().GetValue(QStringLiteral("ServerIP"), BuiltInServerIP()).trimmed();
}

namespace {

int PortSetting(const QString& key, int builtIn) {
    bool ok = false;
    const int port = Hive().GetValue(key, QString::number(builtIn)).trimmed().toInt(&ok);
    // "70000" parses but is above 65535, and "abc" leaves ok false; both give builtIn.
    return ok && port > 0 && port <= 65535 ? port : builtIn;
}

}  // namespace

int ResultServerPortSetting() { return PortSetting(QStringLiteral("ResultPort"), kResultServerPort); }

int NewsServerPortSetting() { return PortSetting(QStringLiteral("NewsPort"), kNewsServerPort); }

int GameServerPortSetting() { return PortSetting(QStringLiteral("GamePort"), kGameServerPort); }

int RelayPortSetting() { return PortSetting(QStringLiteral("RelayPort"), kRelayPort); }

int ChatPortSetting() { return PortSetting(QStringLiteral("ChatPort"), kChatRelayPort); }

QString WebServerAddress() {
    QString server = Hive().GetValue(QStringLiteral("WebServer"),
                                     QStringLiteral("http://") + ServerIPSetting() + QLatin1Char(':') +
                                         QString::number(kWebServerPort) + QLatin1Char('/'));
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    return server;
}

QString WebServerHost() { return QUrl(WebServerAddress()).host(); }

void SendWinSocketData(const QString& l) {
    try {
        Link().Winsocket.SendData(Utf16LeBytes(l));
    } catch (const ProgramError&) {
        // Send failures are not reported: a lost message is its sender's concern.
    }
}
