#pragma once

#include "base/expected.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qxm {

// An option a subcommand accepts: "-o" with alias "--output" taking a value, or a flag
// such as "--no-highlight".
struct OptionDefinition {
    std::string_view name;
    std::string_view alias; // empty when there is none
    bool takesValue = false;
};

// A subcommand's arguments, split into operands and options. Options may stand anywhere;
// "--" ends them, and a lone "-" is an operand (standard input or output).
class CommandLine {
public:
    static qx::Expected<CommandLine> parse(std::span<const std::string> args,
                                           std::span<const OptionDefinition> options);

    const std::vector<std::string>& operands() const { return operands_; }
    // The value of an option by its name, when it was given.
    std::optional<std::string> value(std::string_view name) const;
    bool has(std::string_view name) const;

private:
    std::vector<std::string> operands_;
    std::vector<std::pair<std::string, std::string>> options_; // name, value ("" for flags)
};

// The whole number `text` spells, all of it, when it lies within min..max.
std::optional<int> wholeNumberIn(std::string_view text, int min, int max);

} // namespace qxm
