#pragma once
// The design menu's "!Table from parameters": the table construction dialog,
// one window made on first use (a child window of the main window), shown
// without blocking. While it is open the values typed so far stay.
class QWidget;
class TableFormWindow;

void TableFromParameters(TableFormWindow& window, QWidget* mainWindow);
