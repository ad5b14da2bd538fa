#pragma once
// The error window: one multi-line text box collecting every reported error
// and warning of the run. Created hidden by the first report; the "Show
// Errors/Warnings" menu item makes it visible. It keeps the newest
// kErrorFormLines lines (a long evening with a recurring fault must not
// grow it without end); the log keeps them all.
#include <QWidget>

class QPlainTextEdit;

constexpr int kErrorFormLines = 1000;

class ErrorForm : public QWidget {
    Q_OBJECT
public:
    explicit ErrorForm(QWidget* parent = nullptr);

    // Appends text as it is (the reporter adds the CR LF).
    void Append(const QString& text);
    // The collected text, lines ending in CR LF.
    QString Text() const;

    QPlainTextEdit* textbox = nullptr;
};
