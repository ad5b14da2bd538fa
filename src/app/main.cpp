// Feltmark: the program's entry point.
#include <QApplication>
#include <QSurfaceFormat>

#include <cstdio>
#include <unistd.h>

#include "foundation/startup_phases.h"
#include "shell/holder.h"
#include "shell/main_loop.h"

int main(int argc, char* argv[]) {
    StartPhaseClock();
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    int result = 0;
    {
        Holder holder(args, QCoreApplication::applicationDirPath());
        // Updating: the new program file runs instead; ended: another copy
        // runs on this data folder.
        if (!holder.Updating() && !holder.Ended()) {
            // The program's own loop runs the events; the toolkit's never does.
            result = Main(holder);
        }
    }
    // Everything of ours is saved and closed with the holder. Mesa's software
    // renderer can deadlock while the display closes, which would leave a
    // windowless program behind: leave without closing it.
    std::fflush(nullptr);
    _exit(result);
}
