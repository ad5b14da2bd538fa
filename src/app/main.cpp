// Feltmark: the program's entry point.
#include <QApplication>
#include <QSurfaceFormat>

#include "shell/holder.h"
#include "shell/main_loop.h"

int main(int argc, char* argv[]) {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    Holder holder(args, QCoreApplication::applicationDirPath());
    if (holder.Updating()) return 0;  // the new program file runs instead
    if (holder.Ended()) return 0;     // another copy runs on this data folder
    // The program's own loop runs the events; the toolkit's never does.
    return Main(holder);
}
