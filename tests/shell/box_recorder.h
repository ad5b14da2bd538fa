#pragma once
// The real main window run as the player meets it, its standard boxes
// answered: every modal message box that opens is written down ("title:
// text") and closed with OK, as a person reading it would.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class BoxRecorder {
public:
    BoxRecorder() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    QStringList boxes;

private:
    QTimer timer_;
};
