// artgen: draws the game's artwork and writes it as PNG files.
//   artgen <art directory> <contact sheet file>

#include "artwork.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artgen <art directory> <contact sheet file>\n");
        return 2;
    }
    const QString artDirectory = QString::fromLocal8Bit(argv[1]);
    const QString sheetPath = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(artDirectory)) {
        std::fprintf(stderr, "artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const qx::art::ArtFile& file : qx::art::resourceFiles()) {
        const QString path = QDir(artDirectory).filePath(file.name);
        if (!file.image.save(path, "PNG")) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QDir().mkpath(QFileInfo(sheetPath).absolutePath());
    if (!qx::art::contactSheet().save(sheetPath, "PNG")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(sheetPath));
        return 1;
    }
    return 0;
}
