/*
 * Describes the functions of blocks in words, one block at a time or as a list for the whole map.
 * The three function bytes are packed into a FunctionCode, whose palette index selects the name
 * and decides whether the document has something to look up. Trigger options are read from the
 * block itself, because one of them lies outside those three bytes.
 */
#include "document/functionwords.h"

#include "document/blockcode.h"
#include "document/numbertext.h"
#include "functions/functioncatalogue.h"
#include "sprites/spritekinds.h"

namespace qx {

namespace {

// Palette indexes, not second bytes: class 7 with Param1 of 1 and 14 gives 10 + 1 and 10 + 14.
constexpr int DisplayMessage = 11;
constexpr int CreateSprite = 24;

FunctionCode codeOf(const Block& b) {
    return {b.FunctionByte, b.Param1, b.Param2};
}

std::string optionsText(const Block& b) {
    const std::string options = triggerOptions(b);
    return options.empty() ? options : "  [" + options + "]";
}

// The number comes from a parameter byte, so it runs from 0 to 255 and fits the 256 messages.
std::string messageDetail(const MapDocument& doc, int number) {
    const std::string name = "message " + plainNumber(number);
    const std::string_view text = doc.MessageTable[number];
    return text.empty() ? name + " is empty" : name + ": \"" + std::string(text) + "\"";
}

// As the template manager lists it: "2: Blob at 5, 3".
std::string templateDetail(const MapDocument& doc, std::size_t number) {
    const std::string name = "template " + plainNumber(static_cast<long long>(number));
    // The parameter can name a template past the end of the list, so this test must come before
    // the lookup: with two templates, 0 and 1 exist and 2 does not.
    if (number >= doc.SpriteTemplates.size())
        return name + " does not exist";
    const SpriteRecord& r = doc.SpriteTemplates[number];
    return name + ": " + spriteKindName(r.Kind) + " at" + numberText(r.column()) + "," +
           numberText(r.row());
}

} // namespace

// The order of the table is the order of the words. The last option is tested in the attribute
// byte, the others in the function byte.
std::string triggerOptions(const Block& b) {
    struct Option {
        bool set;
        const char* words;
    };
    const Option options[] = {
        {(b.FunctionByte & eventflag::IconRemain) != 0, "icon remains"},
        {(b.FunctionByte & eventflag::FunctionRemain) != 0, "function remains"},
        {(b.FunctionByte & eventflag::ActAutomatically) != 0, "acts automatically"},
        {(b.FunctionByte & eventflag::ActOnFire) != 0, "acts on fire"},
        {(b.AttributeByte & attribute::ActOnDown) != 0, "acts on down"},
    };
    std::string text;
    for (const auto& option : options)
        if (option.set)
            text += (text.empty() ? "" : ", ") + std::string(option.words);
    return text;
}

// Index and parameters come from one code, which keeps the name and the text after it in step.
std::string functionWords(const Block& b) {
    const FunctionCode code = codeOf(b);
    return functionDescription(FunctionIndexOf(code), code) + optionsText(b);
}

std::string functionDetail(const MapDocument& doc, const Block& b) {
    switch (FunctionIndexOf(codeOf(b))) {
    case DisplayMessage:
        return messageDetail(doc, b.Param2);
    case CreateSprite:
        return templateDetail(doc, b.Param2);
    default:
        return {};
    }
}

std::string functionLine(const MapDocument& doc, int x, int y) {
    return std::to_string(x) + "," + std::to_string(y) + ": " + functionWords(doc.block(x, y));
}

// Codes without a palette entry have index 27, not 0, so they are listed as "Unknown function". A
// class 0 block is left out even when it has trigger options set.
std::vector<std::string> functionLines(const MapDocument& doc) {
    std::vector<std::string> lines;
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x)
            if (FunctionIndexOf(codeOf(doc.block(x, y))) != 0)
                lines.push_back(functionLine(doc, x, y));
    return lines;
}

} // namespace qx
