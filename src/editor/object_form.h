#pragma once
// The object list "Objects": one row per object of the scene being edited,
// with its name and its Imposter, Visible and Collide flags. A click on a
// row's Visible box stores that row at once; "Save" stores every row and
// closes the window; "Toggle Vis" inverts every object's visibility.
//
// Filling a row sets its Visible box last; a box whose state changes then
// raises the row's change event like a click, which writes the object's own
// values back.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class clsscene;

// One row of the list.
class objedit : public QWidget {
    Q_OBJECT
public:
    objedit(int16_t index, QWidget* parent);

    // Shows the values on a background of bgcol (a colour value: red in the
    // low byte, then green, then blue); the Visible box is set last.
    void fill(const QString& name, bool imposter, bool visible, bool Collide, int32_t bgcol);
    void GetValues(QString& name, bool& imposter, bool& visible, bool& Collide) const;
    // Flips the Visible box, which raises the change event.
    void ToggleVisibility();

    QLineEdit* txtName;
    QCheckBox* ChkImposter;
    QCheckBox* ChkVisible;
    QCheckBox* ChkCollide;

signals:
    // The Visible box changed; index is the row's object.
    void Change(int16_t index);

private:
    int16_t index_;
};

class ObjectForm : public QWidget {
    Q_OBJECT
public:
    explicit ObjectForm(QWidget* parent = nullptr);

    // Shows every object of scn, reusing rows and removing extra ones. The
    // caller shows the window.
    void fill(std::shared_ptr<clsscene> scn);

    void BtnAll_Click();
    void BtnSave_Click();
    void VScroll1_Change(int position);

    QWidget* container;
    QScrollBar* VScroll1;
    QPushButton* BtnAll;
    QPushButton* BtnSave;
    // Row i is rows[i - 1].
    std::vector<objedit*> rows;

    static constexpr int kRowHeight = 26;
    static constexpr int kContainerTop = 50;

protected:
    // The scroll bar runs down the window's whole inner height.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Row i's values into object i.
    void StoreRow(int16_t i);

    std::shared_ptr<clsscene> scn_;
};
