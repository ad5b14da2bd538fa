/*
 * Builds the window for describing a gallery shot and sends what the player typed. The constructor
 * makes the widgets and routes the button's click through an error trap into BtnSend_Click. That
 * handler either refuses a short description, leaving the form open, or sends one request and then
 * resets the form.
 */
#include "shell/gallery_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/error_trap.h"
#include "online/link/gallery_request.h"
#include "online/link/link_state.h"
#include "platform/net/datagram_socket.h"

namespace {

// Longest description that says too little to be sent.
constexpr qsizetype kTooShort = 5;

}  // namespace

// Qt::Window makes this a window of its own even with a parent. The socket is held by reference
// and must outlive the form.
GalleryForm::GalleryForm(platform::DatagramSocket& ArSocket, QWidget* parent)
    : QWidget(parent, Qt::Window), socket_(ArSocket) {
    setObjectName(QStringLiteral("GalleryForm"));
    setWindowTitle(QStringLiteral("Send to Gallery"));
    Label1 = new QLabel(QStringLiteral("Description"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtDesc = new QLineEdit(this);
    TxtDesc->setObjectName(QStringLiteral("TxtDesc"));
    TxtDesc->setMinimumWidth(300);
    ChkPublic = new QCheckBox(QStringLiteral("Show to everyone"), this);
    ChkPublic->setObjectName(QStringLiteral("ChkPublic"));
    BtnSend = new QPushButton(QStringLiteral("Send"), this);
    BtnSend->setObjectName(QStringLiteral("BtnSend"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(TxtDesc, 1, 0, 1, 2);
    grid->addWidget(ChkPublic, 2, 0);
    grid->addWidget(BtnSend, 2, 1);

    // A send that fails is reported and leaves the description in place.
    connect(BtnSend, &QPushButton::clicked, this,
            [this] { TrapErrors(QStringLiteral("BtnSend_Click"), [this] { BtnSend_Click(); }); });
    ShowMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
}

void GalleryForm::BtnSend_Click() {
    const QString description = TxtDesc->text();
    // The text is measured untrimmed, so spaces count: 5 characters are refused, 6 go through.
    if (description.size() <= kTooShort) {
        ShowMessage(QStringLiteral("Please enter a short description of the shot."));
        return;
    }
    // GalleryID is read at the click, not when the form was made. Clearing and hiding come after
    // the send, since an error here must skip both.
    socket_.SendData(
        GameServerText(GalleryDescription(Link().GalleryID, description, false, ChkPublic->isChecked())));
    TxtDesc->clear();
    hide();
}
