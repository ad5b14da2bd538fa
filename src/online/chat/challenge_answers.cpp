#include "online/chat/challenge_answers.h"

#include <QUrl>

#include "foundation/translation.h"
#include "rules/challenge_info.h"

namespace {

ResponderForm* g_responder = nullptr;

// Positions count from 0, so 8 is "Sorry, busy"; inserting or sorting entries would make an index
// from the other player show the wrong reason.
const char* const kReasons[] = {"Don't know you",
                                "Don't want to play for fun",
                                "Don't want to play for points",
                                "In a tournament",
                                "Language difficulties",
                                "Mismatched skill level",
                                "No reason",
                                "NOBA games only (without the guide lines)",
                                "Sorry, busy",
                                "Speed of play",
                                "Testing/development",
                                "Waiting for a friend"};

constexpr int32_t kPoolType = 4;
constexpr int32_t kNineBallType = 5;

// Percent-encoding keeps a name such as "A&B" in one parameter, as A%26B.
QString Value(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QStringList FillReasons() {
    QStringList out;
    for (const char* r : kReasons) out << xlate(QString::fromLatin1(r), false);
    return out;
}

QString ChallengeProfileQuery(const ChallengeInfo& c, int32_t myId) {
    // Type 4 gives family 2 and type 5 gives 3; every other value falls through to 1.
    const int family = c.GameType == kPoolType ? 2 : c.GameType == kNineBallType ? 3 : 1;
    QString q = QStringLiteral("support/challengeprofile.aspx?pid=") + QString::number(c.OpponentID) +
                QStringLiteral("&gt=") + QString::number(family) + QStringLiteral("&lvl=") + QString::number(c.Level) +
                QStringLiteral("&lid=") + QString::number(c.League) + QStringLiteral("&forpoints=") + Flag(c.ForPoints) +
                QStringLiteral("&handicap=") + Flag(c.Handicap) + QStringLiteral("&ven=") + Value(c.Venue) +
                QStringLiteral("&wouldwin=") + QString::number(c.WouldWin) + QStringLiteral("&myid=") + QString::number(myId);
    if (c.NoAid) q += QStringLiteral("&NOBA=true");
    return q;
}

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class ResponderFormStandIn final : public ResponderForm {
public:
    void Display() override {}
    void Hide() override {}
    bool Visible() const override { return false; }
};

}  // namespace

ResponderForm& TheResponder() {
    static ResponderFormStandIn base;
    return g_responder ? *g_responder : base;
}

void InstallResponder(ResponderForm* form) { g_responder = form; }
