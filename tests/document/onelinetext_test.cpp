#include "base/onelinetext.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace qx;

namespace {

struct Edit {
    const char* name;
    std::string before;
    std::string after;
    std::string kept;
    std::size_t insertedEnd;
};

void PrintTo(const Edit& edit, std::ostream* out) {
    *out << edit.name;
}

class JoinInsertedLines : public testing::TestWithParam<Edit> {};

} // namespace

TEST_P(JoinInsertedLines, KeepsOneLineOfWhatWasPutIn) {
    const Edit& edit = GetParam();
    EXPECT_EQ(joinInsertedLines(edit.before, edit.after),
              (OneLineText{edit.kept, edit.insertedEnd}));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, JoinInsertedLines,
    testing::Values(
        Edit{"TypedCharacter", "Doo", "Door", "Door", 4},
        Edit{"DeletedCharacter", "Door", "Doo", "Doo", 3},
        Edit{"CrLfPastedIntoEmpty", "", "one\r\ntwo", "one two", 7},
        Edit{"LfPasted", "", "one\ntwo", "one two", 7},
        Edit{"CrPasted", "", "one\rtwo", "one two", 7},
        Edit{"EveryBreakIsOneBlank", "", "a\r\n\r\nb\n\nc\r\rd\n\re", "a  b  c  d  e", 13},
        Edit{"TrailingBreak", "", "line\r\n", "line ", 5},
        Edit{"PastedInTheMiddle", "Find key", "Find the\nkey key", "Find the key key", 13},
        Edit{"PastedOverASelection", "Find the key", "Find a\r\nkey", "Find a key", 7},
        Edit{"BreakFromTheFileStaysWhenEditedElsewhere", "one\r\ntwo", "one\r\ntwos", "one\r\ntwos",
             9},
        Edit{"BreakFromTheFileStaysBesideAPastedOne", "a\r\nb", "a\r\nb\r\nc", "a\r\nb c", 6},
        Edit{"PasteRepeatingTheEnd", "a\n", "a\n\n", "a\n ", 3},
        Edit{"LfPastedAfterAStoredCr", "a\r", "a\r\nb", "a\r b", 4},
        Edit{"Unchanged", "same", "same", "same", 4}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });
