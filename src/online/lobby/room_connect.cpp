/*
 * Hosts the room chooser's web page and carries out what the shared chooser functions ask of a
 * window: navigating, asking, showing a message and opening the trace console. Links to the
 * chooser's own pages load normally; every other address is cancelled in the browser and handed to
 * ReadRoomLink from the event loop.
 */
#include "online/lobby/room_connect.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "foundation/foundation_state.h"
#include "foundation/translation.h"
#include "online/link/result_socket.h"
#include "online/lobby/trace_console.h"
#include "platform/web/web_browser.h"

namespace {

constexpr int kMargin = 6;
constexpr int kLabelHeight = 20;
// The title of the program's plain boxes.
const QString kProgramTitle = QStringLiteral("Feltmark");

}  // namespace

RoomConnect::RoomConnect(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RoomConnect"));
    setWindowFlag(Qt::Window);
    setWindowTitle(xlate(kChooserCaption));
    Label1 = new QLabel(xlate(kPleaseWait), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    RoomBrowser = new platform::WebBrowser(this);
    RoomBrowser->setObjectName(QStringLiteral("RoomBrowser"));
    RoomBrowser->SetPictureHosts({WebServerHost()});
    RoomBrowser->SetFileFolder(Shared().ProgramFolder);
    connect(RoomBrowser, &platform::WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                if (ChoosersOwnPage(URL)) return;
                Cancel = true;
                // Entering the room unloads this window and lets events run:
                // the link is read once the browser's own event is over.
                QTimer::singleShot(0, qApp, [chooser = QPointer<RoomConnect>(this), URL] {
                    // The window may be gone before the timer fires; the pointer then reads null
                    // and the link is dropped. URL is captured by value because the signal's
                    // argument does not last that long.
                    if (chooser) ReadRoomLink(*chooser, URL);
                });
            });
    connect(RoomBrowser, &platform::WebBrowser::NavigateError, this,
            [this](const QString&, const QString&, int, bool& Cancel) {
                RoomBrowser_NavigateError(RoomBrowser->Document().get(), Cancel);
            });
    resize(420, 360);
    // Comes last because it is handed this window, whose label, browser and connections must
    // already exist.
    RoomConnect_Load(*this);
}

void RoomConnect::ShowRooms() { ::ShowRooms(*this); }

void RoomConnect::Navigate(const QString& url) { RoomBrowser->Navigate(url); }

// Blocks until answered; any result other than Yes counts as no.
bool RoomConnect::AskYesNo(const QString& prompt, const QString& title) {
    return QMessageBox::question(this, title, prompt, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void RoomConnect::ShowOkBox(const QString& prompt) { QMessageBox::information(this, kProgramTitle, prompt); }

// The console is given this window's parent rather than the window itself, so it is not destroyed
// along with the chooser.
void RoomConnect::StartTracer(const QString& host) {
    // A window of its own, beside the main window; it lives until closed.
    auto* console = new TraceConsole(host, parentWidget());
    console->show();
}

void RoomConnect::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Label1->setGeometry(kMargin, kMargin, width() - 2 * kMargin, kLabelHeight);
    const int top = kMargin + kLabelHeight + kMargin;
    // At 420 by 360 the top is 6 + 20 + 6 = 32, which leaves the browser 408 by 322. In a window
    // only 30 high the sum would be -8, so the height is held at 0.
    RoomBrowser->setGeometry(kMargin, top, width() - 2 * kMargin, std::max(0, height() - top - kMargin));
}
