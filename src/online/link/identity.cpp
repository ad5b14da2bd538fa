#include "online/link/identity.h"

#include <QNetworkInterface>
#include <QRandomGenerator>
#include <cmath>
#include <cstring>

#include "foundation/clock.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/load_step.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "platform/net/datagram_socket.h"
#include "platform/system/clock.h"

namespace {

const QString kNoMac = QStringLiteral("00-00-00-00-00-00");
const QString kAmac = QStringLiteral("amac");
const QString kGuid = QStringLiteral("GUID");

// How long the first start waits for the news server's answer.
constexpr double kIdentityWait = 5.0;

}  // namespace

QString FormatMac(const QByteArray& bytes) {
    QStringList pairs;
    for (int i = 0; i < 6; ++i) {
        const auto b = i < bytes.size() ? static_cast<uint8_t>(bytes.at(i)) : uint8_t{0};
        pairs << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return pairs.join(QLatin1Char('-'));
}

QString ReadAdapterMac(bool anyType) {
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.type() == QNetworkInterface::Loopback || adapter.hardwareAddress().isEmpty()) continue;
        if (!anyType && adapter.type() != QNetworkInterface::Ethernet) continue;
        const QByteArray bytes = QByteArray::fromHex(adapter.hardwareAddress().toLatin1());
        return FormatMac(bytes);
    }
    return {};
}

QString GetMacAddress() {
    const QString stored = Hive().GetValue(kAmac, QString());
    if (!stored.isEmpty()) return stored;

    QString mac = ReadAdapterMac(false);
    if (mac.isEmpty()) mac = ReadAdapterMac(true);
    if (mac.isEmpty()) {
        const double serial = Shared().Volserial;
        QByteArray bytes(sizeof serial, Qt::Uninitialized);
        std::memcpy(bytes.data(), &serial, sizeof serial);
        mac = FormatMac(bytes);
    }
    if (mac.isEmpty() || mac == kNoMac) {
        if (Hive().GetValue(kAmac, QString()).isEmpty()) Hive().SetValue(kAmac, RandomMac());
        mac = Hive().GetValue(kAmac, QString());
    }
    return mac;
}

QString RandomMac() {
    // Eight bytes, each the nearest whole number to a value from 0 to 255,
    // from the system's random source: machines started in the same second
    // must not share an identity, as they would with a clock-seeded generator.
    QByteArray bytes(8, Qt::Uninitialized);
    for (char& b : bytes) {
        b = static_cast<char>(static_cast<int>(std::nearbyint(QRandomGenerator::system()->generateDouble() * 255.0)));
    }
    return FormatMac(bytes);
}

QString IdentityRequest(const QString& mac, double volserial, const QString& version) {
    return QStringLiteral("SERIAL^") + mac + QLatin1Char('^') + QString::number(volserial, 'f', 0) +
           QLatin1Char('^') + version + QLatin1Char(']');
}

QString RandomIdentity() {
    return QString::number(QRandomGenerator::system()->bounded(quint64{10'000'000'000}) + 1);
}

double IdentityValue(const QString& identity) { return LeadingNumber(identity); }

void EnsureIdentity(platform::DatagramSocket& news, const QString& version) {
    LinkState& link = Link();
    link.myGUID = Hive().GetValue(kGuid, QStringLiteral("0"));
    if (IdentityValue(link.myGUID) != 0) return;

    const double asked = HighResClock();
    // A socket that cannot be had is reported; the wait and the made-up identity still follow.
    LoadStep(__LINE__, [&] {
        news.Close();
        news.SetRemotePort(NewsServerPortSetting());
        news.Bind(0);
    });
    LoadStep(__LINE__, [&] { SendNewsSocketData(news, IdentityRequest(GetMacAddress(), Shared().Volserial, version)); });
    // The program's clock is monotonic: the wait ends after 5 s also across midnight.
    while (IdentityValue(link.myGUID) == 0 && HighResClock() - asked < kIdentityWait) {
        Window().DoEvents();
        platform::TheClock().SleepMs(10);
    }
    Hive().SetValue(kGuid, IdentityValue(link.myGUID) != 0 ? link.myGUID : RandomIdentity());
    link.myGUID = Hive().GetValue(kGuid, QStringLiteral("0"));
}
