#pragma once
// One link_peer program (tests/online/link_peer/) in a home of its own, with
// its records file, waited for a bounded while and stopped by its process id
// when it overstays. A launcher that ends by running the program in its own
// process (as "ip netns exec NS" does) may go before it.
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

class PeerProcess {
public:
    // A ceiling, not a measure: a frame takes a few minutes on a quiet
    // machine, many more on a busy one (each program draws in software).
    static constexpr int kPeerSeconds = 900;
    // After its deadline a stuck program ends itself within 20 s, printing
    // where it was stuck; the ceiling leaves it time for that, and for a slow
    // start, still well inside ctest's limit.
    static constexpr int kReportSeconds = 60;

    explicit PeerProcess(const QStringList& arguments, const QStringList& launcher = {})
        : ceiling_((kPeerSeconds + kReportSeconds) * 1000) {
        records_ = home_.path() + QStringLiteral("/records.txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList command = launcher + QStringList{FELTMARK_LINK_PEER_PROGRAM} + arguments +
                                    QStringList{"--records", records_, "--deadline", QString::number(kPeerSeconds)};
        process_.start(command.first(), command.mid(1));
    }
    ~PeerProcess() { Finish(); }

    // Waits for the program until its ceiling, counted from its start (so that
    // the programs of one test overstay together, not one after the other);
    // kills it by its process id when it overstays. Returns everything it
    // printed.
    QString Finish() {
        if (process_.state() != QProcess::NotRunning &&
            !process_.waitForFinished(static_cast<int>(std::max<qint64>(ceiling_.remainingTime(), 1)))) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        output_ += QString::fromUtf8(process_.readAll());
        return output_;
    }
    // Waits up to ms for done(everything printed so far) while the program
    // runs; true once it holds.
    bool WaitUntil(const std::function<bool(const QString&)>& done, int ms) {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            output_ += QString::fromUtf8(process_.readAll());
            if (done(output_)) return true;
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
            process_.waitForReadyRead(static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 200)));
        }
    }
    int ExitCode() const { return process_.exitCode(); }
    // The last lines of the program's own log, for a failure's report.
    QString LogTail(qsizetype lines = 300) const {
        QStringList all;
        QDirIterator it(home_.path(), {QStringLiteral("log-*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        }
        return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QLatin1Char('\n'));
    }
    // The lines of the records file (or of the one named with suffix).
    QStringList Records(const QString& suffix = QString()) const {
        QFile f(records_ + suffix);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QDeadlineTimer ceiling_;
    QTemporaryDir home_;
    QString records_;
    QProcess process_;
    QString output_;
};
