#pragma once
// A window that the skin painter draws on. It keeps a surface of its own, an
// image of its client area: the painter draws the background, the button
// faces and the label texts into it and reads single pixels back from it,
// and the window shows it whenever it paints. Labels over it stay empty and
// transparent once painted, so the surface shows through them.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>

class SkinnedForm : public QDialog {
    Q_OBJECT
public:
    explicit SkinnedForm(QWidget* parent = nullptr);

    // The window's own surface, the size of its client area.
    QImage& Surface() { return surface_; }
    const QImage& Surface() const { return surface_; }

    // The surface's current text colour: label texts are drawn in it.
    QColor TextColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the surface the size of the client area; what was painted stays.
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitSurface();

    QImage surface_;
};

// A label that reports clicks: the skin painter draws such labels as buttons.
class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture control: shows its picture at its top-left corner, unscaled.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
