// clang-format off
// Renders the icon artwork:
//     vorsilan_render_icon <folder> <name> <size>...   PNGs in <folder>/<size>x<size>/apps/<name>.png
//     vorsilan_render_icon --xpm <file> <size>          one 24-bit XPM, for the icon resource
// clang-format on
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>

#include "IconArtwork.h"

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);  // QPainter on images needs the font and image setup
    if (argc == 4 && std::strcmp(argv[1], "--xpm") == 0) {
        QImage image = DrawVorsilanIcon(std::atoi(argv[3])).convertToFormat(QImage::Format_ARGB32);
        return image.save(QString::fromLocal8Bit(argv[2]), "XPM") ? 0 : 1;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s folder name size...\n", argv[0]);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        QDir().mkpath(folder);
        if (!DrawVorsilanIcon(size).save(folder + "/" + QString::fromLocal8Bit(argv[2]) + ".png",
                                         "PNG"))
            return 1;
    }
    return 0;
}
