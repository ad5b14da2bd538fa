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

// The current log file's path (empty until a new log was started).
QString CurrentLogFileName();
// Forgets the log file and the repeat record, for tests.
void ResetLogForTests();
