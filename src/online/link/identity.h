#pragma once
// Who this installation and this machine are to the servers: the machine
// identity (an adapter address, "AA-BB-CC-DD-EE-FF"), and the installation
// identity myGUID, asked of the news server on the first start and made up
// from the system's random source when no answer comes.
#include <QByteArray>
#include <QString>

namespace platform {
class DatagramSocket;
}

// The first six bytes of bytes as six pairs of upper-case hex digits joined
// by "-"; a byte past the end of bytes is "00".
QString FormatMac(const QByteArray& bytes);

// The address of the first Ethernet adapter, or of the first adapter of any
// type when anyType; "" when there is none. The loopback device is no adapter.
QString ReadAdapterMac(bool anyType);

// The machine identity: the setting "amac" when set; else the first Ethernet
// adapter, the first adapter, or the bytes of Volserial; a result that is
// empty or all zeros is replaced by random bytes kept in "amac".
QString GetMacAddress();

// A made-up machine identity: eight random bytes from the system's random
// source, formatted by FormatMac (so the first six count).
QString RandomMac();

// The request for an installation identity: "SERIAL^" & machine identity &
// "^" & Volserial as a whole number & "^" & version & "]".
QString IdentityRequest(const QString& mac, double volserial, const QString& version);

// A made-up installation identity: a whole number from 1 to 10 000 000 000,
// uniform, from the system's random source, without blanks.
QString RandomIdentity();

// The numeric value of an identity text; 0 means none.
double IdentityValue(const QString& identity);

// Makes sure the installation has its identity. With a stored "GUID" of
// numeric value 0: news is closed, pointed at the news port and bound; the
// request goes out; events run until the reply "SN^" sets myGUID or 5 s of
// the program's clock pass; then the reply, or a made-up identity, is stored
// as "GUID". myGUID is read back from the store in every case.
void EnsureIdentity(platform::DatagramSocket& news, const QString& version);
