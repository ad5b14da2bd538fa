#pragma once
// A host that a room link may carry and that the tracer may be given:
// letters, digits, ".", "-" and ":" only, not empty and not starting with
// "-" (which the tracer would read as an option). The servers write room
// links with such hosts only, and the room chooser checks them again.
#include <QString>

bool IsPlainHost(const QString& host);
