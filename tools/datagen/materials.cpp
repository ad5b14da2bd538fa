// Writes materials.dat, the program's material library, with the library's
// own writer.
// Usage: datagen_materials <data folder>
#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "foundation/foundation_state.h"
#include "shipped_materials.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen_materials <data folder>\n");
        return 2;
    }
    try {
        Shared().ProgramFolder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/");
        MaterialLibrary library = datagen::ShippedMaterials();
        InstallMaterialLibrary(&library);
        SaveMaterials();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen_materials: %s\n", e.what());
        return 1;
    }
    return 0;
}
