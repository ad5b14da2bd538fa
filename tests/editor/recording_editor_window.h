#pragma once
// The editor's window for tests: input boxes answered from a script (an
// empty answer, as Cancel gives, once the script runs out) and every request
// written into one log.
#include <QStringList>

#include "editor/editor_window.h"

class RecordingEditorWindow : public EditorWindow {
public:
    void Beep() override { log << QStringLiteral("Beep"); }
    void ShowHelp(const QString& text, const QString& cssClass) override {
        log << QStringLiteral("Help ") + cssClass + QStringLiteral(": ") + text;
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override {
        log << QStringLiteral("Input ") + prompt + QStringLiteral(" | ") + title + QStringLiteral(" | ") + Default;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void SystemMessage(const QString& text) override { log << QStringLiteral("Message ") + text; }
    void SetWheel(float value) override { log << QStringLiteral("Wheel %1").arg(double(value)); }
    void UpdatePointerRay() override { log << QStringLiteral("PointerRay"); }
    void SetSnapChecked(bool on) override { log << QStringLiteral("SnapTick %1").arg(on); }

    QStringList answers;
    QStringList log;
};
