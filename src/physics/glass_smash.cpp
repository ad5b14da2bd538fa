/*
 * Turns a ball's contact with glass into a stored mark, a datagram and a text held for later.
 * GlassSmash runs inside the tick and leaves the text in PendingMessage; ShowSmashMessage empties
 * it afterwards, so a second smash before then replaces the first text.
 */
#include "physics/glass_smash.h"

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/table_in_play.h"
#include "scene/material_library.h"

namespace {

SmashState g_builtin;
SmashState* g_state = &g_builtin;

class SilentReport : public SmashReportLink {
public:
    QString myGUID() const override { return {}; }
    void SendWinSocketData(const QString&) override {}
};

SilentReport g_silent;
SmashReportLink* g_link = &g_silent;

}  // namespace

SmashState& Smashes() { return *g_state; }

void InstallSmashes(SmashState* state) { g_state = state ? state : &g_builtin; }

SmashReportLink& SmashReport() { return *g_link; }

void InstallSmashReport(SmashReportLink* link) { g_link = link ? link : &g_silent; }

void GlassSmash(const ContactRecord& contact) {
    SmashState& state = Smashes();
    const double now = HighResClock();
    if (!(now - state.LastSmash > 1)) return;
    // Stamped before the setting is read, so repeated contacts ask the hive at most once a second
    // even with smashing off.
    state.LastSmash = now;
    if (Hive().GetValue(QStringLiteral("smash"), QStringLiteral("N")) != QLatin1String("Y")) return;

    const Vec3 n = contact.Normal;
    SmashMark mark;
    // The normal points to the ball, so subtracting it sets the mark 5 mm beyond the contact.
    mark.Position = Vec3Sub(contact.Point, Vec3Scale(n, 0.005f));
    // Square to both the vertical and the normal: n = (1, 0, 0) gives (0, 0.1, 0).
    mark.InPane = Vec3Scale(Vec3Normalize(Vec3Cross(MakeVec3(0, 0, 0.1f), n)), 0.1f);
    mark.Up = MakeVec3(0, 0, 0.1f);
    mark.Material = FindMaterial(QStringLiteral("broken"));
    state.SmashMarks.push_back(mark);
    state.SmashCount = static_cast<int32_t>(state.SmashMarks.size()) - 1;

    const QString height = QString::number(contact.Point.z + 1, 'f', 2);
    state.PendingMessage =
        xlate(QStringLiteral("You smashed the window at a height of ")) + height +
        xlate(QStringLiteral(" metres"));
    SmashReportLink& link = SmashReport();
    link.SendWinSocketData(QStringLiteral("SMASH^") + EscapeProtocolText(link.myGUID()) +
                           QStringLiteral("^") + EscapeProtocolText(InPlay().Venue) +
                           QStringLiteral("^") + QString::number(mark.Position.z + 1) +
                           QStringLiteral("]"));
}

void ShowSmashMessage() {
    SmashState& state = Smashes();
    if (state.PendingMessage.isEmpty()) return;
    const QString message = state.PendingMessage;
    // Cleared before the box opens, so a call made while it is up finds nothing to show again.
    state.PendingMessage.clear();
    Window().MyMsgBox(message, 0, QStringLiteral("Smashing !"));
}
