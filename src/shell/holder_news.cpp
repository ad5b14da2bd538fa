// The news server's replies, the news line and the notice box of the main
// window.
#include <QLabel>
#include <QPainter>

#include "foundation/log.h"
#include "online/link/news_socket.h"
#include "physics/table_in_play.h"
#include "shell/holder.h"
#include "shell/news_line.h"

namespace {

class HolderNews : public NewsReplyWindow {
public:
    explicit HolderNews(Holder& h) : h_(h) {}
    QString Caption() const override { return h_.windowTitle(); }
    void SetCaption(const QString& caption) override { h_.setWindowTitle(caption); }
    void ShowNews() override { h_.ShowNews(); }
    QString Venue() const override { return InPlay().Venue; }

private:
    Holder& h_;
};

}  // namespace

void Holder::NewsSocket_DataArrival(int bytesTotal) {
    if (bytesTotal == 0) return;
    const QString text = Utf16LeText(NewsSocket.GetData());
    // Only the news server speaks here: a forged "ID" would change the user id.
    if (!NewsSocket.FromRemote()) {
        WriteLog(QStringLiteral("Datagram from ") + NewsSocket.RemoteHostIP() + QLatin1Char(':') +
                 QString::number(NewsSocket.SenderPort()) + QStringLiteral(", not the news server (dropped): ") + text);
        return;
    }
    // "SN^" & identity: the installation identity asked for at the first start.
    if (TakeIdentityReply(text)) return;
    // "ID^" & id: this player's user id at the servers.
    if (TakeUserIdReply(text)) return;
    HolderNews window(*this);
    TakeNewsReply(text, newsReplies, window);
}

void Holder::ShowNews() {
    newsShown_ = true;
    update(0, height() - kNewsStripHeight, width(), kNewsStripHeight);
}

void Holder::PaintNewsStrip(QPainter& p) {
    const QRect strip(0, height() - kNewsStripHeight, width(), kNewsStripHeight);
    if (!newsShown_) {
        p.fillRect(strip, palette().window());
        return;
    }
    // Light words on the black strip.
    PaintNews(p, strip, newsReplies.news, Qt::white);
}

void Holder::ShowNonMessage(const QString& unil) {
    if (NonMessage) ::ShowNonMessage(*NonMessage, unil);
}
