#pragma once
// The error window: one multi-line text box collecting every reported error
// and warning of the run. Created hidden by the first report; the "Show
// Errors/Warnings" menu item makes it visible.
#include <QWidget>

class QPlainTextEdit;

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
