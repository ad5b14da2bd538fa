#pragma once
// The run's log file and the single error reporter.
#include <QString>

class QWidget;

// Appends one stamped line to the run's log; with startNewLog, first starts
// the run's log file in the data folder's "logs" folder. Never throws.
void WriteLog(const QString& text, bool startNewLog = false);

// Logs and collects a report in the error window; with show, raises that window.
// A text repeated ten or more times in a row is dropped.
void ReportError(const QString& text, bool show = false);

// Removes old log files (the main window's load step runs it once).
void housekeep();

// Opens the data folder's "logs" folder in the desktop's file browser.
void MnuViewLogs_Click();

// Makes the error window visible (the "Show Errors/Warnings" menu item).
void MnuShowWarn_Click();

// The error window, created hidden by the first report (nullptr before).
QWidget* ErrorFormWindow();
// The text collected in the error window so far.
QString ErrorFormText();

// A write into the data folder failed (a folder that cannot be written, a
// full disk). The game carries on with what it holds in memory; the player is
// told once a run: the first failure of any kind shows one box naming the
// data folder, the failing action and the file, and every failure goes to the
// log with its reason. action says what was being written ("Saving the
// settings"), path the file, reason the system's words. Never throws.
void ReportWriteFailure(const QString& action, const QString& path, const QString& reason);
// Claims the run's one write-failure box for a box of the caller's own
// words: true the first time, false once a box was shown (stay quiet then).
bool ClaimWriteFailureBox();

// The current log file's path (empty until a new log was started).
QString CurrentLogFileName();
// Forgets the log file, the repeat record and the write-failure box, for tests.
void ResetLogForTests();
