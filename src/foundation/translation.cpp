/*
 * Reads a language file into a shared table of text pairs and replaces the texts of menus and
 * forms by looking them up there. LoadTranslations has to run before the translating functions,
 * which otherwise find no pairs and leave the wording as it is. Both walkers go through xlate, so
 * the same matching and line-break rules apply to menu items, labels, buttons and tooltips. The
 * font is applied separately and does not depend on the table.
 */
#include "foundation/translation.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <cmath>
#include <limits>

#include "foundation/error_trap.h"
#include "foundation/file_helpers.h"
#include "foundation/foundation_state.h"
#include "foundation/language_file.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

constexpr std::size_t kMostEntries = 32767;

bool BlankOnly(const QString& line) {
    for (QChar c : line) {
        if (c != QLatin1Char(' ')) return false;
    }
    return true;
}

void AddBodyLine(const QString& line) {
    // Blank lines and lines that begin with an apostrophe carry no entry.
    if (BlankOnly(line) || line.startsWith(QLatin1Char('\''))) return;
    const QStringList parts = line.split(QLatin1Char('^'));
    // A line needs exactly two carets: "Yes^Ja^" splits into "Yes", "Ja" and an empty third part.
    // The third part is not stored, whatever it holds.
    if (parts.size() != 3) {
        ReportError(QStringLiteral("translation problem: ") + line, false);
        return;
    }
    std::vector<TranslationEntry>& table = Shared().Translations;
    if (table.size() >= kMostEntries) RaiseError(QStringLiteral("Overflow"), 6);
    table.push_back({parts.at(0), parts.at(1)});
}

// A plain picture box or label (a QFrame that is not a scrolling editor or grid),
// or a browser.
bool PictureLabelOrBrowser(QWidget* w) {
    // Tested first, because a text browser is itself a scroll area and the next test would turn it
    // down.
    if (qobject_cast<QTextBrowser*>(w)) return true;
    return qobject_cast<QFrame*>(w) && !qobject_cast<QAbstractScrollArea*>(w);
}

void TranslateMenu(const QList<QAction*>& actions, QSet<QAction*>& done) {
    for (QAction* action : actions) {
        // An action can sit in several menus. A second visit would look up its already translated
        // text as if it were English, and a menu that contains itself would recurse without end.
        if (done.contains(action)) continue;
        done.insert(action);
        if (!action->isSeparator()) action->setText(xlate(action->text(), false));
        if (QMenu* menu = action->menu()) TranslateMenu(menu->actions(), done);
    }
}

}  // namespace

void LoadTranslations(const QString& lan) {
    TrapErrors(
        [&] {
            FoundationState& s = Shared();
            // Emptied before the file is opened, so a failed load leaves no pairs of the previous
            // language behind.
            s.Translations.clear();
            s.Translations.reserve(100);

            LanguageFileReader file(platform::FindFile(s.ProgramFolder + QStringLiteral("languages/") + lan));
            // The header is read by position: these two calls skip lines, and without them the
            // character set and font name would come from the wrong ones.
            file.HeaderLine();  // the language's name, for the chooser
            file.HeaderLine();  // its flag picture, for the chooser
            const double charset = std::nearbyint(LeadingNumber(file.HeaderLine()));
            // Checked while still a double, since casting a value that an int cannot hold is
            // undefined.
            if (charset < std::numeric_limits<int16_t>::min() || charset > std::numeric_limits<int16_t>::max())
                RaiseError(QStringLiteral("Overflow"), 6);
            s.charset = static_cast<int>(charset);
            s.MyFontName = file.HeaderLine();

            QString line;
            while (file.NextLine(line)) AddBodyLine(line);
            s.Translations.shrink_to_fit();
        },
        [](const ProgramError& e) { return AtLineIn(e, QStringLiteral("LoadTranslations")); }, true);
}

QString xlate(const QString& l, bool /*ReturnUnicode*/) {
    QString result = l;
    for (const TranslationEntry& entry : Shared().Translations) {
        // The first match wins, so of two entries whose sources differ just in case the later one
        // is never used.
        if (entry.source.compare(l, Qt::CaseInsensitive) == 0) {
            result = entry.translation;
            break;
        }
    }
    // Done for texts without an entry too, so a "]" in the English wording also becomes a line
    // break.
    result.replace(QLatin1Char(']'), QStringLiteral("\r\n"));
    return result;
}

void TranslateMenus(QWidget* window) {
    // One set for all the menu bars, so an action shared between two bars is translated once.
    QSet<QAction*> done;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) TranslateMenu(bar->actions(), done);
}

// Labels can be translated again after a change of language, because their English text stays in
// place. A button's text is overwritten, so a later call looks up whatever the button shows by
// then.
void TranslateForm(QWidget* form) {
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // The skin painter draws the tag; the caption keeps the English text.
            label->setProperty("tag", xlate(label->text(), true));
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->setText(xlate(button->text(), false));
        }
        const bool tooltipTranslated = PictureLabelOrBrowser(w) || qobject_cast<QComboBox*>(w) ||
                                       qobject_cast<QCheckBox*>(w);
        // The tooltip of a push button does not pass this test and keeps its wording.
        if (tooltipTranslated && !w->toolTip().isEmpty()) w->setToolTip(xlate(w->toolTip(), false));
    }
}

void ApplyFont(QWidget* form, const QString& fontName, float size) {
    // Qt's fonts are Unicode: the language's character set (Shared().charset)
    // needs nothing more than the font name.
    QFont font(fontName);
    font.setBold(false);
    // A size of 0 or less keeps the point size that QFont chose by default.
    if (size > 0) font.setPointSizeF(size);
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Set on the listed kinds of control one by one, at any depth below the form; the form
        // itself and other widgets are not given the font here.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QLabel*>(w) || qobject_cast<QTableWidget*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setFont(font);
    }
}
