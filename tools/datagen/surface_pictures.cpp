// Writes the tiling surface textures of the table and the room, each drawn
// from seeded noise so that it tiles without seams:
//   pics/baize.jpg     the cloth: green wool with grain and a nap
//   pics/mahogany.jpg  the rails: red-brown mahogany grain
//   pics/burr.jpg      the inlays: burr walnut, knotted and swirled
//   pics/leather.jpg   the pocket leathers: dark pebbled hide
//   pics/floor.jpg     the floor: oak boards
//   pics/bricks.jpg    the walls: red brick in mortar
// Usage: datagen_surface_pictures <data folder>
#include <QGuiApplication>

#include "surfaces.h"

using namespace media;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString data = DataFolder(argc, argv);
    SavePicture(Baize(256), data, QStringLiteral("pics/baize.jpg"));
    SavePicture(Wood(128, 128, QColor(150, 58, 34), QColor(66, 20, 12), 9, 21), data, QStringLiteral("pics/mahogany.jpg"));
    SavePicture(Burr(128, 32), data, QStringLiteral("pics/burr.jpg"));
    SavePicture(Leather(128), data, QStringLiteral("pics/leather.jpg"));
    SavePicture(Floor(256), data, QStringLiteral("pics/floor.jpg"));
    SavePicture(Bricks(256), data, QStringLiteral("pics/bricks.jpg"));
    return 0;
}
