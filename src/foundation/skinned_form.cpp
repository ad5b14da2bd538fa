/*
 * Keeps an off-screen image in step with the window's size and copies it to the screen on a paint
 * event, so painting is a plain copy of what others drew. The constructor makes the first image; a
 * resize makes a new one that takes over the old content. The label class here turns a left press
 * and release into its signal, and the picture control repaints from its own image.
 */
#include "foundation/skinned_form.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {
constexpr double kInchesPerMetre = 1.0 / 0.0254;
}  // namespace

SkinnedForm::SkinnedForm(QWidget* parent) : QDialog(parent) {
    TextColor = palette().color(QPalette::WindowText);
    FitSurface();
}

void SkinnedForm::FitSurface() {
    if (surface_.size() == size() && !surface_.isNull()) return;
    // At least 1 x 1, because a QImage without width or height is null and no painter can open on
    // it.
    QImage fitted(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Text drawn on the surface must come out the size of text in the window's labels.
    fitted.setDotsPerMeterX(qRound(logicalDpiX() * kInchesPerMetre));
    fitted.setDotsPerMeterY(qRound(logicalDpiY() * kInchesPerMetre));
    fitted.fill(palette().color(QPalette::Window));
    if (!surface_.isNull()) {
        QPainter painter(&fitted);
        // Drawn after the fill, so a larger window shows the palette's colour in the new strip; a
        // smaller one crops the old content for good.
        painter.drawImage(0, 0, surface_);
    }
    surface_ = std::move(fitted);
}

void SkinnedForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

void SkinnedForm::resizeEvent(QResizeEvent* event) {
    FitSurface();
    QDialog::resizeEvent(event);
}

void SkinLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Accepting the press keeps the mouse with this label, so the release arrives here even
        // when the pointer has moved off it.
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void SkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        // Letting go outside the label cancels the click.
        if (rect().contains(event->position().toPoint())) emit Click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
