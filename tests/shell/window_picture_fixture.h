#pragma once
// The main window shown at 1024 x 768 on the shipped start table, for tests
// that picture it: a fresh data folder, a fixed clock, the rectangles of its
// views in the window's picture, pixel comparisons, and the pictures saved
// to the folder FELTMARK_SHOTS names (when set) for a person to look at.
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "holder_fixture.h"
#include "platform/input/simulated_keys.h"
#include "shell/main_loop.h"
#include "shell/stack_form.h"

class WindowPictureTest : public HolderTest {
protected:
    // The window shown at 1024 x 768 with its engine, a game of type
    // gameType started on the start table.
    void Start(Holder& holder, int32_t gameType) {
        Show(holder);
        holder.resize(1024, 768);
        WaitForArea(holder);
        holder.Game().referee.CurrentGame.GameType = gameType;
        // As the game menus store it: a new game outside an on-line game
        // takes the game type from the setting.
        Hive().SetValue(QStringLiteral("GameType"), QString::number(gameType));
        holder.StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true);
        holder.SetResizedAt(1.0);
        ASSERT_TRUE(MainPass(holder));
        ASSERT_TRUE(Engine);
    }
    // A key typed into the window (pressed and let go) with modifiers held;
    // vk is its virtual-key code.
    static void TypeKey(Holder& holder, int16_t vk, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const quint32 native = platform::NativeFromVirtualKey(vk);
        QWidget* target = holder.focusWidget() ? holder.focusWidget() : &holder;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, native, 0, 0);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, native, 0, 0);
        QCoreApplication::sendEvent(target, &release);
    }
    // Shift+Esc typed into the window: design mode in or out.
    static void ShiftEscape(Holder& holder) { TypeKey(holder, 27, Qt::Key_Escape, Qt::ShiftModifier); }
    // Every message box put away, as a player answers them before working
    // on the table (a press with a box open goes to the box).
    static void HideBoxes() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<StackForm*>(w)) w->hide();
    }
    // View i's rectangle in the window's picture.
    static QRect ViewRect(Holder& holder, int16_t i) {
        const RECT r = holder.ViewSet()->view(i).FormRect();
        const QPoint area = holder.Area()->mapTo(&holder, QPoint(0, 0));
        return QRect(area.x() + r.Left, area.y() + r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
    static QImage Frames(Holder& holder) {
        for (int i = 0; i < 3; ++i) {
            holder.redraw(true);
            holder.DoEvents();
        }
        return holder.grab().toImage();
    }
    // Frames until the automatic cameras have come to rest (at most 100).
    static QImage Settled(Holder& holder) {
        QImage settled = Frames(holder);
        for (int i = 0; i < 100; ++i) {
            const QImage next = Frames(holder);
            if (next == settled) break;
            settled = next;
        }
        return settled;
    }
    // Pixels that differ between two pictures inside r.
    static int Changed(const QImage& a, const QImage& b, const QRect& r) {
        int changed = 0;
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), a.height() - 1); ++y)
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), a.width() - 1); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
        return changed;
    }
    // Pixels of r whose colour passes test.
    template <class Test>
    static int CountPixels(const QImage& picture, const QRect& r, Test test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (test(c.red(), c.green(), c.blue())) ++n;
            }
        return n;
    }
    static void Save(const QImage& picture, const char* name) {
        const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
        if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QString::fromLatin1(name)));
    }
};
