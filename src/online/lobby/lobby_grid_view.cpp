/*
 * Mirrors a LobbyGrid into table items. Show hooks the grid's Changed callback to Refresh, which
 * rebuilds the whole table each time.
 */
#include "online/lobby/lobby_grid_view.h"

#include <QHeaderView>
#include <QIcon>

#include "foundation/foundation_state.h"
#include "online/room/lobby_grid.h"
#include "platform/system/file_paths.h"

// The lowest byte is red: 0xFF8000 gives red 0, green 128, blue 255.
QColor FromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

LobbyGridView::LobbyGridView(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
}

void LobbyGridView::Show(LobbyGrid* grid) {
    // The old grid's callback holds this view, so it is unhooked before the switch; otherwise that
    // grid would still trigger redraws here.
    if (grid_) grid_->Changed = nullptr;
    grid_ = grid;
    if (grid_) grid_->Changed = [this] { Refresh(); };
    Refresh();
}

void LobbyGridView::Refresh() {
    if (!grid_) {
        setRowCount(0);
        return;
    }
    setColumnCount(grid_->Cols());
    setRowCount(grid_->Rows() - 1);
    QStringList titles;
    for (int c = 0; c < grid_->Cols(); ++c) titles << grid_->Text(0, c);
    setHorizontalHeaderLabels(titles);
    for (int r = 1; r < grid_->Rows(); ++r) {
        for (int c = 0; c < grid_->Cols(); ++c) {
            const LobbyGrid::Cell& cell = grid_->At(r, c);
            auto* item = new QTableWidgetItem(cell.text);
            item->setBackground(FromBgr(cell.backColour));
            if (!cell.picture.isEmpty()) item->setIcon(QIcon(platform::FindFile(Shared().ProgramFolder + cell.picture)));
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // refreshes do not pile up items.
            setItem(r - 1, c, item);
        }
    }
}
