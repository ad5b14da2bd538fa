#pragma once
// The main window under test: a fresh data folder under $XDG_DATA_HOME, a
// fixed clock, the C locale and an updater that only records.
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "platform/gfx/drawing_area.h"
#include "platform/system/clock.h"
#include "shell/holder.h"
#include "shell/command_line.h"
#include "shell/startup_calls.h"
#include "recording_startup.h"

class RecordingUpdater : public ProgramUpdater {
public:
    void ReplaceProgramFile(const QString& path) override { calls << QStringLiteral("replace ") + path; }
    qint64 StartProgram(const QString& path, const QStringList& = {}) override {
        calls << QStringLiteral("start ") + path;
        return 4242;
    }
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
    // The build's program folder (its data folder's parent).
    static QString ProgramDir() { return QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2); }

    // The window shown in English, not maximised, until its drawing area
    // exists.
    void Show(Holder& holder) {
        Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
        Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
        holder.Show();
        WaitForArea(holder);
    }
    void WaitForArea(Holder& holder) {
        for (int i = 0; i < 20 && !holder.Area()->isValid(); ++i) {
            holder.DoEvents();
            clock.Advance(0.05);
        }
    }

    QString fm;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 36, 5))};
    RecordingUpdater updater;
    RecordingStartup startup;

private:
    QTemporaryDir home_;
    QByteArray oldData_;
};
