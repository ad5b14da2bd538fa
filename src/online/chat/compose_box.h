#pragma once
// The chat compose boxes' shared operations, as far as the in-game panel
// uses them yet.
namespace platform {
class WebBrowser;
}

// Empties the box to one paragraph (when its page has loaded) and puts the
// caret at its start.
void ClearCompose(platform::WebBrowser* browser);
