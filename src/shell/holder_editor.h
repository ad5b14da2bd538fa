#pragma once
// The main window as the editor's tools and design menu see it.
#include "editor/editor_window.h"

class Holder;

class HolderEditor : public EditorWindow {
public:
    explicit HolderEditor(Holder& holder) : h_(holder) {}

    void Beep() override;
    void ShowHelp(const QString& text, const QString& cssClass) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& Default) override;
    void SystemMessage(const QString& text) override;
    void SetWheel(float value) override;
    void UpdatePointerRay() override;
    void SetSnapChecked(bool on) override;

private:
    Holder& h_;
};
