/*
 * The order of the steps matters: the file is saved before its path goes to SendGameState, and the
 * FETCH^ message comes last because it announces that state.
 */
#include "rules/watchers_served.h"

#include "foundation/foundation_state.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

void ServeWatchers(const RefereeState& ref) {
    RulesLink& link = GameLink();
    const QString file = Shared().temppath + QStringLiteral("spectate.dat");
    RulesUi().saveState(file);
    link.SendGameState(ref.SpectateGameID, file);
    link.SendUdpData(QStringLiteral("FETCH^") + QString::number(ref.SpectateGameID) + QStringLiteral("^") +
                     QString::number(link.MyIndex()));
}
