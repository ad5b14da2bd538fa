// Writes the referee's words, spoken by espeak-ng and made 16-bit mono PCM at
// 22 050 Hz by sox (the queue estimates a file's length as its bytes / 44000),
// with the silence before and after each word trimmed:
//   sounds/ref/<number word>.wav  every word the scores are called with
//   sounds/ref/ONEHUNDREDAND.wav, onehundred.wav
//   sounds/ref/foul.wav, miss.wav, freeball.wav
// Both programs must be installed (scripts/install-deps.sh installs them);
// without them the build stops here.
// Usage: datagen_referee_voice <data folder>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "foundation/referee_voice.h"
#include "media_support.h"

namespace {

// Runs a program with its arguments (no shell) and stops the build when it
// cannot be started or fails.
void Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        media::Fail(program + QStringLiteral(" is needed to write the referee's voice and could not be started (") +
                    process.errorString() + QStringLiteral("); scripts/install-deps.sh installs it"));
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        media::Fail(program + QStringLiteral(" failed on ") + arguments.join(QLatin1Char(' ')));
}

void Speak(const QString& text, const QString& output, const QString& scratch) {
    // A steady, slightly low British voice at a measured pace.
    Run(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-gb"), QStringLiteral("-s"), QStringLiteral("150"),
                                      QStringLiteral("-p"), QStringLiteral("38"), QStringLiteral("-w"), scratch, text});
    Run(QStringLiteral("sox"), {scratch, QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"), QStringLiteral("1"),
                                QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"), QStringLiteral("signed-integer"),
                                output,
                                // trim the quiet before the word, then (reversed) after it
                                QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"), QStringLiteral("0.5%"),
                                QStringLiteral("reverse"),
                                QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"), QStringLiteral("0.5%"),
                                QStringLiteral("reverse"), QStringLiteral("norm"), QStringLiteral("-1")});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString data = media::DataFolder(argc, argv);
    QTemporaryDir scratch;
    if (!scratch.isValid()) media::Fail(QStringLiteral("no scratch folder for the referee's voice"));

    // (file name, what is said)
    std::vector<std::pair<QString, QString>> words;
    for (const QString& w : NumberWords)
        if (!w.isEmpty()) words.emplace_back(w, w.toLower());
    for (const QString& w : TensWords)
        if (!w.isEmpty()) words.emplace_back(w, w.toLower());
    words.emplace_back(QStringLiteral("ONEHUNDREDAND"), QStringLiteral("one hundred and"));
    words.emplace_back(QStringLiteral("onehundred"), QStringLiteral("one hundred"));
    words.emplace_back(QStringLiteral("foul"), QStringLiteral("Foul!"));
    words.emplace_back(QStringLiteral("miss"), QStringLiteral("and a miss"));
    words.emplace_back(QStringLiteral("freeball"), QStringLiteral("Free ball"));

    const QString raw = scratch.filePath(QStringLiteral("spoken.wav"));
    for (const auto& [file, text] : words)
        Speak(text, media::OutputPath(data, QStringLiteral("sounds/ref/") + file + QStringLiteral(".wav")), raw);
    return 0;
}
