#pragma once
// The main window's stack of open message boxes. The game context owns it;
// the boxes themselves are widgets of the shell.
#include <QPointer>
#include <cstdint>
#include <vector>

class StackForm;
class QWidget;

// The main window's open boxes: slots 1 to Stacked (slot 0 stays empty).
// The array only grows; a slot whose box has closed is taken again.
struct StackedBoxes {
    std::vector<QPointer<StackForm>> StackedForms = std::vector<QPointer<StackForm>>(1);
    int16_t Stacked = 0;
    // The window the boxes belong to (nullptr: none).
    QPointer<QWidget> owner;
};

StackedBoxes& Boxes();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallBoxes(StackedBoxes* boxes);
