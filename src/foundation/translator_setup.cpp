/*
 * Registers the outside translation component from the program folder's xlate.reg and builds a
 * report with one sample word in four languages. RegXlate steers itself by two settings: RXL ends
 * it early once a set-up has succeeded, and XLT carries the attempt count from one call to the
 * next. An error raised on the way lands in its catch block, which shows the failure text and
 * returns an empty string. The menu handler resets both settings first, so the set-up runs again
 * even after a success or a used-up count.
 */
#include "foundation/translator_setup.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "foundation/error_trap.h"
#include "foundation/file_helpers.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/text_numbers.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"
#include "platform/system/translator.h"

namespace {

const QString kBoxTitle = QStringLiteral("Feltmark");
// How the registration file names the component's folder before set-up.
const QString kInstalledFolder = QStringLiteral("C:/Program Files/Feltmark 7/");
const QString kCrLf = QStringLiteral("\r\n");

QString FailureText(double attempts) {
    return QStringLiteral(
               "INFORMATION - An error occurred trying to add the translation function, If you are on "
               "Windows 7 or Vista, you need to close the program, right click the Feltmark Icon and 'Run as "
               "Adminstrator'.") +
           kCrLf + QStringLiteral("Attempt ") + QString::number(attempts, 'g', 15) +
           QStringLiteral(" of 3 (to reset the attempt count choose 'help','Install Translator')") + kCrLf +
           QStringLiteral("You can continue for now without translations.");
}

// Points the registration file at this program's folder.
void RewriteRegistrationFile(const QString& path) {
    // The file is read whole and closed before it is reopened, because Truncate empties it. A
    // second run finds the installed folder already replaced and only appends one more CR LF.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("File not found"), 53);
    QString text = platform::FromAnsi(file.readAll());
    file.close();
    text.replace(kInstalledFolder, Shared().ProgramFolder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) RaiseError(QStringLiteral("Permission denied"), 70);
    const QByteArray bytes = platform::ToAnsi(text + kCrLf);
    if (file.write(bytes) != bytes.size()) RaiseError(file.errorString(), 75);
}

}  // namespace

QString RegXlate() {
    // Declared outside the try block so that the failure text can name the attempt; it is still 0
    // if the error came before the count was read.
    double attempts = 0;
    try {
        if (Hive().GetValue(QStringLiteral("RXL"), QStringLiteral("N")) == QStringLiteral("Y")) return QString();
        const QString registration = platform::FindFile(Shared().ProgramFolder + QStringLiteral("xlate.reg"));
        if (!QFileInfo(registration).isFile()) return QString();

        // The new count is stored before the risky work, so a failed attempt counts too. A stored
        // "2" becomes 3 and is tried; a stored "3" becomes 4 and ends the call below.
        attempts = std::nearbyint(LeadingNumber(Hive().GetValue(QStringLiteral("XLT"), QStringLiteral("0"))) + 1);
        Hive().SetValue(QStringLiteral("XLT"), DoubleText(attempts));
        if (attempts >= 4) return QString();

        Window().PlainMessage(xlate(QStringLiteral("Adding language translator]This may take a few seconds"), false),
                              kBoxTitle);
        RewriteRegistrationFile(registration);
        if (!platform::InstallTranslator(registration))
            RaiseError(QStringLiteral("The translation component could not be installed"), 429);

        platform::Translator* translator = platform::InstalledTranslator();
        QString report = QStringLiteral("Translator successfuly installed.") + kCrLf + kCrLf + QStringLiteral("Welcome");
        for (const QString& language : {QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("ru"), QStringLiteral("th")})
            report += kCrLf + translator->Translate(QStringLiteral("Welcome"), QStringLiteral("en"), language);

        // Set only after the sample translations have come back: an error in them leaves the
        // set-up open for another attempt.
        Hive().SetValue(QStringLiteral("RXL"), QStringLiteral("Y"));
        // The caller must decode this with Utf8ToString before showing it, as the menu handler
        // does.
        return platform::FromAnsi(report.toUtf8());
    } catch (...) {
        Window().PlainMessage(FailureText(attempts), kBoxTitle);
        return QString();
    }
}

void mnuTranslator_Click() {
    TrapErrors(QStringLiteral("mnuTranslator_Click"), [] {
        Hive().SetValue(QStringLiteral("RXL"), QStringLiteral("N"));
        Hive().SetValue(QStringLiteral("XLT"), QStringLiteral("0"));
        QString shown;
        Utf8ToString(RegXlate(), shown);
        // Empty after a failure, which RegXlate has already shown, so no second box appears.
        if (!shown.isEmpty()) Window().MyMsgBox(shown, 0, xlate(QStringLiteral("Translations")));
    });
}
