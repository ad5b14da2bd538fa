#pragma once
// One picture of the table chooser: a table's 128 x 128 picture with its
// name below it. A mouse button going down on it raises Clicked.
#include <QString>
#include <QWidget>

class PictureBox;
class QLabel;

class TableThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit TableThumbnail(QWidget* parent = nullptr);

    // Shows path & basefilename & ".bmp" (an empty picture when it is missing
    // or unreadable) and the name basefilename.
    void Load(const QString& path, const QString& basefilename);

    PictureBox* thumbnail = nullptr;
    QLabel* Label = nullptr;
    QString Path;
    QString BaseFileName;

signals:
    void Clicked(const QString& path, const QString& basefilename);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
