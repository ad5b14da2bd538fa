// Feltmark: the program's entry point.
#include <QApplication>
#include <QSurfaceFormat>

#include "platform/system/clock.h"
#include "shell/holder.h"

int main(int argc, char* argv[]) {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    Holder holder(args, QCoreApplication::applicationDirPath());
    holder.show();
    holder.Form_Load();

    // The frame loop: lets pending events run until the window is closed.
    while (!holder.ProgramEnding()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        platform::TheClock().SleepMs(5);
    }
    return 0;
}
