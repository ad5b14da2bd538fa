/*
 * Reaches the lobby window's panes and widgets by name for its parts. A name that matches nothing
 * is ignored, or answered with nullptr.
 */
#include "online/lobby/waiting_form.h"

#include "online/lobby/lobby_grid_view.h"
#include "platform/web/web_browser.h"

WaitingForm::WaitingForm(QWidget* parent) : SkinnedForm(parent) {}

// The pane pointers must be set before the first call, since each is dereferenced until a name
// matches.
platform::WebBrowser* WaitingForm::Pane(const QString& name) const {
    for (platform::WebBrowser* b : {NoticeBoard, LiveScores, MyMessage, SmileyBrowser, PlayerProfile})
        if (b->objectName() == name) return b;
    return nullptr;
}

std::shared_ptr<platform::WebDocument> WaitingForm::PaneDocument(const QString& pane) const {
    platform::WebBrowser* b = Pane(pane);
    return b ? b->Document() : nullptr;
}

void WaitingForm::StopPane(const QString& pane) {
    if (platform::WebBrowser* b = Pane(pane)) b->Stop();
}

// findChild searches the whole tree below the window, so a control inside a frame is found too.
void WaitingForm::SetVisible(const QString& control, bool visible) {
    if (QWidget* w = findChild<QWidget*>(control)) w->setVisible(visible);
}

void WaitingForm::SetEnabled(const QString& control, bool enabled) {
    if (QWidget* w = findChild<QWidget*>(control)) w->setEnabled(enabled);
}

bool WaitingForm::SuspendScroll() const { return SuspendScrollBox->isChecked(); }

void WaitingForm::SetGridHeight(int height) { grid->resize(grid->width(), height); }
