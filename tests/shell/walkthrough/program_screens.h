#pragma once
// Where things are on the program's screens, for the tests that drive the
// built program with real clicks (player_session.h): the buttons of its
// boxes from their top-left corners (laid out in twips, 15 to the pixel),
// the start screen's Play button, and the main window's menus from the
// window's top-left corner.
#include <QPoint>
#include <QString>

namespace screens {

// The four choices of the welcome box, the OK of a notice, Yes of a question.
inline const QPoint kOnLine(202, 44);
inline const QPoint kForFun(202, 76);
inline const QPoint kForPoints(202, 108);
inline const QPoint kGuest(202, 140);
inline const QPoint kOk(366, 140);
inline const QPoint kYes(135, 140);
// The English button of the language chooser.
inline const QPoint kEnglish(169, 52);
// The middle of the start screen's Play button.
inline const QPoint kPlay(395, 349);
// The main window's menu bar, pixels: its height, where its menus' titles
// are and where their items are once open.
constexpr int kMenuBar = 20;
constexpr int kFileMenu = 19;
constexpr int kLayoutMenu = 62;
constexpr int kGameMenu = 112;
constexpr int kAidsMenu = 153;
constexpr int kInternetMenu = 215;
constexpr int kSkillMenu = 289;
constexpr int kHelpMenu = 470;
constexpr int kFirstItem = 29;
constexpr int kItemStep = 22;
constexpr int Item(int i) { return kFirstItem + i * kItemStep; }
constexpr int kNewGameItem = Item(0);
constexpr int kExitItem = Item(2);
constexpr int kPoolItem = Item(4);
constexpr int kNineBallItem = Item(5);
constexpr int kConcedeItem = 207;  // below the separator and two items
constexpr int kOnLineHelpItem = Item(0);

inline const QString kWelcome = QStringLiteral("^Welcome to Feltmark$");
inline const QString kStartScreen = QStringLiteral("^Feltmark 7$");

}  // namespace screens
