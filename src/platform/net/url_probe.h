#pragma once
// Whether a web server answers: one GET request for an http or https
// address, waiting (without letting events run) for the first line of the
// answer.
#include <QString>

namespace platform {

// True when the server at url answers with any HTTP status line within
// timeoutMs for each step; false for any failure or another scheme.
bool UrlAnswers(const QString& url, int timeoutMs = 5000);

}  // namespace platform
