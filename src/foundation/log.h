#pragma once
// The run's log file and the single error reporter.
#include <QString>
#include <vector>

class QWidget;

// Appends one stamped line to the run's log; with startNewLog, first starts
// the run's log file in the data folder's "logs" folder. Never throws.
void WriteLog(const QString& text, bool startNewLog = false);

// Logs and collects a report in the error window; with show, raises that window.
// A text repeated ten or more times in a row is dropped.
void ReportError(const QString& text, bool show = false);

// Reports made while work runs beside the main thread (the computer's
// trial shots on a pool of threads) are held rather than written: while a
// ReportHold lives on a thread, ReportError and WriteLog on that thread add
// to it, in order, and touch nothing shared. Replay() then makes them on the
// calling thread, as if they had been made there at that point: the log,
// the error window and the repeat count come out as in a run on one thread.
// A hold holds from Start() to Release() (or its end).
class ReportHold {
public:
    ReportHold() = default;
    ~ReportHold();
    // Starts holding this thread's reports (a hold started before is
    // resumed at Release()).
    void Start();
    ReportHold(ReportHold&& other) noexcept;
    ReportHold& operator=(ReportHold&& other) noexcept;
    ReportHold(const ReportHold&) = delete;
    ReportHold& operator=(const ReportHold&) = delete;

    // Stops holding on this thread; what was held stays for Replay().
    void Release();
    void Replay() const { Replay(0, held_.size()); }
    // Only the held reports from..to-1.
    void Replay(size_t from, size_t to) const;
    size_t Size() const { return held_.size(); }

    struct Held {
        QString text;
        bool report = false;  // ReportError (else WriteLog)
        bool show = false;
    };

private:
    friend void WriteLog(const QString&, bool);
    friend void ReportError(const QString&, bool);
    std::vector<Held> held_;
    ReportHold* outer_ = nullptr;
    bool holding_ = false;
};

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
