/*
 * Keeps the grid as a vector of rows that are all cols_ cells wide, with the title row at index 0.
 * Reads and writes of cells go through At, which checks the range, and changes end in Touched,
 * which calls the Changed callback while redraw is on. Code that changes many cells can switch
 * redraw off and on again to cause a single notice.
 */
#include "online/room/lobby_grid.h"

#include <algorithm>

#include "platform/system/program_error.h"

namespace {

// A whole cell read as a decimal number.
bool AsNumber(const QString& text, double& value) {
    bool ok = false;
    // The whole text must parse: "12 " gives 12, while "12a" and an empty cell are not numbers.
    value = text.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

LobbyGrid::LobbyGrid(int cols) : cols_(std::max(1, cols)) { SetRows(1); }

void LobbyGrid::SetRows(int n) {
    // At least one row remains, which Sort relies on when it starts at begin() + 1.
    rows_.resize(static_cast<size_t>(std::max(1, n)), std::vector<Cell>(static_cast<size_t>(cols_)));
    Touched();
}

void LobbyGrid::SetCols(int n) {
    cols_ = std::max(1, n);
    for (auto& row : rows_) row.resize(static_cast<size_t>(cols_));
    Touched();
}

int LobbyGrid::AddRow() {
    rows_.emplace_back(static_cast<size_t>(cols_));
    Touched();
    return Rows() - 1;
}

void LobbyGrid::RemoveRow(int r) {
    if (r < 1 || r >= Rows()) RaiseError(QStringLiteral("Subscript out of range"), 9);
    rows_.erase(rows_.begin() + r);
    Touched();
}

const LobbyGrid::Cell& LobbyGrid::At(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// The cast is valid because this non-const method works on a grid that is itself not const.
LobbyGrid::Cell& LobbyGrid::CellAt(int row, int col) { return const_cast<Cell&>(At(row, col)); }

void LobbyGrid::SetText(int row, int col, const QString& text) {
    CellAt(row, col).text = text;
    Touched();
}

void LobbyGrid::SetPicture(int row, int col, const QString& file) {
    CellAt(row, col).picture = file;
    Touched();
}

void LobbyGrid::SetBackColour(int row, int col, int32_t colour) {
    CellAt(row, col).backColour = colour;
    Touched();
}

void LobbyGrid::SetRowBackColour(int row, int32_t colour) {
    // Writes the cells directly, so a whole row causes one notice instead of one per column.
    for (int c = 0; c < cols_; ++c) CellAt(row, c).backColour = colour;
    Touched();
}

void LobbyGrid::Sort(int col, int order) {
    if (col < 0 || col >= cols_) RaiseError(QStringLiteral("Subscript out of range"), 9);
    if (order != kAscending && order != kDescending) return;
    const auto less = [col](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        const QString& x = a[static_cast<size_t>(col)].text;
        const QString& y = b[static_cast<size_t>(col)].text;
        double nx = 0, ny = 0;
        if (AsNumber(x, nx) && AsNumber(y, ny)) return nx < ny;
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    };
    if (order == kAscending) {
        std::stable_sort(rows_.begin() + 1, rows_.end(), less);
    } else {
        // The arguments are swapped rather than the result negated: a negated less would be true
        // for equal rows, which stable_sort does not permit.
        std::stable_sort(rows_.begin() + 1, rows_.end(), [&](const auto& a, const auto& b) { return less(b, a); });
    }
    Touched();
}

void LobbyGrid::SetRedraw(bool on) {
    redraw_ = on;
    // The flag is set first, so switching on gives a notice and switching off gives none.
    Touched();
}

void LobbyGrid::Touched() {
    if (redraw_ && Changed) Changed();
}
