#include "foundation/error_form.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

ErrorForm::ErrorForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Errors/Warnings"));
    textbox = new QPlainTextEdit(this);
    textbox->setReadOnly(true);
    textbox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text ends in CR LF, so one more block than lines: the empty last one.
    textbox->setMaximumBlockCount(kErrorFormLines + 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textbox);
    resize(640, 320);
}

void ErrorForm::Append(const QString& text) {
    QTextCursor cursor(textbox->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);  // CR LF starts a new line of the box
    textbox->setTextCursor(cursor);
    textbox->ensureCursorVisible();
}

QString ErrorForm::Text() const {
    QString text = textbox->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
