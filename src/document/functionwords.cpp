#include "document/functionwords.h"

#include "document/blockcode.h"
#include "functions/functioncatalogue.h"

namespace qx {

std::string triggerOptions(const qx::Block& b) {
    struct Option {
        bool set;
        const char* words;
    };
    const Option options[] = {
        {(b.FunctionByte & qx::eventflag::IconRemain) != 0, "icon remains"},
        {(b.FunctionByte & qx::eventflag::FunctionRemain) != 0, "function remains"},
        {(b.FunctionByte & qx::eventflag::ActAutomatically) != 0, "acts automatically"},
        {(b.FunctionByte & qx::eventflag::ActOnFire) != 0, "acts on fire"},
        {(b.AttributeByte & qx::attribute::ActOnDown) != 0, "acts on down"},
    };
    std::string text;
    for (const auto& option : options)
        if (option.set)
            text += (text.empty() ? "" : ", ") + std::string(option.words);
    return text;
}

namespace {

std::string optionsText(const qx::Block& b) {
    const std::string options = triggerOptions(b);
    return options.empty() ? options : "  [" + options + "]";
}

} // namespace

std::string functionLine(const qx::MapDocument& doc, int x, int y) {
    const qx::Block& b = doc.block(x, y);
    const qx::FunctionCode code{b.FunctionByte, b.Param1, b.Param2};
    return std::to_string(x) + "," + std::to_string(y) + ": " +
           qx::functionDescription(qx::FunctionIndexOf(code), code) + optionsText(b);
}

std::vector<std::string> functionLines(const qx::MapDocument& doc) {
    std::vector<std::string> lines;
    for (int y = 0; y < doc.MapHeight; ++y)
        for (int x = 0; x < doc.MapWidth; ++x) {
            const qx::Block& b = doc.block(x, y);
            if (qx::FunctionIndexOf({b.FunctionByte, b.Param1, b.Param2}) != 0)
                lines.push_back(functionLine(doc, x, y));
        }
    return lines;
}

} // namespace qx
