#pragma once
// The settings dialog: one slider per tuning setting. The expert (physics)
// entries are shown only while table editing is allowed. Each move stores the
// value and updates what depends on it at once; closing the dialog
// recomputes the gravity step.
#include <QDialog>
#include <array>

class SetSlider;

class Settingsform : public QDialog {
    Q_OBJECT
public:
    explicit Settingsform(QWidget* parent = nullptr);

    // slider[0] is the hidden pattern; slider[i] belongs to Settings entry i.
    std::array<SetSlider*, 13> slider{};

    void done(int result) override;

private:
    void Form_Load();
    void slider_Change(int index, float v);
};

// Shows the settings dialog without waiting (the "&Settings" menu item); an
// open one is raised instead of opening a second.
Settingsform* ShowSettingsform(QWidget* parent);
