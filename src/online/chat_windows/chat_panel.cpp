/*
 * Runs the main window's chat strip on controls that its creator hands in. The constructor builds
 * the strip, fills the record through which the shared compose-box functions reach the controls,
 * and connects browsers, timer and mouse clicks to the small handlers below. AddMenus adds the
 * privacy choices, whose ticks are written to the settings hive as text, and the item that starts
 * a problem report. What needs the main window itself, such as opening a link, goes out through
 * window_.
 */
#include "online/chat_windows/chat_panel.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "online/link/link_state.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "platform/web/web_address.h"
#include "platform/web/web_browser.h"

namespace {

// The strip's controls, in pixels of the strip.
constexpr int kPanelStripHeight = 22;
constexpr int kPanelFlagLeft = kColourStripWidth + 6;
const QSize kPanelFlagSize(24, 16);
// The smiley button's pressed look lasts this long.
constexpr int kPressMs = 150;

// The item names and their settings.
struct Privacy {
    const char* item;
    const char* caption;
    const char* setting;
};
// AddMenus picks its three actions by position, so the order of these rows must match the one it
// expects. The item name becomes the action's object name, by which PrivacySetting finds the row
// again.
constexpr Privacy kPrivacy[] = {
    {"MnuBlockChat", "Hide what spectators say (from me)", "blockChat"},
    {"mnuHideChat", "Hide what I say (from spectators)", "hideChat"},
    {"MNUdnd", "Do Not Disturb (Block private messages whilst playing)", "DND"},
};

}  // namespace

// The comparison is exact, capitals included: MNUdnd gives DND, while an unknown name gives an
// empty string.
QString PrivacySetting(const QString& item) {
    for (const Privacy& p : kPrivacy)
        if (item == QLatin1String(p.item)) return QString::fromLatin1(p.setting);
    return QString();
}

InGameChat::InGameChat(const InGameChatControls& c, ChatPanelWindow& window, QObject* parent)
    : QObject(parent), controls(c), window_(window) {
    // Comes first because it makes Piclang, the colour buttons and Invert, which the record and
    // the event filters below use.
    BuildStrip();
    box.kind = ComposeBoxKind::MainWindow;
    box.compose = c.compose;
    box.SmileyBrowser = c.SmileyBrowser;
    box.CloseSmileys = c.CloseSmileys;
    box.Piclang = Piclang.get();
    box.RefocusTimer = c.RefocusTimer;
    // The timer may be missing; the browsers and labels are used untested and must be there.
    if (c.RefocusTimer) {
        c.RefocusTimer->setInterval(RefocusInterval(box.kind));
        connect(c.RefocusTimer, &QTimer::timeout, this, [this] { RefocusTimer_Timer(); });
    }
    using platform::WebBrowser;
    connect(c.chat, &WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                chat_BeforeNavigate2(URL, Cancel);
            });
    connect(c.chat, &WebBrowser::DocumentComplete, this, [this](const QString&) { chat_DocumentComplete(); });
    connect(c.compose, &WebBrowser::DocumentComplete, this, [this](const QString&) { compose_DocumentComplete(); });
    connect(c.SmileyBrowser, &WebBrowser::BeforeNavigate2, this,
            [this](const QString& URL, int, const QString&, const QByteArray&, const QString&, bool& Cancel) {
                SmileyBrowser_BeforeNavigate2(URL, Cancel);
            });
    c.compose->installEventFilter(this);
    c.Smileybutton->installEventFilter(this);
    c.CloseSmileys->installEventFilter(this);
    for (QLabel* b : colourButtons) b->installEventFilter(this);
    Invert->installEventFilter(this);
    connect(Piclang.get(), &LanguageFlags::MouseDown, this,
            [this](int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift) {
                PiclangMouseDown(box, Index, Button, Shift);
            });
}

InGameChat::~InGameChat() = default;

void InGameChat::BuildStrip() {
    QWidget* strip = controls.ColourFrame;
    strip->resize(strip->width(), kPanelStripHeight);
    const ColourButtons made = MakeColourButtons(strip, ComposeBoxKind::MainWindow, 4);
    colourButtons = made.colours;
    Invert = made.Invert;

    auto* flag = new QLabel(strip);
    flag->setObjectName(QStringLiteral("Piclang"));
    flag->setGeometry(QRect(QPoint(kPanelFlagLeft, (kPanelStripHeight - kPanelFlagSize.height()) / 2), kPanelFlagSize));
    flag->setCursor(Qt::PointingHandCursor);
    flag->hide();  // until the room's languages arrive
    Piclang = std::make_unique<LanguageFlags>(flag);

    // The smiley button shows the first smiley; the typing count sits before it.
    QLabel* smiley = controls.Smileybutton;
    // Changing the parent hides a widget in Qt, hence the show below. The horizontal place is
    // carried over as it stood.
    smiley->setParent(strip);
    smiley->setGeometry(smiley->x(), 1, 20, 20);
    smiley->setFrameShape(QFrame::Panel);
    smiley->setFrameShadow(QFrame::Raised);
    smiley->setAlignment(Qt::AlignCenter);
    smiley->setPixmap(QPixmap(platform::FindFile(Shared().ProgramFolder + QStringLiteral("smileys/smile.png"))));
    smiley->setCursor(Qt::PointingHandCursor);
    smiley->show();
    QLabel* chars = controls.lblChars;
    chars->setParent(strip);
    chars->setGeometry(chars->x(), 3, 22, 16);
    chars->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chars->setText(QStringLiteral("0"));
    chars->show();

    QLabel* close = controls.CloseSmileys;
    close->setText(QStringLiteral("X"));
    close->setAlignment(Qt::AlignCenter);
    close->setFrameShape(QFrame::Box);
    close->setAutoFillBackground(true);
    close->resize(16, 16);
    close->setToolTip(QStringLiteral("Remove this panel from this layout"));
    close->setCursor(Qt::PointingHandCursor);
}

void InGameChat::AddMenus(QMenu* internet, QMenu* help, QAction* helpBefore) {
    QMenu* privacy = internet->addMenu(QStringLiteral("Privacy"));
    privacy->setObjectName(QStringLiteral("MnuPrivacy"));
    MnuPrivacy = privacy->menuAction();
    MnuPrivacy->setObjectName(QStringLiteral("MnuPrivacy"));
    for (const Privacy& p : kPrivacy) {
        QAction* item = privacy->addAction(QString::fromUtf8(p.caption));
        item->setObjectName(QString::fromLatin1(p.item));
        item->setCheckable(true);
        // The click turns the tick over itself: Qt's own turn is taken back.
        connect(item, &QAction::triggered, this, [this, item] {
            // From unticked: Qt ticks the item, this line unticks it, and PrivacyItem_Click ticks
            // it and stores True. setChecked does not raise triggered, so the handler is not
            // entered again.
            item->setChecked(!item->isChecked());
            PrivacyItem_Click(item);
        });
    }
    MnuBlockChat = privacy->actions().at(0);
    mnuHideChat = privacy->actions().at(1);
    MNUdnd = privacy->actions().at(2);

    mnuemail = new QAction(QStringLiteral("Send last shot to support"), help);
    mnuemail->setObjectName(QStringLiteral("mnuemail"));
    // With a null helpBefore Qt adds the item at the end of the menu.
    help->insertAction(helpBefore, mnuemail);
    connect(mnuemail, &QAction::triggered, this, [this] { mnuemail_Click(); });
}

void InGameChat::PrivacyItem_Click(QAction* item) {
    // Turned before it is stored, so the value written is the new state.
    item->setChecked(!item->isChecked());
    Hive().SetValue(PrivacySetting(item->objectName()), item->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void InGameChat::mnuemail_Click() {
    // Set before the request starts, so that the flag is already up when the answer is dealt with.
    Link().ProblemReport = true;
    window_.StartGalleryIdRequest();
}

void InGameChat::chat_BeforeNavigate2(const QString& URL, bool& Cancel) {
    // These addresses load in place. Others are cancelled to keep the chat page, and http or https
    // links go to the window instead.
    if (URL == BlankChatPage || URL == QLatin1String("about:blank") || URL == QLatin1String("http:///")) return;
    Cancel = true;
    const QString scheme = platform::AddressScheme(URL);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) window_.OpenWebAddress(URL);
}

void InGameChat::chat_DocumentComplete() { TranslatePageText(controls.chat); }

void InGameChat::compose_DocumentComplete() { ComposePageLoaded(box); }

void InGameChat::compose_GotFocus() { ComposeGotFocus(box); }

void InGameChat::Smileybutton_Click() {
    // The pressed look.
    QLabel* b = controls.Smileybutton;
    b->setFrameShadow(QFrame::Sunken);
    // repaint draws at once, without waiting for the event loop, so the pressed look shows before
    // the sleep begins.
    b->repaint();
    platform::TheClock().SleepMs(kPressMs);
    b->setFrameShadow(QFrame::Raised);
    b->repaint();
    // This button does not toggle: a second click leaves the picker up, and CloseSmileys_Click
    // takes it down. The X is raised last to lie above the picker.
    controls.SmileyBrowser->show();
    controls.SmileyBrowser->raise();
    controls.CloseSmileys->show();
    controls.CloseSmileys->raise();
}

void InGameChat::CloseSmileys_Click() {
    controls.SmileyBrowser->hide();
    controls.CloseSmileys->hide();
}

void InGameChat::SmileyBrowser_BeforeNavigate2(const QString& URL, bool& Cancel) {
    // An address SmileyLink does not take leaves Cancel alone, so the picker's own page can load.
    if (SmileyLink(box, URL)) Cancel = true;
}

// The leading colons reach the shared function; without them the name would mean this method,
// which takes no argument.
void InGameChat::RefocusTimer_Timer() { ::RefocusTimer_Timer(box); }

bool InGameChat::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls.compose && event->type() == QEvent::FocusIn) {
        compose_GotFocus();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    if (watched == controls.Smileybutton) {
        Smileybutton_Click();
        return true;
    }
    if (watched == controls.CloseSmileys) {
        CloseSmileys_Click();
        return true;
    }
    // Left clicks on the other watched widgets end here, those in the compose box included, and
    // the result decides whether the widget still gets them.
    return ColourButtonClick(box, {colourButtons, Invert}, watched);
}
