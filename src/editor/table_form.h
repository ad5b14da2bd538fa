#pragma once
// The table construction dialog "Form1": nineteen numbers, seventeen
// measurements typed in millimetres and two detail counts, checked against
// their limits and handed to the main window, which makes a new table scene
// from them. The dialog knows nothing of the geometry.
//
// One row per parameter, in table order (X, Y, A to Q): the letter, a text
// box holding the value (its tooltip is the parameter's name) and the limits
// ("min/max"); beside them a picture placing the letters, and "Make" under it.
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// One parameter of the dialog, in the unit typed.
struct TableParameter {
    QString letter;
    QString label;  // the text box's tooltip and part of the messages
    float minimum = 0, maximum = 0;  // both accepted
    float value = 0;    // last read, then divided by scale
    float Default = 0;  // shown when the dialog is built
    float scale = 1;    // typed unit to the unit passed on
};

constexpr int kTableParameters = 19;
using TableValues = std::array<float, kTableParameters>;

// What the dialog asks of the main window.
class TableFormWindow {
public:
    virtual ~TableFormWindow() = default;
    // A new scene becomes the table and the table is generated into it from
    // x, y, a to q: measurements in metres, p and q counts.
    virtual void MakeTable(const TableValues& values) = 0;
    // A modal box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
};

class TableForm : public QWidget {
    Q_OBJECT
public:
    explicit TableForm(TableFormWindow& window, QWidget* parent = nullptr);

    // Builds the parameters and the rows with their defaults and shows the
    // window without blocking; does nothing while the window is visible, so
    // values typed earlier stay.
    void Construct();
    // Every value read and checked in order; the first out of range is
    // reported and nothing is made, else MakeTable with the converted values.
    void BtnMake_Click();

    const std::array<TableParameter, kTableParameters>& Parameters() const { return params_; }

    std::vector<QLabel*> Label;
    std::vector<QLineEdit*> tb;
    std::vector<QLabel*> LblMinMax;
    QWidget* Picture1 = nullptr;
    QPushButton* BtnMake = nullptr;

private:
    static TableParameter MakeParam(const QString& letter, const QString& label, float minimum,
                                    float maximum, float Default, float scale);
    void MakeRow(int i);

    TableFormWindow& window_;
    std::array<TableParameter, kTableParameters> params_;
};

// The picture of the letters: a section through the table's edge (A to I,
// the cushion in green) and a plan of a corner and a middle pocket (J to O),
// with P along the side cushion and Q along the end cushion. 400 x 300.
class TableDiagram : public QWidget {
    Q_OBJECT
public:
    explicit TableDiagram(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
