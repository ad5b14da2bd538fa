#include "shell/holder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "foundation/hive.h"
#include "foundation/error_trap.h"
#include "foundation/language_form.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/settings_form.h"
#include "foundation/settings_table.h"
#include "foundation/sound_controls.h"
#include "foundation/translation.h"
#include "foundation/translator_setup.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "platform/system/volume_serial.h"
#include "rules/players.h"
#include "scene/material_library.h"
#include "shell/program_folders.h"

Holder::Holder(const QStringList& args, const QString& programDir) {
    SetWindowServices(this);
    setWindowTitle(QStringLiteral("Feltmark"));
    resize(1024, 768);
    Form_Initialize(args, programDir);
    BuildMenus();
    Sound().window = this;
    StartSoundTimer(this);
}

Holder::~Holder() {
    if (Sound().window == this) Sound().window = nullptr;
    if (&Window() == this) SetWindowServices(nullptr);
}

void Holder::Form_Initialize(const QStringList& args, const QString& programDir) {
    FoundationState& s = game_.foundation;
    s.CommandLine = args;
    s.ProgramFolder = ProgramFolderFromCommandLine(args, programDir);
    s.temppath = DataFolderPath();
    if (!CreateDataFolder(s.temppath)) {
        PlainMessage(QStringLiteral("Unable to create the folder ") + s.temppath, QStringLiteral("First Time"));
    }
    // Before any log exists these reach the error window only.
    ReportError(QStringLiteral("Pogrammdata:") + s.temppath, false);
    ReportError(QStringLiteral("App Path:") + s.ProgramFolder, false);
    WriteLog(QStringLiteral("Holder_Init"), true);
    InitProfiler();
    s.Volserial = platform::VolumeSerial();
    TrapErrors(QString(QStringLiteral("Form_Initialize")), [] {
        OpenHive();
        setupplayers();
    });
}

void Holder::Form_Load() {
    WriteLog(QStringLiteral("holder_load"));
    // First run: the player picks a language before anything is translated.
    if (Hive().GetValue(QStringLiteral("lang"), QString()).isEmpty()) ShowLanguageForm(this);
    const QString lang = Hive().GetValue(QStringLiteral("lang"), QStringLiteral("ENG"));
    if (lang != QStringLiteral("none")) LoadTranslations(lang);
    LoadTuningSettings();
    housekeep();
    Link().ServerIP = ServerIPSetting();
    Link().Winsocket.SetRemotePort(ResultServerPortSetting());
    TranslateMenus(this);
    InitSound(this);
    LoadTableSounds();
    TrapErrors(QString(QStringLiteral("Form_Load")), [] { loadmaterials(); });
    mnuPlaySounds->setChecked(
        Hive().GetValue(QStringLiteral("PlaySounds"), QStringLiteral("True")).compare(
            QStringLiteral("False"), Qt::CaseInsensitive) != 0);
}

void Holder::BuildMenus() {
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    MnuSettings = options->addAction(QStringLiteral("&Settings"));
    connect(MnuSettings, &QAction::triggered, this, [this] { ShowSettingsform(this); });
    auto* profile = new QAction(this);
    profile->setShortcut(Qt::Key_F3);
    connect(profile, &QAction::triggered, this, [] { ProfileReport(); });
    addAction(profile);

    mnuPlaySounds = options->addAction(QStringLiteral("Sound"));
    mnuPlaySounds->setCheckable(true);
    connect(mnuPlaySounds, &QAction::triggered, this, [this] { mnuPlaySounds_Click(*mnuPlaySounds); });
    MnuLanguage = options->addAction(QStringLiteral("Language"));
    connect(MnuLanguage, &QAction::triggered, this, [this] { ShowLanguageForm(this); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    MnuViewLogs = help->addAction(QStringLiteral("View Logs"));
    connect(MnuViewLogs, &QAction::triggered, this, [] { MnuViewLogs_Click(); });
    MnuShowWarn = help->addAction(QStringLiteral("Show Errors/Warnings"));
    connect(MnuShowWarn, &QAction::triggered, this, [] { MnuShowWarn_Click(); });
    mnuTranslator = help->addAction(QStringLiteral("Re-Install Translator"));
    connect(mnuTranslator, &QAction::triggered, this, [] { mnuTranslator_Click(); });
}

long Holder::MyMsgBox(const QString& prompt, long buttons, const QString& title,
                      const MsgBoxOptions& options) {
    int& shown = boxShown_[title + QLatin1Char('\n') + prompt];
    if (options.maxtimes > 0 && shown >= options.maxtimes) return 0;
    ++shown;
    auto* box = new QMessageBox(options.Critical ? QMessageBox::Critical : QMessageBox::Information,
                                title, prompt, QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (buttons == 0) {
        box->addButton(QMessageBox::Ok);
    } else {
        box->addButton(options.ybtext, QMessageBox::YesRole);
        box->addButton(options.nbtext, QMessageBox::NoRole);
    }
    box->setModal(false);
    box->show();  // never waits
    return 0;
}

void Holder::PlainMessage(const QString& text, const QString& title) {
    QMessageBox::information(this, title, text);
}

void Holder::DoEvents() { QCoreApplication::processEvents(); }

void Holder::SetHelpLine(const QString& text) { statusBar()->showMessage(text); }

void Holder::ClearMessage(const QString&) {}

bool Holder::SoundMenuChecked() const { return mnuPlaySounds && mnuPlaySounds->isChecked(); }

void Holder::LanguageChanged() { TranslateMenus(this); }

void Holder::closeEvent(QCloseEvent* event) {
    programEnding_ = true;
    event->accept();
}
