// The gallery form: a description of 5 characters or fewer is refused with
// the box; a longer one reaches a UDP socket on 127.0.0.1 as one
// Windows-1252 datagram "GDESC^..." with "^" turned to "|" and the public
// flag as ticked; the form is then emptied and hidden.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "protocol/program_version.h"
#include "online/link/gallery_request.h"
#include "online/link/link_state.h"
#include "platform/net/datagram_socket.h"
#include "platform/system/clock.h"
#include "shell/gallery_form.h"

namespace {

// Drives the gallery form against a real UDP socket on the loopback interface and compares what
// arrives byte for byte. The fixture installs a link state with fixed identifiers, aims the form's
// datagram socket at the receiving one and collects refusals in a list. The table test goes
// through the form's send handler, the next calls the text builder directly, and the last only
// renders the form.
class GalleryFormTest : public ::testing::Test {
protected:
    GalleryFormTest() {
        InstallLink(&link);
        link.myGUID = QStringLiteral("{GUID-1}");
        link.UserID = 4321;
        link.GalleryID = 987;
        // Port 0 lets the system pick a free port. The number is known only after the bind, so
        // this has to come before SetRemotePort.
        server.bind(QHostAddress::LocalHost, 0);
        ArSocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        ArSocket.SetRemotePort(server.localPort());
        form.ShowMessage = [this](const QString& text) { messages << text; };
    }
    // Runs before the members are destroyed, so the installed pointer does not outlive `link`.
    ~GalleryFormTest() override { InstallLink(nullptr); }

    // The datagrams that arrived within a second.
    QList<QByteArray> Arrived() {
        QList<QByteArray> got;
        // Up to 100 waits of 10 ms, ending with the first round that brings something. The inner
        // loop empties the queue, so a duplicate already waiting shows up as an extra entry.
        for (int i = 0; i < 100 && got.isEmpty(); ++i) {
            server.waitForReadyRead(10);
            while (server.hasPendingDatagrams()) {
                // The buffer takes the size of the waiting datagram, because readDatagram drops
                // whatever does not fit.
                QByteArray d(static_cast<int>(server.pendingDatagramSize()), 0);
                server.readDatagram(d.data(), d.size());
                got << d;
            }
        }
        return got;
    }

    LinkState link;
    QUdpSocket server;
    platform::DatagramSocket ArSocket;
    // Built on ArSocket, so it must stay declared after it.
    GalleryForm form{ArSocket};
    QStringList messages;
};

TEST_F(GalleryFormTest, ShortDescriptionsAreRefusedLongerOnesSentAsOneDatagram) {
    const QByteArray tail = QByteArray("^{GUID-1}^4321^") + MyVersion().toLatin1() + QByteArray("^0^");
    // "Great" and "Great!" pin the limit between 5 and 6 characters. The euro literal is split
    // before its 5 because a hex escape takes in every hex digit that follows.
    struct Case {
        const char* name;
        QString text;
        bool everyone;
        QByteArray sent;  // empty: refused
    } cases[] = {
        {"five characters", QStringLiteral("Great"), false, {}},
        {"nothing", QString(), true, {}},
        {"six characters, private", QStringLiteral("Great!"), false, "GDESC^987^Great!" + tail + "0"},
        {"shown to everyone", QStringLiteral("A long pot"), true, "GDESC^987^A long pot" + tail + "1"},
        {"a caret stays in its field", QStringLiteral("a^b plant ^"), true, "GDESC^987^a|b plant |" + tail + "1"},
        {"Windows-1252 bytes", QStringLiteral("Très bien €5"), false,
         QByteArray("GDESC^987^Tr\xe8s bien \x80" "5") + tail + "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        form.show();
        form.TxtDesc->setText(c.text);
        form.ChkPublic->setChecked(c.everyone);
        form.BtnSend_Click();
        if (c.sent.isEmpty()) {
            EXPECT_EQ(messages, QStringList{QStringLiteral("Please enter a short description of the shot.")});
            EXPECT_EQ(form.TxtDesc->text(), c.text);
            EXPECT_TRUE(form.isVisible());
            // A datagram sent by mistake gets 50 ms to arrive; checking at once could miss it.
            server.waitForReadyRead(50);
            EXPECT_FALSE(server.hasPendingDatagrams());
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(Arrived(), QList<QByteArray>{c.sent});
            EXPECT_TRUE(form.TxtDesc->text().isEmpty());
            EXPECT_FALSE(form.isVisible());
        }
    }
}

// Both flags go in as true, yet the text ends in "^Y^0": the report overrides the wish to publish.
TEST_F(GalleryFormTest, AProblemReportCarriesYAndIsNeverPublic) {
    EXPECT_EQ(GalleryDescription(5, QStringLiteral("stuck^ball"), true, true),
              QStringLiteral("GDESC^5^stuck|ball^{GUID-1}^4321^") + MyVersion() + QStringLiteral("^Y^0"));
}

TEST_F(GalleryFormTest, TheFormAsAPlayerSeesIt) {
    form.TxtDesc->setText(QStringLiteral("Double into the middle pocket"));
    form.ChkPublic->setChecked(true);
    form.show();
    form.activateWindow();
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    const QImage picture = form.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QStringLiteral("gallery_form.png")));
}

}  // namespace
