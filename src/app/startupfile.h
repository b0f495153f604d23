#pragma once

#include <QString>
#include <optional>

class QCommandLineParser;
class frmMain;

// The map file named on the editor's command line, `quarrix-mapeditor [FILE]`, the way
// file managers start it for a double-clicked map.
namespace startup {

// Sets up `parser` for the editor's command line: --help (also -h and -?), --version and
// FILE.
void describeCommandLine(QCommandLineParser& parser);

// Reads the command line before the window system is started, so that a terminal without
// a display gets its answer too. Answers the exit status when the command line is answered
// without starting the editor: --help, -? and --version print and answer 0; an unknown
// option or a second FILE prints the mistake and the usage on standard error and answers
// 2. Otherwise sets `file` to FILE (empty without one) and answers nothing. The usage and
// the messages name the program "quarrix-mapeditor", whatever path started it.
std::optional<int> answerCommandLine(int argc, char** argv, QString& file);

// The local path of a FILE argument: the path of a file:// URL (with no host or the host
// "localhost"), else the argument itself, made absolute so that the shared file dialog
// offers the whole path.
QString localPath(const QString& argument);

// Opens the map at `path` as Open does after its dialog: the shared dialog's file name
// becomes `path`, a failure shows Open's message box and leaves the editor as it was.
// Answers whether the map was loaded.
bool openMapFile(frmMain& main, const QString& path);

} // namespace startup
