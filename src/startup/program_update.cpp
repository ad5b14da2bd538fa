/*
 * Offers a newer program version and, on Yes, downloads it, checks it and hands over to it.
 * ShowOffer runs the Update dialog modally; its Yes button calls the start screen's UpdateNow,
 * which leads to downloadupgrade, and its No button records the refusal in the shared start-screen
 * state. A download is first saved, then read back and verified, and started only after that. On
 * success the running program ends, otherwise control returns to the start screen.
 */
#include "startup/program_update.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

#include "foundation/file_helpers.h"
#include "foundation/log.h"
#include "protocol/program_version.h"
#include "foundation/skin_painter.h"
#include "foundation/translation.h"
#include "platform/system/program_error.h"
#include "platform/system/signature.h"
#include "platform/web/web_browser.h"
#include "startup/signed_fetch.h"
#include "startup/splash_host.h"
#include "startup/splash_screen.h"
#include "startup/start_screen_state.h"
#include "startup/update_list.h"

namespace {

// A downloaded program file must be larger than this.
constexpr qsizetype kSmallestProgram = 100000;
// Used for the download and for its signature check, which must name the same remote file.
const QString kProgramRemote = QStringLiteral("update7/feltmark.exe");

}  // namespace

Update::Update(SplashScreen& screen) : QDialog(&screen), screen_(screen) {
    setObjectName(QStringLiteral("Update"));
    setWindowTitle(QStringLiteral("You have version.."));
    setModal(true);
    resize(520, 400);
    Browser = new platform::WebBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setGeometry(10, 10, 500, 330);
    BtnYes = new QPushButton(QStringLiteral("Yes"), this);
    BtnYes->setObjectName(QStringLiteral("BtnYes"));
    BtnYes->setGeometry(150, 355, 100, 30);
    BtnNo = new QPushButton(QStringLiteral("No"), this);
    BtnNo->setObjectName(QStringLiteral("BtnNo"));
    BtnNo->setGeometry(270, 355, 100, 30);
    connect(BtnYes, &QPushButton::clicked, this, [this] { BtnYes_Click(); });
    connect(BtnNo, &QPushButton::clicked, this, [this] { BtnNo_Click(); });
    Form_Load();
}

void Update::Form_Load() {
    // Shown gives the caption as last set, because the form's painter empties the label's own
    // text.
    setWindowTitle(xlate(QStringLiteral("You have version "), false) + screen_.Shown(screen_.LblVersion) +
                   xlate(QStringLiteral(" would you like to update ?"), false));
    Browser->Navigate(screen_.BaseAddress() + QLatin1Char('/') + QStringLiteral("update7/revision.htm"));
    raise();
}

void Update::BtnYes_Click() {
    // Both buttons are disabled first, so a second press cannot start another download while this
    // one runs.
    BtnYes->setEnabled(false);
    BtnNo->setEnabled(false);
    screen_.UpdateNow();
    // The download failed or was refused: the offer closes, the start screen runs again.
    accept();
}

void Update::BtnNo_Click() {
    // RunChecks reads this and does not offer the update again while the state lasts.
    screen_.State().DontUpdate = true;
    BtnYes->setEnabled(false);
    BtnNo->setEnabled(false);
    accept();
}

void ShowOffer(SplashScreen& screen) {
    Update offer(screen);
    offer.exec();
}

void SplashScreen::UpdateNow() {
    WriteLog(QStringLiteral("User opted to accept update") + State().vtext);
    // Raised from the 10 that RunChecks sets, as a whole program file takes longer than a short
    // check; the signature fetch that follows uses it too.
    Inet.RequestTimeout = 180;
    PlayButton->setEnabled(false);
    SetCaption(PlayButton, xlate(QStringLiteral("Updating")));
    Repaint();
    downloadupgrade(State().vtext);
}

void SplashScreen::downloadupgrade(const QString& version) {
    // Names the stage in the log if something throws; it stays 6 from the size check to the end.
    int step = 1;
    try {
        // The status line draws itself: white on red.
        SetBackColor(CheckVersion, kSkinLeftAlone);
        CheckVersion->setStyleSheet(QStringLiteral("color: #ffffff; background-color: #ff0000;"));
        CheckVersion->setAutoFillBackground(true);
        SetCaption(CheckVersion, xlate(QStringLiteral("Downloading ... ")) + version);
        CheckVersion->show();
        step = 2;
        SetCaption(DLProgress, QStringLiteral(".."));
        DLProgress->show();
        Repaint();
        step = 3;
        const QString address = UpdateAddress(*this, kProgramRemote);
        WriteLog(QStringLiteral("Downloading  ") + address);
        step = 4;
        const QByteArray bytes = Inet.OpenURLBytes(address);
        step = 5;
        WriteLog(QStringLiteral("Received:") + QString::number(bytes.size()) + QStringLiteral(" bytes"));
        step = 6;
        // Exactly 100000 bytes is still refused and 100001 passes. A short reply, such as an error
        // page, ends here before anything is saved.
        if (bytes.size() <= kSmallestProgram) {
            MessageBox(QStringLiteral("The update size is incorrect"));
            return;
        }
        const QString saved = host_.ProgramFileFolder() + QLatin1String(kNewVersionFile);
        if (!SaveUpdate(*this, bytes, saved)) return;
        // The saved file itself is checked: it must be the publisher's, and
        // newer than this program, so no older signed program comes back.
        bool verified = false;
        // A ProgramError in here is only logged and leaves verified false, so the clean-up below
        // runs in place of the outer error message.
        try {
            QFile file(saved);
            if (!file.open(QIODevice::ReadOnly)) RaiseError(file.errorString(), 75);
            QString signedVersion;
            // Throws unless the signature matches, so signedVersion is used only once it has been
            // filled in.
            VerifyFetchedBytes(*this, kProgramRemote, file.readAll(), &signedVersion);
            // The version compared is the one in the signature file, not the text fetched earlier
            // from version.txt.
            verified = IsNewerVersion(signedVersion, MyVersion());
            if (!verified) WriteLog(QStringLiteral("The update's signed version ") + signedVersion +
                                    QStringLiteral(" is not newer than ") + MyVersion());
        } catch (const ProgramError& e) {
            WriteLog(e.Description());
        }
        if (!verified) {
            QString error;
            DeleteFileIfExists(saved, error);
            MessageBox(QStringLiteral("The update failed its verification and was not installed."));
            return;
        }
        // Adds the execute bits to those already set; a newly written file may lack them on
        // Unix-like systems.
        QFile::setPermissions(saved, QFile::permissions(saved) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
        host_.StartProgram(saved, {QStringLiteral("/r"), QLatin1String(kProgramFileName)});
        QCoreApplication::processEvents();
        host_.EndProgram();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        WriteLog(e.Description() + QStringLiteral(" at ") + QString::number(step) + QStringLiteral(" in  downloadupgrade"));
        MessageBox(QStringLiteral("Couldn't retreive the update at this time the error was ") + e.Description());
    }
}
