#include "app/startupfile.h"

#include "app/frmmain.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

namespace startup {

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Creates and edits Quarrix map files; FILE, when given, is opened "
                       "at the start as File > Open would open it."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("a map file (.qxm) to open: a path or a "
                                                "file:// URL"),
                                 QStringLiteral("[FILE]"));
}

QString localPath(const QString& argument) {
    // Only the file scheme is a URL here: "c:map.qxm" or "a:b" are file names.
    const QUrl url(argument);
    const QString path =
        url.isValid() && url.scheme() == QLatin1String("file") ? url.toLocalFile() : argument;
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

bool openMapFile(frmMain& main, const QString& path) {
    main.setDialogFileName(path);
    return main.openMapFile(path);
}

} // namespace startup
