/*
 * Bounds-checks access to the guides and keeps Visible, Length and the two counts in step whenever
 * a guide is shown or hidden.
 */
#include "physics/guide_state.h"

#include "platform/system/program_error.h"

GuideRecord& GuideState::Guide(int n) {
    if (n < 0 || n > 30) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return Guides[static_cast<size_t>(n)];
}

void GuideState::SetVisible(int16_t n, bool visible) {
    GuideRecord& g = Guide(n);
    g.Visible = visible;
    if (!visible) {
        g.Count = 0;
        g.MaxCount = 0;
        g.Length = 0;
    } else if (g.Length == 0) {
        // Length 0 stands for hidden, so a guide just shown gets a millimetre until its real
        // length is worked out.
        g.Length = 0.001f;
        g.Count = 0;
        g.MaxCount = 0;
    }
}

GuideRecord& Guide(int n) { return GuideSet().Guide(n); }

void SetGuideVisible(int16_t n, bool visible) { GuideSet().SetVisible(n, visible); }

void HideAllGuides() {
    for (int n = 1; n <= 30; ++n) {
        GuideRecord& g = Guide(n);
        g.Visible = false;
        g.Length = 0;
        g.Count = 0;
        g.MaxCount = 0;
    }
}
