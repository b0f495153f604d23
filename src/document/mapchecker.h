#pragma once

#include "document/commands/editcommand.h"
#include "document/mapcheck.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qx {

// The findings of checkMap kept up to date with a map as it is edited: told what each
// edit changed, it checks again only what those changes can have changed (the blocks
// edited, the teleports that land on them, the blocks that name a template or a message
// when those changed, the templates edited), so that a check after an edit costs what the
// edit touched rather than the whole map. Its findings are always checkMap's for the map
// it last checked, in the same order.
class MapChecker {
public:
    // The rows of the list a new check changed: from `first` on, `removed` rows gave way to
    // `inserted` ones; the rows before and after are as they were.
    struct Splice {
        std::size_t first = 0;
        std::size_t removed = 0;
        std::size_t inserted = 0;
        friend bool operator==(const Splice&, const Splice&) = default;
    };

    // A new check, made but not yet taken, so that a window can tell its view of the
    // splice while the old rows are still there.
    struct Check {
        Splice splice;
        bool changed = false; // whether any row differs
        bool everything = false;
        // The sections checked again whole, in ascending order, with their new findings.
        std::vector<std::pair<std::size_t, std::vector<Finding>>> sections;
        // The blocks whose findings differ from those listed, in reading order: the block's
        // rows first .. last - 1 of its map row's section give way to `findings`.
        struct BlockEdit {
            std::size_t section;
            std::size_t first;
            std::size_t last;
            std::vector<Finding> findings;
        };
        std::vector<BlockEdit> blocks;
        // The blocks checked again and what they now depend on.
        struct Dependency {
            std::size_t block;
            int landsOn;
            std::uint8_t uses;
        };
        std::vector<Dependency> dependencies;
        std::size_t rows = 0;
        std::uint8_t mapWidth = 0;
        std::size_t templateCount = 0;
    };

    MapChecker();
    ~MapChecker();
    MapChecker(MapChecker&&) noexcept;
    MapChecker& operator=(MapChecker&&) noexcept;

    // What an edit changed, to be looked at by the next check, and the number of templates
    // the map held after it: templates removed from the end and others added there before
    // the next check leave the number as it was.
    void note(const DocumentChange& change, std::size_t templatesAfter);
    // The whole map may be another one: the next check looks at everything.
    void noteEverything();

    // Checks again what the notes since the last check name, on `doc` as it is now.
    Check check(const MapDocument& doc) const;
    // Takes the new check's findings.
    void take(Check&& check);

    std::size_t size() const { return offsets_.back(); }
    std::size_t errors() const { return errors_; } // the findings of Severity::Error
    bool empty() const { return size() == 0; }
    const Finding& operator[](std::size_t row) const;
    std::vector<Finding> all() const;

private:
    using Section = std::vector<Finding>;

    struct Notes {
        bool everything = true; // nothing has been checked yet
        BlockRect blocks;
        bool templates = false;
        std::size_t templatesFirst = DocumentChange::ListEnd;
        std::size_t templatesLast = 0;
        std::size_t fewestTemplates = DocumentChange::ListEnd; // after any change noted
        bool activeSprites = false;
        bool messages = false;
    };

    // Each block row of the map a section, then the templates, the active sprites and the
    // map file: an edit rewrites the few sections it touches, never the whole list.
    std::size_t templatesSection() const { return rows_; }
    void updateOffsets();
    void countErrors(std::size_t section);

    // The columns of one block row to check again, ascending, each once.
    struct RowColumns {
        int row;
        std::vector<int> columns;
    };
    void checkEverything(const MapDocument& doc, Check& check) const;
    void checkAgain(const MapDocument& doc, Check& check) const;
    std::vector<RowColumns> blocksToCheck(const MapDocument& doc, std::size_t templateCount) const;
    Section templatesAgain(const MapDocument& doc) const;
    void findSplice(Check& check) const;
    bool startsAnew(const Check& check) const;
    static void checkBlockInto(const MapDocument& doc, int x, int row, Section& out, Check& check);
    static Section savingSection(const MapDocument& doc);
    void link(int teleport, int on);
    void unlink(int teleport);

    Notes notes_;
    std::vector<Section> sections_;
    std::vector<std::size_t> offsets_; // offsets_[s]: the row where section s starts
    std::vector<std::size_t> sectionErrors_;
    std::size_t errors_ = 0;
    std::size_t rows_ = 0; // the map's block rows when last checked
    std::uint8_t mapWidth_ = 0;
    std::size_t templateCount_ = 0;
    // What each block's findings depend on besides the block itself, by its number
    // y * width + x. The teleports landing on each block are kept as lists through the
    // blocks' numbers, so that an edit finds those landing on the blocks it changed at once.
    static constexpr int None = -1;
    std::vector<int> landsOn_;      // the block a teleport lands on, or None
    std::vector<int> firstLanding_; // the first teleport landing on a block, or None
    std::vector<int> nextLanding_;  // the next teleport landing on the same block, or None
    std::vector<int> previousLanding_;
    std::vector<std::uint8_t> uses_; // UsesTemplates | UsesMessages
};

} // namespace qx
