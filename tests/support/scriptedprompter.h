#pragma once

// A Prompter for widget tests: records every question and answers from a script.

#include "editor/prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

struct AskedMessage {
    QString text;
    MessageButtons buttons;
    MessageIcon icon;
    int defaultButton;
    QString caption;
};

class ScriptedPrompter : public Prompter {
public:
    // Answers for message boxes, in order; an empty script answers with the default button.
    std::deque<MessageAnswer> answers;
    // Answers for input boxes; nullopt means cancelled. An empty script cancels.
    std::deque<std::optional<QString>> inputs;
    // Answers for file dialogs; nullopt means cancelled. An empty script cancels.
    std::deque<std::optional<QString>> files;

    std::vector<AskedMessage> messages;
    QStringList inputPrompts;
    std::vector<FileDialogSettings> fileDialogs;

    MessageAnswer message(const QString& text, MessageButtons buttons, MessageIcon icon,
                          int defaultButton, const QString& caption) override {
        messages.push_back({text, buttons, icon, defaultButton, caption});
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return defaultAnswer(buttons, defaultButton);
    }

    std::optional<QString> input(const QString& prompt, const QString&) override {
        inputPrompts << prompt;
        return next(inputs);
    }
    std::optional<QString> openFileName(const FileDialogSettings& s) override {
        fileDialogs.push_back(s);
        return next(files);
    }
    std::optional<QString> saveFileName(const FileDialogSettings& s) override {
        fileDialogs.push_back(s);
        return next(files);
    }

    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }

private:
    static std::optional<QString> next(std::deque<std::optional<QString>>& script) {
        if (script.empty())
            return std::nullopt;
        const bool answered = script.front().has_value();
        const QString text = answered ? *script.front() : QString();
        script.pop_front();
        return answered ? std::optional<QString>(text) : std::nullopt;
    }
};
