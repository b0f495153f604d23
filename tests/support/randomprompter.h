#pragma once

// A Prompter that answers every question at random: any of a box's buttons, odd texts or
// Cancel for input boxes, and files of a MapFolder (good, damaged, missing, folders) or
// Cancel for the file dialogs. It draws from the generator of the step being run, so a
// step answers the same way whenever it is run in the same state.

#include "editor/prompter.h"
#include "support/mapfolder.h"
#include "support/oddtext.h"

#include <QStringList>
#include <optional>
#include <random>

class RandomPrompter : public Prompter {
public:
    explicit RandomPrompter(MapFolder& folder) : folder_(folder) {}

    void use(std::mt19937& random) { random_ = &random; }
    // What was asked during the current step, for the step's description.
    QStringList asked;
    // The answer of the next save dialog instead of a random one.
    std::optional<QString> nextSave;

    MessageAnswer message(const QString& text, MessageButtons buttons, MessageIcon, int,
                          const QString&) override {
        asked << QStringLiteral("message \"%1\"").arg(text.left(60));
        const bool first = chance(*random_, 60);
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return first ? MessageAnswer::Ok : MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return first ? MessageAnswer::Yes : MessageAnswer::No;
        }
        return MessageAnswer::Cancel;
    }

    std::optional<QString> input(const QString& prompt, const QString&) override {
        asked << QStringLiteral("input \"%1\"").arg(prompt.left(60));
        if (chance(*random_, 15))
            return std::nullopt;
        return oddText(*random_);
    }

    std::optional<QString> openFileName(const FileDialogSettings&) override {
        if (chance(*random_, 10))
            return std::nullopt;
        const QString path = folder_.pathToOpen(*random_);
        asked << QStringLiteral("open %1").arg(path);
        return path;
    }

    std::optional<QString> saveFileName(const FileDialogSettings&) override {
        if (nextSave) {
            const QString path = *nextSave;
            nextSave.reset();
            return path;
        }
        if (chance(*random_, 10))
            return std::nullopt;
        const QString path = folder_.pathToSave(*random_);
        asked << QStringLiteral("save %1").arg(path);
        return path;
    }

private:
    MapFolder& folder_;
    std::mt19937* random_ = nullptr;
};
