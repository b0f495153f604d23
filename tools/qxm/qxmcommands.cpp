#include "qxmcommands.h"

#include "document/atomicfile.h"
#include "document/functionwords.h"
#include "document/mapcheck.h"
#include "document/memoryfailure.h"
#include "documentjson.h"
#include "mapinfo.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace qxm {

namespace {

const OptionDefinition OutputOption{"-o", "--output", true};

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string fullPath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// --- dump ---

constexpr std::string_view DumpHelp =
    R"(Usage: qxm dump FILE [-o OUT] [--textconv]

Writes the map file FILE as JSON: the document that opening FILE in a freshly
started editor gives. Each map row, message, sprite and robot field is one
line, so a change of one block is a one-line diff. "qxm build" turns the JSON
back into the same bytes. docs/qxm.md describes the form.

  -o, --output OUT   write the JSON to OUT instead of standard output
  --textconv         for git's textconv filter: a file that is not a readable
                     map gives one line, (not a Quarrix map: REASON), and
                     exit status 0, so that git diff and git log -p go on
)";

const OptionDefinition TextconvOption{"--textconv", "", false};

// Why the file at `path` is no map, for a line in place of its JSON.
std::string notAMapLine(const std::string& path, const std::string& error) {
    std::string reason = error.starts_with(path + ": ") ? error.substr(path.size() + 2) : error;
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (!failed && size == 0)
        reason = "an empty file";
    else if (!failed && reason == qx::mapfile::NotAMap)
        reason = std::to_string(size) + " bytes that do not start with QXRK";
    return "(not a Quarrix map: " + reason + ")\n";
}

int runDump(const CommandLine& line, Console& console) {
    const std::string& path = line.operands()[0];
    auto map = loadMap(path, console.err);
    if (!map && line.has("--textconv")) {
        auto written = writeOutput(line.value("-o"), notAMapLine(path, map.error()), console);
        return written ? exitcode::Ok : fail(console, written.error());
    }
    if (!map)
        return fail(console, map.error());
    auto written = writeOutput(line.value("-o"), documentToJson(map->doc), console);
    if (!written)
        return fail(console, written.error());
    return exitcode::Ok;
}

// --- build ---

constexpr std::string_view BuildHelp =
    R"(Usage: qxm build IN.json -o OUT.qxm

Writes OUT.qxm with exactly the bytes the editor's Save writes for the
document that IN.json describes, in the form "qxm dump" writes ("-" reads
standard input). Every key must be present, with the right type and within
its field's range; otherwise the message names the JSON path, for example
"rows[3][7][1]: 300 is outside 0..255", the exit status is 2, and OUT.qxm
is neither created nor changed.

  -o, --output OUT.qxm   the map file to write (required)
)";

qx::Expected<qx::FileBytes> readInput(const std::string& path, Console& console) {
    if (path != "-")
        return qx::readWholeFile(path);
    std::string text{std::istreambuf_iterator<char>(console.in), std::istreambuf_iterator<char>()};
    if (console.in.bad())
        return qx::Failure{"Cannot read standard input"};
    qx::FileBytes bytes(text.size());
    std::copy(text.begin(), text.end(), bytes.data());
    return bytes;
}

int runBuild(const CommandLine& line, Console& console) {
    const auto output = line.value("-o");
    if (!output || output->empty() || *output == "-") {
        console.err << "qxm build: -o OUT.qxm is required\nTry \"qxm build --help\".\n";
        return exitcode::Failure;
    }
    const std::string& input = line.operands()[0];
    const std::string inputName = input == "-" ? "standard input" : input;
    auto doc = qx::catchMemoryFailure(inputName, [&]() -> qx::Expected<qx::MapDocument> {
        const auto text = readInput(input, console);
        if (!text)
            return qx::Failure{text.error()};
        auto parsed = documentFromJsonText(text->text());
        if (!parsed)
            return qx::Failure{inputName + ": " + parsed.error()};
        return parsed;
    });
    if (!doc)
        return fail(console, doc.error());
    const auto contents = qx::mapFileSource(*doc);
    if (!contents)
        return fail(console, contents.error());
    auto saved = qx::saveFileAtomically(*output, *contents);
    if (!saved)
        return fail(console, saved.error());
    return exitcode::Ok;
}

// --- check ---

constexpr std::string_view CheckHelp =
    R"(Usage: qxm check FILE

Lists what the game or the editor would trip over in the map file FILE, one
finding a line, each starting with the block ("block X,Y") or the record
("template N", "template N node I", "active sprite N") it concerns:
  - icons 160 to 255, which have no picture on the icon sheet;
  - function bytes without an entry in the function palette;
  - copy/move functions with distance 0 (the block would copy onto itself);
  - "Display message" naming an empty message;
  - "Create sprite" naming a template that does not exist;
  - blocks that a function acts on outside the map: a teleport's destination,
    the block a "Copy icon" writes or reads, the nearby block and the block
    above that get an icon, a "Define dimensions" block of icons that leaves
    the map, and a copy/move without stop flags that runs off the map;
  - teleports into a block that is solid by its shape, where the robot lands
    inside a wall;
  - sprite kinds outside 1 to 12;
  - sprite and node positions outside the map or not multiples of 16;
  - path kinds (Platform, Ground Maker, Plasma) without path nodes, and the
    other kinds with path nodes;
  - what would make the editor's Save refuse the map ("map file"), such as
    sprite templates too large for their part of the file.

Exit status: 0 nothing found, 1 findings, 2 the file cannot be read.
)";

int runCheck(const CommandLine& line, Console& console) {
    auto map = loadMap(line.operands()[0], console.err);
    if (!map)
        return fail(console, map.error());
    const auto findings = checkMap(map->doc);
    for (const auto& finding : findings)
        console.out << finding.line() << "\n";
    return findings.empty() ? exitcode::Ok : exitcode::Findings;
}

// --- functions ---

constexpr std::string_view FunctionsHelp =
    R"(Usage: qxm functions FILE

Lists every block of the map file FILE whose function is not "Do nothing",
row by row from the top, each row from the left, as

  X,Y: DESCRIPTION  [OPTIONS]

DESCRIPTION is what the editor's tool bar shows after picking the function up
from the block, for example "3,7: Absolute teleport to 12, 34". The bracket
follows only when a trigger option is set and lists the set ones, in this
order: icon remains, function remains, acts automatically, acts on fire,
acts on down.
)";

int runFunctions(const CommandLine& line, Console& console) {
    auto map = loadMap(line.operands()[0], console.err);
    if (!map)
        return fail(console, map.error());
    for (const auto& text : functionLines(map->doc))
        console.out << text << "\n";
    return exitcode::Ok;
}

// --- info ---

constexpr std::string_view InfoHelp =
    R"(Usage: qxm info FILE

Prints the map size of the map file FILE, its chunks in file order with their
lengths and offsets (chunks the editor does not know are listed too, marked
"unknown, skipped"), and the numbers of sprite templates, active sprites,
non-empty messages and blocks with a function.
)";

int runInfo(const CommandLine& line, Console& console) {
    auto map = loadMap(line.operands()[0], console.err);
    if (!map)
        return fail(console, map.error());
    console.out << mapInfoText(map->doc, map->chunks, map->fileSize);
    return exitcode::Ok;
}

} // namespace

qx::Expected<LoadedMap> loadMap(const std::string& path, std::ostream& err) {
    return qx::catchMemoryFailure(path, [&]() -> qx::Expected<LoadedMap> {
        const auto bytes = qx::readWholeFile(path);
        if (!bytes)
            return qx::Failure{bytes.error()};
        LoadedMap map;
        map.fileSize = static_cast<std::int64_t>(bytes->size());
        qx::MapReadOptions options;
        options.chunks = &map.chunks;
        options.confirmNewerVersion = [&] {
            // The editor asks; qxm has nobody to ask, so it goes on as after OK.
            err << "qxm: " << fullPath(path) << " may require a newer version.\n";
            return true;
        };
        auto doc = qx::readMapFile(bytes->bytes(), qx::MapDocument{}, options);
        if (!doc)
            return qx::Failure{path + ": " + doc.error()};
        map.doc = std::move(*doc);
        return map;
    });
}

qx::Expected<std::optional<LoadedMap>> loadMapOrNothing(const std::string& path, NoMap noMap,
                                                        std::ostream& err) {
    std::error_code error;
    if (path == "/dev/null" ||
        (noMap == NoMap::DevNullOrEmpty && std::filesystem::is_regular_file(path, error) &&
         std::filesystem::file_size(path, error) == 0))
        return std::optional<LoadedMap>{};
    auto map = loadMap(path, err);
    if (!map)
        return qx::Failure{map.error()};
    return std::optional<LoadedMap>{std::move(*map)};
}

qx::Expected<qx::Saved> writeOutput(const std::optional<std::string>& path, std::string_view bytes,
                                    Console& console) {
    if (!path || path->empty() || *path == "-") {
        console.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        console.out.flush();
        if (!console.out)
            return qx::Failure{"Cannot write standard output"};
        return qx::Saved{};
    }
    return qx::saveFileAtomically(*path, asBytes(bytes));
}

int fail(Console& console, const std::string& text) {
    console.err << "qxm: " << text << "\n";
    return exitcode::Failure;
}

std::vector<Subcommand> coreSubcommands() {
    return {
        {"dump", "write a map file as JSON", DumpHelp, {OutputOption, TextconvOption}, 1, runDump},
        {"build", "write a map file from its JSON", BuildHelp, {OutputOption}, 1, runBuild},
        {"check", "list what the game or the editor would trip over", CheckHelp, {}, 1, runCheck},
        {"functions", "list the blocks' functions", FunctionsHelp, {}, 1, runFunctions},
        {"info", "size, chunks and counts of a map file", InfoHelp, {}, 1, runInfo},
    };
}

} // namespace qxm
