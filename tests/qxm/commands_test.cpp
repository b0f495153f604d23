/*
 * Runs qxm command lines through runQxm and checks the exit status, standard output and standard
 * error that come back in its RunResult. The status is part of the contract: 0 is success, 1 means
 * that check found something, 2 is a failure. Tests that need files make them in a TempDir, mostly
 * by saving a document built in memory, so the expected bytes or document are at hand to compare
 * with. The last test runs its commands in forked children under a limited address space and gets
 * their verdicts back as exit codes.
 */
#include "document/json/documentjson.h"
#include "qxmtestsupport.h"
#include "support/addressspace.h"
#include "support/mapbuilder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qxm;
using namespace qxm::test;
using qx::test::limitAddressSpace;

namespace {

// For messages of which only a part is fixed. An empty part is found in any text, so an empty
// expectation would check nothing here.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(QxmCommands, DumpThenBuildOfAnEditorFileGivesBackTheSameBytes) {
    TempDir dir;
    const Bytes original = save(variedDocument(64, 48, 7));
    writeFile(dir.file("a.qxm"), original);

    const RunResult dump = runQxm({"dump", dir.file("a.qxm"), "-o", dir.file("a.json")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // With -o the JSON goes to the file alone; a script that reads standard output must find
    // nothing there.
    EXPECT_EQ(dump.out, "");
    const RunResult build = runQxm({"build", dir.file("a.json"), "-o", dir.file("b.qxm")});
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(readFile(dir.file("b.qxm")), asString(original));

    // Standard output and standard input give the same.
    const RunResult toStdout = runQxm({"dump", dir.file("a.qxm")});
    EXPECT_EQ(toStdout.out, readFile(dir.file("a.json")));
    // The input name "-" stands for standard input, which runQxm is handed as its second argument.
    // --output is the long form of the -o used above.
    const RunResult fromStdin = runQxm({"build", "-", "--output", dir.file("c.qxm")}, toStdout.out);
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(readFile(dir.file("c.qxm")), asString(original));
}

TEST(QxmCommands, DumpShowsTheDocumentOfAFreshlyStartedEditor) {
    // Without MSGS and ROBT the fresh editor's empty messages and zero statistics stay.
    using namespace qx::test;
    TempDir dir;
    Bytes bytes = header("0009"); // a version the program reads as older: no note
    // TMAP is the only chunk, so whatever else the dump shows has to come from the document the
    // reader starts with.
    putChunk(bytes, "TMAP", tmapPayload(20, 20, 3));
    writeFile(dir.file("m.qxm"), bytes);
    const RunResult run = runQxm({"dump", dir.file("m.qxm")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto doc = documentFromJsonText(run.out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    // The expected document is read over a default MapDocument, and the comparison is between
    // documents, not texts: the layout of the JSON may change without breaking this test.
    auto expected = qx::readMapFile(bytes, qx::MapDocument{});
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(*doc, *expected);
}

TEST(QxmCommands, DumpForGitTextconvAlwaysPrintsSomething) {
    // git's textconv filter must print something and exit 0 for every file it is given,
    // or git diff and git log -p stop there.
    TempDir dir;
    qx::MapDocument map;
    map.makeNewMap(20, 12);
    map.IconMap(3, 4) = 24;
    writeFile(dir.file("a.qxm"), save(map));
    // A placeholder as git-annex leaves it for a file whose content is not at hand.
    writeFile(dir.file("pointer.qxm"),
              std::string("/annex/objects/SHA256E-s4096--0123456789abcdef01234.qxm\n"));
    writeFile(dir.file("empty.qxm"), std::string());
    // A header without chunks gets past the signature check, so this file reaches the later
    // complaint about the absent TMAP chunk.
    qx::test::Bytes noTmap = qx::test::header("0001");
    writeFile(dir.file("notmap.qxm"), noTmap);

    RunResult run = runQxm({"dump", "--textconv", dir.file("a.qxm")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, runQxm({"dump", dir.file("a.qxm")}).out);
    struct Case {
        std::string file, line;
    };
    // The placeholder's 56 bytes are its 55 visible characters and the newline. Each reason fills
    // exactly one line, which git then shows in place of the content.
    const Case cases[] = {
        {"pointer.qxm", "(not a Quarrix map: 56 bytes that do not start with QXRK)\n"},
        {"empty.qxm", "(not a Quarrix map: an empty file)\n"},
        {"notmap.qxm", "(not a Quarrix map: The file holds no map: it has no TMAP chunk.)\n"},
        {"missing.qxm", "(not a Quarrix map: Cannot open \"" + dir.file("missing.qxm") +
                            "\": No such file or directory)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The option stands after the file here and before it in the run above; both orders must
        // work.
        run = runQxm({"dump", dir.file(c.file), "--textconv"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.line);
        EXPECT_EQ(run.err, "");
    }
    // Without --textconv such a file is still a failure.
    EXPECT_EQ(runQxm({"dump", dir.file("pointer.qxm")}).status, 2);
}

TEST(QxmCommands, FailedBuildLeavesTheOutputAlone) {
    TempDir dir;
    const std::string good = documentToJson(qx::test::sampleDocument());
    // Keeps the good JSON up to the messages key, then adds an empty list and closes the object.
    // The text stays well formed, so the build fails on the count of 0 texts and not on syntax.
    // This needs the key to be in the JSON: without it, find gives npos and substr keeps the whole
    // text.
    const std::string bad = good.substr(0, good.find("\"messages\"")) + "\"messages\": []}";
    writeFile(dir.file("bad.json"), bad);
    // An output that already exists shows whether a failed build truncates or replaces it.
    writeFile(dir.file("out.qxm"), std::string("old bytes"));

    const RunResult run = runQxm({"build", dir.file("bad.json"), "-o", dir.file("out.qxm")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "qxm: " + dir.file("bad.json") + ": messages: 0 texts; a map has exactly 256\n");
    EXPECT_EQ(readFile(dir.file("out.qxm")), "old bytes");

    // The same failure with an output name not yet in use: here the build must not create the
    // file.
    const RunResult fresh = runQxm({"build", dir.file("bad.json"), "-o", dir.file("new.qxm")});
    EXPECT_EQ(fresh.status, 2);
    // Nothing at all is left behind, not even the writer's temporary file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no particular order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bad.json", "out.qxm"}));
}

TEST(QxmCommands, FailuresAndTheirExitStatus) {
    TempDir dir;
    writeFile(dir.file("lower.qxm"), std::string("qxrk0001TMAP"));
    writeFile(dir.file("short.qxm"), std::string("QXR"));
    // The length is spelled out because a string made from the literal alone would end at its
    // first zero byte: 12 characters here instead of 16. The next file needs its 18 for the same
    // reason.
    writeFile(dir.file("nomap.qxm"), std::string("QXRK0001MSGS\0\0\0\0", 16));
    writeFile(dir.file("zero.qxm"), std::string("QXRK0001TMAP\x02\0\0\0\0\0", 18));
    writeFile(dir.file("broken.json"), std::string("{\n  \"width\": 20,,\n}"));
    writeFile(dir.file("map.qxm"), save(qx::test::sampleDocument()));
    const std::string missing = dir.file("missing.qxm");
    struct Case {
        std::vector<std::string> args;
        std::string err; // a part of standard error
    };
    // Several cases name inputs the test never makes, such as "a", or leave out -o with a broken
    // input. They expect the complaint about the command line, not one about the file.
    const Case cases[] = {
        {{"dump", dir.file("lower.qxm")}, ": Not a Quarrix Map\n"},
        {{"info", dir.file("short.qxm")}, "short.qxm: Not a Quarrix Map\n"},
        {{"check", dir.file("zero.qxm")}, "The map has no room for its blocks"},
        {{"info", dir.file("nomap.qxm")}, "nomap.qxm: The file holds no map"},
        {{"functions", missing}, "qxm: Cannot open \"" + missing + "\""},
        {{"build", dir.file("broken.json"), "-o", dir.file("x.qxm")},
         "broken.json: line 2, column 15: expected a key in double quotes\n"},
        {{"build", missing, "-o", dir.file("x.qxm")}, "Cannot open"},
        {{"build", dir.file("map.qxm"), "-o", dir.file("x.qxm")}, "line 1, column 1:"},
        {{"build", dir.file("broken.json")}, "-o OUT.qxm is required"},
        {{"dump"}, "qxm dump: missing the input file\nTry \"qxm dump --help\".\n"},
        {{"dump", "a", "b"}, "qxm dump: unexpected argument \"b\""},
        {{"dump", "a", "-x"}, "qxm dump: unknown option -x"},
        {{"dump", "a", "-o"}, "qxm dump: option -o needs a value"},
        {{"dump", "a", "-o", "x", "--output", "y"}, "option --output is given twice"},
        {{"info", "--help=yes"}, "option --help takes no value"},
        {{"frobnicate"}, "qxm: unknown command \"frobnicate\""},
        {{}, "Usage: qxm COMMAND"},
        {{"dump", dir.file("map.qxm"), "-o", dir.path().string() + "/no/such/dir/x.json"},
         "Cannot create a file beside"},
    };
    for (const auto& c : cases) {
        const RunResult run = runQxm(c.args);
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_TRUE(contains(run.err, c.err)) << line << "\n" << run.err;
        // Even the usage text printed for an empty command line goes to standard error, so a pipe
        // never takes it for output.
        EXPECT_EQ(run.out, "") << line;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.qxm")));
}

TEST(QxmCommands, CheckExitStatusTellsCleanFromFindings) {
    TempDir dir;
    qx::MapDocument doc;
    doc.makeNewMap(20, 20);
    writeFile(dir.file("clean.qxm"), save(doc));
    // The two files differ in this one icon, so the change of status and output can come from
    // nothing else.
    doc.block(3, 4).icon = 200;
    writeFile(dir.file("dirty.qxm"), save(doc));

    const RunResult clean = runQxm({"check", dir.file("clean.qxm")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
    const RunResult dirty = runQxm({"check", dir.file("dirty.qxm")});
    // Findings give 1 and not the 2 of a failure, so a script can tell a map with problems from
    // one that could not be read. They are the command's result and go to standard output.
    EXPECT_EQ(dirty.status, 1);
    EXPECT_EQ(dirty.out, "block 3,4: icon 200 is not on the icon sheet (0..159)\n");
}

TEST(QxmCommands, FunctionsAndInfoPrintTheirLines) {
    TempDir dir;
    qx::MapDocument doc;
    doc.makeNewMap(20, 20);
    doc.block(1, 2) = qx::Block{0, 0, 23, 12, 34};
    doc.MessageTable.set(9, "x");
    writeFile(dir.file("m.qxm"), save(doc));

    const RunResult functions = runQxm({"functions", dir.file("m.qxm")});
    EXPECT_EQ(functions.status, 0);
    EXPECT_EQ(functions.out,
              "1,2: Absolute teleport to 12, 34  [icon remains, function remains, acts "
              "automatically]\n");
    const RunResult info = runQxm({"info", dir.file("m.qxm")});
    EXPECT_EQ(info.status, 0);
    EXPECT_TRUE(contains(info.out, "size: 20 x 20 blocks\n"));
    // The new map starts without messages or functions, so both counts are exactly what was set
    // above. The two lines must also follow each other directly.
    EXPECT_TRUE(contains(info.out, "non-empty messages: 1\nblocks with a function: 1\n"));
}

TEST(QxmCommands, VersionAndHelp) {
    EXPECT_EQ(runQxm({"--version"}).out, "qxm 1.1.0\n");
    const RunResult help = runQxm({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* name : {"dump", "build", "check", "functions", "info"}) {
        // The spaces around the name make it match as an entry of the command list and not as part
        // of a longer word.
        EXPECT_TRUE(contains(help.out, std::string("  ") + name + " ")) << name;
        const RunResult own = runQxm({name, "--help"});
        EXPECT_EQ(own.status, 0) << name;
        EXPECT_TRUE(contains(own.out, std::string("Usage: qxm ") + name)) << name;
        EXPECT_EQ(runQxm({"help", name}).out, own.out);
    }
}

TEST(QxmCommands, InputLargerThanTheMemoryFailsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // A legal map of about 25 MB: 192 templates of 32767 path nodes. It is made in a child
    // process, so that the memory this one has freed does not give the children below room
    // beyond their limit.
    TempDir dir;
    const pid_t maker = ::fork();
    ASSERT_GE(maker, 0);
    // The child must leave through _exit: returning would run the rest of the test a second time,
    // and the destructor of its copy of dir as well.
    if (maker == 0) {
        qx::MapDocument doc;
        doc.makeNewMap(20, 20);
        // 192 times 32767 makes 6,291,264 path nodes, which account for nearly all of the file's
        // size.
        for (int i = 0; i < 192; ++i)
            doc.SpriteTemplates.appendWithNodes({2, 16, 16, true, 0}, 32767);
        writeFile(dir.file("big.qxm"), save(doc));
        writeFile(dir.file("big.json"), documentToJson(doc));
        ::_exit(0);
    }
    ::waitpid(maker, nullptr, 0);
    const std::size_t size = std::filesystem::file_size(dir.file("big.qxm"));
    // The room in the cases below is a multiple of the real sizes, so the map must be as large as
    // intended: 24u << 20 is 25,165,824 bytes. In a small map, memory the process already holds
    // could hide the limit.
    ASSERT_GT(size, 24u << 20);
    const std::size_t jsonSize = std::filesystem::file_size(dir.file("big.json"));
    const std::string out = dir.file("out.qxm");
    struct Case {
        std::vector<std::string> args;
        std::size_t room; // address space beyond what the process has mapped
        int status;
        std::string err;
    };
    const std::string memory = "\": not enough memory\n";
    // With a file of about 25 MB, size / 2 is some 12 MB, too little for the bytes alone, and size
    // * 3 / 2 some 37 MB, enough for the bytes but not for the document too. The run with size * 4
    // succeeds, which shows that the limit by itself breaks nothing. The dump's message names no
    // file because reading has already succeeded by then.
    const Case cases[] = {
        // The file does not fit.
        {{"info", dir.file("big.qxm")},
         size / 2,
         2,
         "qxm: Cannot read \"" + dir.file("big.qxm") + memory},
        // The file fits, what is built from it does not.
        {{"info", dir.file("big.qxm")},
         size * 3 / 2,
         2,
         "qxm: Cannot read \"" + dir.file("big.qxm") + memory},
        {{"info", dir.file("big.qxm")}, size * 4, 0, ""},
        {{"build", dir.file("big.json"), "-o", out},
         jsonSize * 3 / 2,
         2,
         "qxm: Cannot read \"" + dir.file("big.json") + memory},
        // The document fits, its JSON does not.
        {{"dump", dir.file("big.qxm")}, size * 3, 2, "qxm: not enough memory\n"},
    };
    for (const auto& c : cases) {
        // Each case gets its own child, so the limit touches neither this process nor the cases
        // after it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!limitAddressSpace(c.room))
                ::_exit(3);
            // A failed expectation in the child would not reach the parent's test result, so the
            // comparison is boiled down to an exit code: 0 for a match, 1 for a mismatch, 3 above
            // for a limit that could not be set.
            const RunResult run = runQxm(c.args);
            ::_exit(run.status == c.status && run.err == c.err ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // WEXITSTATUS means something only after a normal exit. A child ended by a signal, as when
        // an uncaught std::bad_alloc aborts it, fails here through WIFEXITED.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << c.args[0] << " with " << c.room << " bytes of room";
    }
    EXPECT_FALSE(std::filesystem::exists(out));
#endif
}
