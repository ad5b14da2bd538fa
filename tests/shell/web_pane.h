#pragma once
// The web pane a window holds, or null when the widget is none.
#include <QWidget>

#include "platform/web/web_browser.h"

inline platform::WebBrowser* Pane(QWidget* w) { return qobject_cast<platform::WebBrowser*>(w); }
