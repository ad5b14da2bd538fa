#pragma once
// The result server's datagram socket: messages go out as the UTF-16LE bytes
// of their text, one datagram each.
#include <QString>

// The servers' address and ports, kept as the settings "ServerIP",
// "ResultPort", "NewsPort", "GamePort", "RelayPort" and "ChatPort". The
// address's built-in value is the first line of server.txt in the program
// folder (the build writes it), this machine when the file is missing.
inline const QString kDefaultServerIP = QStringLiteral("127.0.0.1");
inline const QString kServerFileName = QStringLiteral("server.txt");
constexpr int kResultServerPort = 2040;
constexpr int kNewsServerPort = 2042;
constexpr int kGameServerPort = 2065;
constexpr int kRelayPort = 3028;
constexpr int kChatRelayPort = 3078;
// The web server's port in its built-in address (80 would need privileges).
constexpr int kWebServerPort = 8080;

// The servers' built-in address: server.txt's first line, trimmed; 127.0.0.1
// when the file is missing or empty, or (logged) when the line is not a plain
// host name or address.
QString BuiltInServerIP();
// The servers' address: the setting "ServerIP" (default BuiltInServerIP()).
QString ServerIPSetting();
// The result server's port: the setting "ResultPort" (2040 when missing or
// not a port number).
int ResultServerPortSetting();
// The news server's port: the setting "NewsPort" (2042 when missing or not a port number).
int NewsServerPortSetting();
// The game server's port: the setting "GamePort" (2065 when missing or not a port number).
int GameServerPortSetting();
// The relay's port: the setting "RelayPort" (3028 when missing or not a port number).
int RelayPortSetting();
// The private chat relay's port: the setting "ChatPort" (3078 when missing or not a port number).
int ChatPortSetting();
// The web server's address, ending in "/": the setting "WebServer" (default
// "http://" & the servers' address (ServerIPSetting) & ":8080/").
QString WebServerAddress();
// The host name of the web server's address.
QString WebServerHost();

// Sends l as one datagram on Winsocket to the remote host and port the
// caller set; a failure to send is ignored.
void SendWinSocketData(const QString& l);
