/*
 * Builds a clickable tile from a picture box and a word-wrapped name, and reports a press together
 * with the table it stands for. Load must run first, since the press emits the path and name that
 * Load stored.
 */
#include "shell/table_thumbnail.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include "foundation/skinned_form.h"
#include "platform/system/file_paths.h"

TableThumbnail::TableThumbnail(QWidget* parent) : QWidget(parent) {
    resize(145, 169);
    thumbnail = new PictureBox(this);
    thumbnail->setObjectName(QStringLiteral("thumbnail"));
    thumbnail->setGeometry(8, 8, 128, 128);
    // The picture box and the label let the press through to the control.
    thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setGeometry(8, 144, 129, 57);
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label->setWordWrap(true);
    Label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

void TableThumbnail::Load(const QString& path, const QString& basefilename) {
    Path = path;
    BaseFileName = basefilename;
    thumbnail->SetPicture(QImage(platform::FindFile(path + basefilename + QStringLiteral(".bmp"))));
    Label->setText(basefilename);
}

void TableThumbnail::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press from travelling on to the parent widget.
    event->accept();
    // Before Load both strings are still empty.
    emit Clicked(Path, BaseFileName);
}
