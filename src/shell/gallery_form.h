#pragma once
// The gallery form "Send to Gallery": shown once the game server has given
// the last shot a gallery entry (Link().GalleryID) and its upload has
// begun; the player describes the shot, chooses whether everyone may see
// it, and Send hands the description to the game server and hides the form.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DatagramSocket;
}

class GalleryForm : public QWidget {
    Q_OBJECT
public:
    // ArSocket: the game server's socket, its remote host and port set.
    GalleryForm(platform::DatagramSocket& ArSocket, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* TxtDesc = nullptr;
    QCheckBox* ChkPublic = nullptr;
    QPushButton* BtnSend = nullptr;

    // A description of 5 characters or fewer is refused with a box;
    // otherwise its "GDESC^" request goes as one datagram, and the form is
    // emptied and hidden.
    void BtnSend_Click();

    // The refusal's box; tests answer it.
    std::function<void(const QString& text)> ShowMessage;

private:
    platform::DatagramSocket& socket_;
};
