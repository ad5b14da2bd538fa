/*
 * Lays live Qt widgets over the placeholder pictures that stand for form controls in a text view.
 * Add makes a widget for a control and returns its size; the widget's number ties it to the
 * picture named by PlaceholderName. Place finds those pictures in the laid-out document and moves
 * the widgets onto them, again whenever the layout reports an update. What the user enters is
 * written straight into the HtmlNode, inside the quietly_ callback. The handlers hold references
 * to the nodes, so Clear has to run before the nodes are destroyed.
 */
#include "platform/web/form_widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "platform/web/html_node.h"
#include "platform/web/web_form.h"

namespace platform {

namespace {

const QString kPlaceholderScheme = QStringLiteral("form:");

// A text area's size when the page names none: 20 columns, 2 rows.
constexpr int kAreaColumns = 20;
constexpr int kAreaRows = 2;

QString ControlTypeOf(const HtmlNode& n) { return n.getAttribute(QStringLiteral("type")).toLower(); }

// Zero, negative and unreadable values give the fallback: rows="0" makes an area of 2 rows, and
// maxlength="0" gives 0, which MakeField takes as no limit.
int NumberOr(const HtmlNode& n, const char* attribute, int fallback) {
    bool ok = false;
    const int v = n.getAttribute(QString::fromLatin1(attribute)).toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

using Quietly = FormWidgets::Quietly;

QWidget* MakeList(HtmlNode& select, QWidget* parent, const Quietly& quietly) {
    auto* list = new QComboBox(parent);
    for (const HtmlNode* o : OptionsOf(select)) list->addItem(TextOf(*o).trimmed());
    list->setCurrentIndex(ChosenOption(select));
    // Connected after the items and the choice are set, so filling the list does not write to the
    // page. The other Make functions keep this order too.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [&select, quietly](int index) {
        quietly([&] {
            // The options are fetched again at each change, so no pointers to them are kept. At
            // most one ends up selected; index -1 clears them all.
            const std::vector<HtmlNode*> options = OptionsOf(select);
            for (size_t i = 0; i < options.size(); ++i) {
                if (static_cast<int>(i) == index) options[i]->setAttribute(QStringLiteral("selected"), QString());
                else options[i]->removeAttribute(QStringLiteral("selected"));
            }
        });
    });
    return list;
}

QWidget* MakeTick(HtmlNode& input, QWidget* parent, bool radio, const Quietly& quietly) {
    QAbstractButton* tick = radio ? static_cast<QAbstractButton*>(new QRadioButton(parent)) : new QCheckBox(parent);
    // Qt makes radio buttons under one parent exclude each other. They all sit on the viewport
    // here, so two unrelated groups would clear one another.
    tick->setAutoExclusive(false);
    tick->setChecked(input.hasAttribute(QStringLiteral("checked")));
    QObject::connect(tick, &QAbstractButton::toggled, tick, [&input, quietly](bool on) {
        quietly([&] {
            if (on) input.setAttribute(QStringLiteral("checked"), QString());
            else input.removeAttribute(QStringLiteral("checked"));
        });
    });
    return tick;
}

QWidget* MakeArea(HtmlNode& area, QWidget* parent, const Quietly& quietly) {
    auto* box = new QPlainTextEdit(parent);
    box->setPlainText(TextOf(area));
    const QFontMetrics fm(box->font());
    // Frame and document margin count on both sides: with a frame of 1 and a margin of 4, 10
    // pixels are added each way.
    const int margins = 2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
    box->resize(fm.averageCharWidth() * NumberOr(area, "cols", kAreaColumns) + margins,
                fm.lineSpacing() * NumberOr(area, "rows", kAreaRows) + margins);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [&area, box, quietly] {
        // Escaping keeps a typed "<b>" as text; unescaped, it would be parsed into an element
        // inside the area.
        quietly([&] { area.setInnerHTML(box->toPlainText().toHtmlEscaped()); });
    });
    return box;
}

QWidget* MakeField(HtmlNode& input, QWidget* parent, const Quietly& quietly) {
    auto* field = new QLineEdit(parent);
    if (ControlTypeOf(input) == QLatin1String("password")) field->setEchoMode(QLineEdit::Password);
    const int most = NumberOr(input, "maxlength", 0);
    if (most > 0) field->setMaxLength(most);
    // A value longer than maxlength is cut on screen, but the attribute keeps its full text until
    // an edit, because nothing is connected yet.
    field->setText(input.getAttribute(QStringLiteral("value")));
    QObject::connect(field, &QLineEdit::textChanged, field, [&input, quietly](const QString& text) {
        quietly([&] { input.setAttribute(QStringLiteral("value"), text); });
    });
    return field;
}

}  // namespace

FormWidgets::FormWidgets(QTextEdit& view, std::function<void(HtmlNode&)> pressed, Quietly quietly)
    : view_(view), pressed_(std::move(pressed)), quietly_(std::move(quietly)) {}

FormWidgets::~FormWidgets() = default;  // the widgets are the view's children

void FormWidgets::Clear() {
    for (QWidget* w : widgets_) {
        // deleteLater leaves the widget alive until control returns to the event loop, so Clear
        // can be called from the widget's own click handler. Disconnecting first stops a late
        // signal from reaching a node that is gone.
        QObject::disconnect(w, nullptr, nullptr, nullptr);
        w->hide();
        w->deleteLater();
    }
    widgets_.clear();
}

QString FormWidgets::PlaceholderName(int n) { return kPlaceholderScheme + QString::number(n); }

bool FormWidgets::IsPlaceholder(const QString& name) { return name.startsWith(kPlaceholderScheme); }

QSize FormWidgets::Add(HtmlNode& control) {
    QWidget* parent = view_.viewport();
    const QString type = ControlTypeOf(control);
    QWidget* w = nullptr;
    // The tag is tested before the type. An input with a missing or unknown type reaches the last
    // branch and becomes a text field.
    if (control.Is("SELECT")) {
        w = MakeList(control, parent, quietly_);
    } else if (control.Is("TEXTAREA")) {
        w = MakeArea(control, parent, quietly_);
    } else if (type == QLatin1String("checkbox") || type == QLatin1String("radio")) {
        w = MakeTick(control, parent, type == QLatin1String("radio"), quietly_);
    } else if (control.Is("BUTTON") || type == QLatin1String("submit") || type == QLatin1String("button") ||
               type == QLatin1String("reset")) {
        QString caption = control.Is("BUTTON") ? TextOf(control).trimmed() : control.getAttribute(QStringLiteral("value"));
        if (caption.isEmpty() && IsSubmitButton(control)) caption = QStringLiteral("Submit");
        auto* button = new QPushButton(caption, parent);
        if (IsSubmitButton(control))
            QObject::connect(button, &QPushButton::clicked, button, [this, &control] { pressed_(control); });
        w = button;
    } else {
        w = MakeField(control, parent, quietly_);
    }
    w->setObjectName(control.getAttribute(QStringLiteral("name")));
    w->setFont(view_.font());
    // A text area already has its size from cols and rows, which the size hint would overwrite.
    if (!control.Is("TEXTAREA")) w->resize(w->sizeHint());
    // An explicit hide keeps the widget out of sight until Place has a position for it, even if
    // the view is shown first.
    w->hide();
    // The order of Add calls sets the numbers, so the placeholder names have to be given out in
    // the same order.
    widgets_.push_back(w);
    return w->size();
}

void FormWidgets::Place() {
    if (widgets_.empty()) return;
    QTextDocument* doc = view_.document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    // The page flows again later (laid out in steps, a picture arrived):
    // the widgets follow.
    if (layout != watched_) {
        // Place runs many times, and this comparison keeps it from connecting to the same layout
        // twice. A new layout takes over from the old one.
        if (watched_) QObject::disconnect(watched_, nullptr, &view_, nullptr);
        watched_ = layout;
        QObject::connect(layout, &QAbstractTextDocumentLayout::update, &view_, [this] { Place(); });
    }
    // Not laid out yet: the layout's update places them once it is.
    if (layout->documentSize().isEmpty()) return;
    // The layout measures from the top of the document, widgets from the top of the viewport:
    // scrolled down by 100, a y of 340 becomes 240.
    const QPoint scrolled(view_.horizontalScrollBar()->value(), view_.verticalScrollBar()->value());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (!IsPlaceholder(name)) continue;
            bool ok = false;
            const int n = name.mid(kPlaceholderScheme.size()).toInt(&ok);
            // A picture named "form:x", or with a number past the last widget, is left alone.
            if (!ok || n < 0 || n >= Count()) continue;
            QWidget* w = Widget(n);
            // This has to come before the line lookup, since a block not yet laid out has no lines
            // to find.
            const QRectF blockRect = layout->blockBoundingRect(block);  // lays the block out
            // Fragment positions count from the start of the document, text lines from the start
            // of their block.
            const int inBlock = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(inBlock);
            if (!line.isValid()) continue;
            // The picture stands on the line's base line.
            const qreal x = blockRect.left() + line.cursorToX(inBlock);
            // With a block top of 100, a line y of 20, an ascent of 30 and a height of 25, y is
            // 125 and the widget's bottom edge meets the base line at 150.
            const qreal y = blockRect.top() + line.y() + line.ascent() - w->height();
            w->move(QPoint(qRound(x), qRound(y)) - scrolled);
            w->show();
        }
    }
}

}  // namespace platform
