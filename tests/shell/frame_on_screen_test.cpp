// A frame of the loop is on screen when its draw step returns: the picture
// the display holds as the pass goes on to let events run is the frame's
// own, not the one before it. (Were the drawing left to the events, the
// pacing wait would come before it and a frame would cost the period plus
// the drawing.)
#include <QScreen>

#include "engine/camera_type.h"
#include "rules/loop_state.h"
#include "window_picture_fixture.h"

namespace {

// The main window, which takes the display's picture of itself when the
// loop first lets events run after `grabAtPump` is set.
class ScreenAtPump : public Holder {
public:
    using Holder::Holder;
    void PumpEvents() override {
        if (grabAtPump) {
            grabAtPump = false;
            atPump = OnDisplay();
        }
        Holder::PumpEvents();
    }
    // What the display shows of the window, read from the display itself.
    QImage OnDisplay() { return screen()->grabWindow(winId()).toImage().convertToFormat(QImage::Format_RGB32); }

    bool grabAtPump = false;
    QImage atPump;
};

class FrameOnScreenTest : public WindowPictureTest {};

TEST_F(FrameOnScreenTest, TheDrawStepLeavesItsFrameOnTheDisplay) {
    ScreenAtPump holder({}, ProgramDir());
    Start(holder, 2);  // Full Snooker
    Settled(holder);
    const int16_t overhead = holder.ViewSet()->FindView(CameraTypeOverhead);
    ASSERT_GT(overhead, 0);
    const QRect view = ViewRect(holder, overhead);
    const QImage before = holder.OnDisplay();

    // The white moves across the table: the next frame differs.
    BallRecord& white = holder.Game().table.Ball(1);
    ASSERT_TRUE(white.OnTable);
    white.Position.x += 0.3f;
    white.Position.y += 0.2f;
    // Moved by hand, not by a shot: the loop would otherwise still be saving
    // energy once the cameras have come to rest, and draw nothing.
    Loop().EnergySave = false;
    holder.grabAtPump = true;
    ASSERT_TRUE(MainPass(holder));
    ASSERT_FALSE(holder.atPump.isNull());
    const QImage after = holder.OnDisplay();

    EXPECT_GT(Changed(before, after, view), 0) << "the frame drew nothing new";
    EXPECT_EQ(Changed(holder.atPump, after, view), 0) << "the frame reached the display only after its draw step";
    Save(holder.atPump, "frame-on-screen-at-pump.png");
}

}  // namespace
