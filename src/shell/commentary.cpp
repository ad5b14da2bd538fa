/*
 * Keeps the commentary text and asks the window for a frame after a change, spacing those frames
 * out while the computer searches.
 */
#include "shell/commentary.h"

#include "foundation/clock.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr qsizetype kLongCommentary = 100;

}  // namespace

void CommentaryText::AddCommentary(CommentaryWindow& window, const QString& text, bool replace,
                                   bool continueLine) {
    if (window.nothink()) return;
    if (replace) {
        text_ = text;
    } else if (continueLine) {
        text_ += text;
    } else {
        if (text_.size() > kLongCommentary) {
            // At most one line goes per addition, and none while the text has no line end.
            const qsizetype end = text_.indexOf(kLineEnd);
            if (end >= 0) text_.remove(0, end + kLineEnd.size());
        }
        text_ += kLineEnd + text;
    }

    if (window.InComputerGo()) {
        const double now = HighResClock();
        if (framed_ && now - lastFrame_ < window.FrameInterval()) return;
        framed_ = true;
        lastFrame_ = now;
    } else {
        // Forgetting the last frame lets the next search draw its first words at once.
        framed_ = false;
    }
    window.RedrawWithoutTick();
}
