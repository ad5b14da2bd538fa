#include "foundation/log.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include "foundation/error_form.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "platform/system/ansi.h"
#include "platform/system/clock.h"
#include "platform/system/desktop.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

QString g_logFileName;        // empty until the run's log was started
QString g_logDataFolder;      // the data folder the log was started in
QString g_lastText;           // the last reported text
qint64 g_repeatCount = 0;     // how often in a row it came again
QPointer<ErrorForm> g_errorForm;
bool g_writeFailureShown = false;  // the run's one write-failure box was shown
thread_local ReportHold* t_hold = nullptr;  // the hold of this thread, if any

QString LogFolder() { return Shared().temppath + QStringLiteral("logs"); }

// The one box the log shows when it cannot write. It must not go through
// ReportError, which would write to the log again.
void ShowLogFailure() {
    Window().PlainMessage(
        QStringLiteral("Unable to create the folder:") + LogFolder() + QStringLiteral("\r\n\r\n") +
            QStringLiteral("on Windows Vista you may need to 'run as administrator' - the first time "
                           "to let me do this ('Right click the 'feltmark shortcut' and choose 'run as "
                           "administrator') ") +
            QStringLiteral("\r\n") +
            QStringLiteral("I'll carry on - but there will be no log information to assist Feltmark "
                           "support until you've done this."),
        QStringLiteral("Feltmark"));
}

// Earlier versions kept their logs in the program folder.
void DeleteProgramFolderLogs() {
    if (Shared().ProgramFolder.isEmpty()) return;
    QDir dir(platform::FindFile(Shared().ProgramFolder));
    const QStringList old = dir.entryList({QStringLiteral("log*.txt")}, QDir::Files | QDir::Hidden);
    for (const QString& name : old) QFile::remove(dir.filePath(name));  // failures are ignored
}

// Seconds since midnight, "00.00": at least two whole digits, two decimals.
QString SecondsStamp(const QTime& time) {
    const int hundredths = (time.msecsSinceStartOfDay() + 5) / 10;
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The error window, created hidden on first use (none without a widget application).
ErrorForm* TheErrorForm() {
    if (!g_errorForm && HaveWidgets()) g_errorForm = new ErrorForm();
    return g_errorForm;
}

void BringToFront(ErrorForm* form) {
    form->show();
    form->raise();
}

}  // namespace

void ReportHold::Start() {
    if (holding_) return;
    outer_ = t_hold;
    holding_ = true;
    t_hold = this;
}

ReportHold::~ReportHold() { Release(); }

ReportHold::ReportHold(ReportHold&& other) noexcept : held_(std::move(other.held_)) { other.Release(); }

ReportHold& ReportHold::operator=(ReportHold&& other) noexcept {
    Release();
    held_ = std::move(other.held_);
    other.Release();
    return *this;
}

void ReportHold::Release() {
    if (!holding_) return;
    holding_ = false;
    if (t_hold == this) t_hold = outer_;
}

void ReportHold::Replay(size_t from, size_t to) const {
    for (size_t i = from; i < to && i < held_.size(); ++i) {
        const Held& h = held_[i];
        if (h.report) ReportError(h.text, h.show);
        else WriteLog(h.text, false);
    }
}

void WriteLog(const QString& text, bool startNewLog) {
    if (t_hold && !startNewLog) {
        t_hold->held_.push_back({text, false, false});
        return;
    }
    if (startNewLog) {
        DeleteProgramFolderLogs();
        const QString folder = platform::FindFile(LogFolder());
        if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
            // Once: a box about the data folder may have said it already.
            if (ClaimWriteFailureBox()) ShowLogFailure();
            return;
        }
        const QDateTime now = platform::TheClock().Now();
        g_logDataFolder = Shared().temppath;
        g_logFileName = g_logDataFolder + QStringLiteral("logs/log-") +
                        QLocale().toString(now, QStringLiteral("ddd hh-mm")) + QStringLiteral(".txt");
    }
    // The log belongs to the data folder it was started in: a main window
    // made later in the same process on another data folder (the one before
    // it gone, perhaps with its folder) writes nothing until it starts its own.
    if (!g_logFileName.isEmpty() && Shared().temppath != g_logDataFolder) g_logFileName.clear();
    if (g_logFileName.isEmpty()) return;

    const QString line =
        SecondsStamp(platform::TheClock().Now().time()) + QLatin1Char(' ') + text + QStringLiteral("\r\n");
    const QByteArray bytes = platform::ToAnsi(line);
    // Opened and closed for every line, so the log is complete after a crash.
    QFile file(platform::FindFile(g_logFileName));
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok) ok = file.write(bytes) == bytes.size();
    if (ok) ok = file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!ok) {
        // The folder is there, the file cannot be written (a read-only folder,
        // a full disk): said once, and later lines are dropped without a word.
        const QString failed = g_logFileName;
        g_logFileName.clear();
        ReportWriteFailure(QStringLiteral("Writing the log"), failed, reason);
    }
}

void ReportWriteFailure(const QString& action, const QString& path, const QString& reason) {
    WriteLog(QStringLiteral("ERROR/WARN:") + action + QStringLiteral(" failed: ") + path + QStringLiteral(": ") +
             reason);
    if (!ClaimWriteFailureBox()) return;
    QString folder = Shared().temppath;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    Window().PlainMessage(
        QStringLiteral("Feltmark cannot write in its data folder ") + folder + QStringLiteral(".\r\n\r\n") + action +
            QStringLiteral(" failed: ") + path + QStringLiteral("\r\n(") + reason + QStringLiteral(")\r\n\r\n") +
            QStringLiteral("I'll carry on and the game plays as usual, but until the folder can be written again "
                           "your settings, the log and the prepared pictures are not saved."),
        QStringLiteral("Feltmark"));
}

bool ClaimWriteFailureBox() {
    if (g_writeFailureShown) return false;
    g_writeFailureShown = true;
    return true;
}

void ReportError(const QString& text, bool show) {
    if (t_hold) {
        t_hold->held_.push_back({text, true, show});
        return;
    }
    if (text != g_lastText) {
        g_repeatCount = 0;
    } else {
        ++g_repeatCount;
    }
    g_lastText = text;

    if (g_repeatCount < 10) {
        WriteLog(QStringLiteral("ERROR/WARN:") + text, false);
        if (ErrorForm* form = TheErrorForm()) {
            form->Append(text + QStringLiteral("\r\n"));
            if (show) BringToFront(form);
        }
    } else if (g_repeatCount > 100) {
        Window().DoEvents();
    }
}

void housekeep() {
    TrapErrors([] {
        const QDir dir(platform::FindFile(LogFolder()));
        if (!dir.exists()) RaiseError(QStringLiteral("Path not found"), 76);
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        if (files.size() <= 30) return;

        MsgBoxOptions options;
        options.maxtimes = 2;
        Window().MyMsgBox(xlate(QStringLiteral("Removing old log files")), 0,
                          xlate(QStringLiteral("Housekeeping")), options);
        const QDateTime cutoff(platform::TheClock().Now().date().addDays(-3), QTime(0, 0));
        for (const QFileInfo& info : files) {
            if (info.lastModified() >= cutoff) continue;
            QFile file(info.absoluteFilePath());
            if (!file.remove()) RaiseError(file.errorString(), 70);
        }
    }, [](const ProgramError& e) { return AtLineIn(e, QStringLiteral("housekeep")); });
}

void MnuViewLogs_Click() { platform::ShellOpen(LogFolder()); }

void MnuShowWarn_Click() {
    if (ErrorForm* form = TheErrorForm()) BringToFront(form);
}

QWidget* ErrorFormWindow() { return g_errorForm; }

QString ErrorFormText() { return g_errorForm ? g_errorForm->Text() : QString(); }

QString CurrentLogFileName() { return g_logFileName; }

void ResetLogForTests() {
    g_logFileName.clear();
    g_logDataFolder.clear();
    g_lastText.clear();
    g_repeatCount = 0;
    g_writeFailureShown = false;
    delete g_errorForm.data();
}
