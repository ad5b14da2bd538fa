#pragma once
// The main window under test: a fresh data folder under $XDG_DATA_HOME, a
// fixed clock, the C locale and an updater that only records.
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "platform/system/clock.h"
#include "shell/command_line.h"
#include "shell/startup_calls.h"
#include "recording_startup.h"

class RecordingUpdater : public ProgramUpdater {
public:
    void ReplaceProgramFile(const QString& path) override { calls << QStringLiteral("replace ") + path; }
    void StartProgram(const QString& path) override { calls << QStringLiteral("start ") + path; }
    QStringList calls;
};

// A fresh data folder under $XDG_DATA_HOME, a fixed clock and the C locale.
class HolderTest : public ::testing::Test {
protected:
    HolderTest() {
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
        fm = home_.path() + QStringLiteral("/feltmark/fm/");
        ResetLogForTests();
        platform::SetClock(&clock);
        QLocale::setDefault(QLocale::c());
        InstallUpdater(&updater);
        InstallStartupCalls(&startup);
    }
    ~HolderTest() override {
        InstallStartupCalls(nullptr);
        InstallUpdater(nullptr);
        platform::SetClock(nullptr);
        QLocale::setDefault(QLocale::system());
        ResetLogForTests();
        qputenv("XDG_DATA_HOME", oldData_);
    }

    QByteArray LogText() const {
        QFile log(fm + QStringLiteral("logs/log-Mon 08-36.txt"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    static QString ProgramDir() {
        return QString::fromLocal8Bit(qgetenv("FELTMARK_DATA_DIR")).section('/', 0, -2);
    }

    QString fm;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 36, 5))};
    RecordingUpdater updater;
    RecordingStartup startup;

private:
    QTemporaryDir home_;
    QByteArray oldData_;
};
