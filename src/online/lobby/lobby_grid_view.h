#pragma once
// Shows a LobbyGrid in a QTableWidget: row 0 as the column titles, rows 1 on
// as the table's rows, each cell's text, picture (a program-folder file at
// the cell's left) and back colour (&HBBGGRR). The view follows the grid
// while the grid's Redraw is on.
#include <QTableWidget>

class LobbyGrid;

// A room colour (&HBBGGRR) as a QColor.
QColor FromBgr(int32_t c);

class LobbyGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit LobbyGridView(QWidget* parent = nullptr);
    // Shows grid (nullptr: nothing) and follows its changes.
    void Show(LobbyGrid* grid);
    // Redraws from the grid.
    void Refresh();

private:
    LobbyGrid* grid_ = nullptr;
};
