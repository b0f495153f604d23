#pragma once

// Answers every question the editor asks during a benchmark at once, as a user who
// always takes the default would, so that no dialog waits for a screen.

#include "editor/prompter.h"

class BenchPrompter : public Prompter {
public:
    MessageAnswer message(const QString&, MessageButtons buttons, MessageIcon, int defaultButton,
                          const QString&) override {
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileDialogSettings&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileDialogSettings&) override { return std::nullopt; }
};
