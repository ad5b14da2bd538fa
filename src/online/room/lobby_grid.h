#pragma once
// The lobby's grids (the player list, the block list) as plain data: rows of
// text cells, row 0 the title row, a picture and a back colour per cell, and
// a sort of rows 1 on by one column. The window shows it (a QTableWidget)
// and is told of each change while Redraw is on; tests read it directly.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class LobbyGrid {
public:
    // The grid's generic sort codes.
    static constexpr int kAscending = 1;
    static constexpr int kDescending = 2;
    // The back colour of a cell nobody coloured (white, as &HBBGGRR).
    static constexpr int32_t kWindowColour = 0xFFFFFF;

    struct Cell {
        QString text;
        QString picture;  // a program-folder file shown at the cell's left; "" none
        int32_t backColour = kWindowColour;
    };

    explicit LobbyGrid(int cols = 7);

    int Rows() const { return static_cast<int>(rows_.size()); }
    // Rows := n (at least 1, the title row): new rows are empty, rows past n go.
    void SetRows(int n);
    int Cols() const { return cols_; }
    void SetCols(int n);
    // Appends one empty row and returns its number.
    int AddRow();
    // Removes row r (never the title row).
    void RemoveRow(int r);

    // Cells out of range throw ProgramError 9 ("Subscript out of range").
    const Cell& At(int row, int col) const;
    QString Text(int row, int col) const { return At(row, col).text; }
    void SetText(int row, int col, const QString& text);
    void SetPicture(int row, int col, const QString& file);
    void SetBackColour(int row, int col, int32_t colour);
    // The back colour across every column of a row.
    void SetRowBackColour(int row, int32_t colour);

    // Sorts rows 1 on by column col: texts that are both numbers compare as
    // numbers, others as texts ignoring case; rows that compare equal keep
    // their order.
    void Sort(int col, int order);

    // While off, changes are not shown (the window is told again when it
    // comes back on).
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    // Called after each change while Redraw is on.
    std::function<void()> Changed;

private:
    Cell& CellAt(int row, int col);
    void Touched();

    int cols_;
    std::vector<std::vector<Cell>> rows_;
    bool redraw_ = true;
};
