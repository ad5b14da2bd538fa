/*
 * Keeps the one window pointer that Window() hands out, starting with a silent window so that
 * callers need no null check.
 */
#include "foundation/window_services.h"

namespace {

class SilentWindow : public WindowServices {
public:
    long MyMsgBox(const QString&, long, const QString&, const MsgBoxOptions&) override { return 0; }
    void PlainMessage(const QString&, const QString&) override {}
    void DoEvents() override {}
    void SetHelpLine(const QString&) override {}
    void ClearMessage(const QString&) override {}
    void LanguageChanged() override {}
};

SilentWindow g_silent;
WindowServices* g_window = &g_silent;

}  // namespace

WindowServices& Window() { return *g_window; }
// Null brings the silent window back; the pointer is not owned here.
void SetWindowServices(WindowServices* window) { g_window = window ? window : &g_silent; }
