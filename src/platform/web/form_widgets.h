#pragma once
// A shown page's form controls as real widgets over the text view: a text
// or password field, a drop-down list, a check box or radio button, a text
// area, a push button. The page keeps a blank picture of each widget's size
// where the control stands (named PlaceholderName(n)); the widget sits on
// it and moves with the page as it scrolls or flows again. What the user
// types, ticks or picks goes into the control's element at once, so a
// submit sends it and the page shown again keeps it.
#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QTextEdit;
class QWidget;

namespace platform {

class HtmlNode;

class FormWidgets {
public:
    using Quietly = std::function<void(const std::function<void()>&)>;
    // pressed: a submit button of the page was pressed. quietly: runs a
    // change of the page's elements without showing the page again (the
    // widget already shows it, and keeps the keyboard).
    FormWidgets(QTextEdit& view, std::function<void(HtmlNode&)> pressed, Quietly quietly);
    FormWidgets(const FormWidgets&) = delete;
    FormWidgets& operator=(const FormWidgets&) = delete;
    ~FormWidgets();

    // Removes every widget (a new page, or the page shown again).
    void Clear();
    // Makes the widget of the next control (number Count()); the size is
    // what the page must leave for it.
    QSize Add(HtmlNode& control);
    // Puts each widget over its placeholder in the view.
    void Place();

    static QString PlaceholderName(int n);
    static bool IsPlaceholder(const QString& name);
    int Count() const { return static_cast<int>(widgets_.size()); }
    QWidget* Widget(int n) const { return widgets_.at(static_cast<size_t>(n)); }

private:
    QTextEdit& view_;
    std::function<void(HtmlNode&)> pressed_;
    Quietly quietly_;
    std::vector<QWidget*> widgets_;
    QPointer<QAbstractTextDocumentLayout> watched_;
};

}  // namespace platform
