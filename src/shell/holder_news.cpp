// The news server's replies, the news line and the notice box of the main
// window.
#include <QLabel>
#include <QPainter>

#include "foundation/log.h"
#include "online/link/news_socket.h"
#include "physics/table_in_play.h"
#include "platform/gfx/drawing_area.h"
#include "protocol/utf16le_text.h"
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
    UpdateNewsStrip();
}

QRect Holder::NewsStrip() const {
    return area_ ? QRect(0, area_->height() - kNewsStripHeight, area_->width(), kNewsStripHeight) : QRect();
}

void Holder::UpdateNewsStrip() {
    if (area_) area_->update(NewsStrip());
}

void Holder::PaintNewsStrip(QPainter& p) {
    // Until ShowNews the strip keeps the drawing area's own black, the
    // window's background here.
    if (!newsShown_) return;
    // Light words on the black strip.
    PaintNews(p, NewsStrip(), newsReplies.news, Qt::white);
}

void Holder::ShowNonMessage(const QString& unil) {
    if (NonMessage) ::ShowNonMessage(*NonMessage, unil);
}
