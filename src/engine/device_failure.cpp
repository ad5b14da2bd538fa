// The start-up failure: the device could not be made (or reset). The user is
// shown the report, may send it to the result server, and the program ends.
#include "engine/cls_d3d_engine.h"
#include "engine/engine_host.h"
#include "protocol/protocol_text.h"
#include "foundation/window_services.h"
#include "platform/gfx/device_errors.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString TryThisText() {
    return QStringLiteral("The program will now be shut down") + kCrLf + kCrLf +
           QStringLiteral("but here are some things you could try :-") + kCrLf + kCrLf +
           QStringLiteral("* Try different desktop colour depth settings and/or resolutions (32 bit it preferred)") +
           kCrLf +
           QStringLiteral("  (right click the Windows Desktop, choose 'display' or 'graphics properties')") +
           kCrLf + QStringLiteral("* Check for Driver updates for your graphics card.") + kCrLf +
           QStringLiteral("* Ensure you have *at least* DirectX 8 Installed.") + kCrLf +
           QStringLiteral("* Close other programs (which could conflict)") + kCrLf +
           QStringLiteral("* \"Have you tried switching it off and on ?\" (no, really)!");
}

}  // namespace

QString ClsD3dEngine::DXErrorText(int32_t e) {
    const QString text = platform::DeviceErrorText(e);
    return text.isEmpty() ? QStringLiteral("Error not found.") : text;
}

bool ClsD3dEngine::StartupFailure(int step, int32_t e, int32_t d, const DisplayMode& dispmode,
                                  int64_t memory, int32_t vertexProcessingCaps, bool creating) {
    EngineHost& host = TheEngineHost();
    const QString report = host.myGUID() + QStringLiteral(" Could not Initialise direct X at line ") +
                           QString::number(step) + QStringLiteral(" ") + QString::number(e) + kCrLf +
                           DXErrorText(e) + QStringLiteral(" ") + QString::number(d) +
                           QStringLiteral(" ") + QString::number(dispmode.Format) + QStringLiteral(" ") +
                           QString::number(dispmode.Width) + QStringLiteral("*") +
                           QString::number(dispmode.Height) + QStringLiteral(" am:") +
                           QString::number(memory) + QStringLiteral(" hwvp:") +
                           QString::number(vertexProcessingCaps);
    const bool send = host.AskYesNo(
        report + kCrLf + kCrLf +
            QStringLiteral("Would you like to send this error information to Feltmark (who may be able "
                           "to offer help and advice)"),
        QStringLiteral("Startup/graphics problem"));
    if (!send) {
        // Without a device made at start-up there is nothing to run on: the
        // program ends. A failed reset keeps the program going; the next
        // failed Present asks for another reset.
        if (creating) programEnding_ = true;
        return false;
    }
    const QString address =
        host.InputBox(QStringLiteral("Please enter YOUR email address - for support to be able to respond"),
                      QStringLiteral("Your email"), host.email());
    // Only the typed address is user text inside the message's frame.
    host.SendStartupReport(QStringLiteral("ERROR^") + report + QStringLiteral(" ") +
                           EscapeProtocolText(address) + QStringLiteral("]"));
    Window().DoEvents();
    host.ShowMessage(TryThisText(), QStringLiteral("Try this..."));
    master_.reset();
    programEnding_ = true;
    return false;
}
