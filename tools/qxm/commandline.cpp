#include "commandline.h"

#include <charconv>

namespace qxm {

namespace {

const OptionDefinition* findOption(std::span<const OptionDefinition> options,
                                   std::string_view word) {
    for (const auto& option : options)
        if (word == option.name || (!option.alias.empty() && word == option.alias))
            return &option;
    return nullptr;
}

} // namespace

qx::Expected<CommandLine> CommandLine::parse(std::span<const std::string> args,
                                             std::span<const OptionDefinition> options) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            line.operands_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--scale=4" as well as "--scale 4".
        const std::size_t equals = arg.find('=');
        const std::string word = arg.substr(0, equals);
        const OptionDefinition* option = findOption(options, word);
        if (!option)
            return qx::Failure{"unknown option " + word};
        if (line.has(option->name))
            return qx::Failure{"option " + word + " is given twice"};
        std::string value;
        if (option->takesValue) {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return qx::Failure{"option " + word + " needs a value"};
        } else if (equals != std::string::npos) {
            return qx::Failure{"option " + word + " takes no value"};
        }
        line.options_.emplace_back(std::string(option->name), std::move(value));
    }
    return line;
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    for (const auto& [key, value] : options_)
        if (key == name)
            return value;
    return std::nullopt;
}

bool CommandLine::has(std::string_view name) const {
    return value(name).has_value();
}

std::optional<int> wholeNumberIn(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace qxm
