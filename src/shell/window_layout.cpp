/*
 * Turns the stored placement into a start rectangle and writes it back as the window is resized.
 * StoredPlacement reads fractions of the screen and repairs unusable ones; Form_Resize updates the
 * controls first and then stores the outer rectangle relative to the screen. Both directions use
 * the same ten-thousandths, so a placement carries over to a screen of another size.
 */
#include "shell/window_layout.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/text_numbers.h"
#include "shell/main_loop.h"

namespace {

// For example "9000" gives 0.9 and "100" gives 0.01.
double StoredFraction(const char* key, const char* fallback) {
    return LeadingNumber(Hive().GetValue(QString::fromLatin1(key), QString::fromLatin1(fallback))) / 10000.0;
}

// The division is done in double, so 480 of 1920 gives "2500"; what remains after the point is cut
// off, not rounded. whole must not be 0.
QString TenThousandths(int part, int whole) {
    return DoubleText(std::trunc(static_cast<double>(part) / whole * 10000.0));
}

}  // namespace

WindowPlacement StoredPlacement(const QRect& screen) {
    WindowPlacement p;
    if (Hive().GetValue(QStringLiteral("Maximised"), QStringLiteral("y")) == QStringLiteral("y")) return p;
    p.Maximised = false;
    const double sw = screen.width(), sh = screen.height();
    double left = StoredFraction("MLeft", "100") * sw;
    double top = StoredFraction("MTop", "100") * sh;
    double width = StoredFraction("Mwidth", "9000") * sw;
    double height = StoredFraction("Mheight", "9000") * sh;
    if (left < 0) {
        left = 0.1 * sw;
        top = 0.1 * sh;
        width = 0.8 * sw;
        height = 0.8 * sh;
    }
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (width < sw / 10 || width > sw) width = 0.9 * sw;
    if (height < sh / 10 || height > sh) height = 0.9 * sh;
    p.rect = QRect(screen.left() + static_cast<int>(left), screen.top() + static_cast<int>(top),
                   static_cast<int>(width), static_cast<int>(height));
    return p;
}

void WindowLayout::Form_Resize(LayoutWindow& window) {
    try {
        // Placed before the size check, so it happens even when the size is unchanged.
        window.PlaceBuffMeter(window.Width());
        if (window.Width() == lastWidth_ && window.Height() == lastHeight_) return;
        lastWidth_ = window.Width();
        lastHeight_ = window.Height();
        const bool minimised = window.Minimised();
        // A minimised window leaves the mark alone. Without an engine a fixed 1.0 is stored in
        // place of the clock.
        if (!minimised) Loop().ResizedAt = window.EngineExists() ? HighResClock() : 1.0;
        window.PaintBottomStrip();
        if (window.Maximised()) {
            Hive().SetValue(QStringLiteral("maximised"), QStringLiteral("y"));
            // Returning here keeps the last normal rectangle in the settings.
            return;
        }
        if (minimised) return;
        const QRect r = window.OuterRect();
        const QRect screen = window.ScreenRect();
        // Both sizes are divisors below, so an empty screen rectangle stores nothing.
        if (screen.width() <= 0 || screen.height() <= 0) return;
        Hive().SetValue(QStringLiteral("MLeft"), TenThousandths(r.left() - screen.left(), screen.width()));
        Hive().SetValue(QStringLiteral("MTop"), TenThousandths(r.top() - screen.top(), screen.height()));
        Hive().SetValue(QStringLiteral("Mwidth"), TenThousandths(r.width(), screen.width()));
        Hive().SetValue(QStringLiteral("Mheight"), TenThousandths(r.height(), screen.height()));
        Hive().SetValue(QStringLiteral("maximised"), QStringLiteral("n"));
    } catch (...) {
        // Whatever was stored before stays.
    }
}
