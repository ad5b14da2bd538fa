#pragma once
// The one way the program hands a web address to the desktop's browser. Only
// http and https addresses with a host go: an address from a page, a server
// or a peer can never start a program or open a file.
#include <QString>
#include <functional>

namespace platform {

// An http or https address with a host.
bool IsWebAddress(const QString& url);

// Opens url in the desktop's default browser, in a normal window, when it is
// a web address; false (nothing opened) otherwise.
bool OpenWebAddress(const QString& url);

// Replaces what opens an address (tests record it); an empty function
// restores the desktop's browser.
void SetWebOpener(std::function<void(const QString& url)> opener);

}  // namespace platform
