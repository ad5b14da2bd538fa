#pragma once
// A start screen for the update list without a window or a network: it
// records the status lines, repaints and boxes, and serves fetches from a
// table of addresses (a missing address fails as a 404 would). Publish puts
// a file on it with its signature under a key pair the test made.
#include <QMap>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/system/program_error.h"
#include "platform/system/signature.h"
#include "startup/start_screen_state.h"
#include "startup/update_window.h"

class UpdateStub : public UpdateWindow {
public:
    void SetStatus(const QString& text) override { statuses << text; }
    void Repaint() override { ++repaints; }
    QByteArray FetchBytes(const QString& url) override {
        fetched << url;
        const auto it = files.constFind(url);
        if (it == files.cend()) RaiseError(QStringLiteral("The server answered with status 404"), 35764);
        return *it;
    }
    void MessageBox(const QString& text, const QString& title) override { boxes.emplace_back(text, title); }
    QString BaseAddress() const override { return base; }
    QByteArray PublisherKey() const override { return key; }
    StartScreenState& State() override { return state; }

    // Serves bytes at remote with a signature file made with privateKey.
    void Publish(const QString& remote, const QByteArray& bytes, const QByteArray& privateKey,
                 const QString& version = QStringLiteral("7.0.1")) {
        files[base + remote] = bytes;
        files[base + remote + QStringLiteral(".sig")] = platform::MakeSignatureFile(privateKey, version, bytes);
    }

    QString base = QStringLiteral("http://updates.test");
    QByteArray key;
    QMap<QString, QByteArray> files;
    QStringList statuses;
    QStringList fetched;
    int repaints = 0;
    std::vector<std::pair<QString, QString>> boxes;  // text, title
    StartScreenState state;
};
