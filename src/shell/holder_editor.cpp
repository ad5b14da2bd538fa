/*
 * Carries the requests of the editor's tools to the main window. Most calls are passed on to
 * Holder; the wheel height is written straight into its input state, and the pointer ray is
 * updated through whichever PointerViews object is installed.
 */
#include "shell/holder_editor.h"

#include <QAction>
#include <QApplication>

#include "input/pointer_views.h"
#include "shell/holder.h"

void HolderEditor::Beep() { QApplication::beep(); }
void HolderEditor::ShowHelp(const QString& text, const QString& cssClass) { h_.ShowHelp(text, cssClass); }
QString HolderEditor::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    return h_.InputBox(prompt, title, Default);
}
void HolderEditor::SystemMessage(const QString& text) { h_.ShowMessage(text, QApplication::applicationName()); }
void HolderEditor::SetWheel(float value) { h_.Input().mousez = value; }
void HolderEditor::UpdatePointerRay() { ViewsUnderPointer().UpdatePointerRay(); }
void HolderEditor::SetSnapChecked(bool on) {
    if (QAction* snap = h_.Item(QStringLiteral("MnuGridSnap"))) snap->setChecked(on);
}
