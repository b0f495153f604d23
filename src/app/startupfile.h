#pragma once

#include <QString>

class QCommandLineParser;
class frmMain;

// The map file named on the editor's command line, `quarrix-mapeditor [FILE]`, the way
// file managers start it for a double-clicked map.
namespace startup {

// Sets up `parser` for the editor's command line: --help, --version and FILE.
void describeCommandLine(QCommandLineParser& parser);

// The local path of a FILE argument: the path of a file:// URL, else the argument
// itself, made absolute so that the shared file dialog offers the whole path.
QString localPath(const QString& argument);

// Opens the map at `path` as Open does after its dialog: the shared dialog's file name
// becomes `path`, a failure shows Open's message box and leaves the editor as it was.
// Answers whether the map was loaded.
bool openMapFile(frmMain& main, const QString& path);

} // namespace startup
