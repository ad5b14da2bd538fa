/*
 * Opens one shared dialog; the QPointer turns null if it is destroyed, so it is made again.
 */
#include "editor/table_from_parameters.h"

#include <QPointer>

#include "editor/table_form.h"

void TableFromParameters(TableFormWindow& window, QWidget* mainWindow) {
    static QPointer<TableForm> form;
    if (!form) form = new TableForm(window, mainWindow);
    form->Construct();
}
