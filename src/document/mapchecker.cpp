/*
 * Keeps a map's findings up to date across edits without checking the whole map each time. Changes
 * gather as notes; a check compares the document with the kept findings and returns the
 * differences without storing them, and take moves them in and clears the notes. A check must
 * therefore be taken on the state it was made from, with no notes in between. Findings lie in
 * sections, one per map row, then templates, active sprites and saving, and running offsets make
 * them one flat list. Teleports are linked by the block they land on, so a change there reaches
 * them too.
 */
#include "document/mapchecker.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace qx {

namespace {

using Of = Finding::Of;

// Bits of one byte per block, so that blocksToCheck can test a run of blocks by OR-ing their
// bytes.
constexpr std::uint8_t UsesTemplates = 1;
constexpr std::uint8_t UsesMessages = 2;

std::uint8_t usesOf(const BlockDependencies& d) {
    return static_cast<std::uint8_t>((d.namesTemplate ? UsesTemplates : 0) |
                                     (d.showsMessage ? UsesMessages : 0));
}

// How many findings two runs share at their start, and then at their end.
std::pair<std::size_t, std::size_t> alikeEnds(std::span<const Finding> a,
                                              std::span<const Finding> b) {
    // The shared end must not reach back into the shared start: [A, A] against [A] gives {1, 0},
    // not {1, 1}. The two counts together never exceed the shorter run.
    const std::size_t most = std::min(a.size(), b.size());
    std::size_t first = 0;
    while (first < most && a[first] == b[first])
        ++first;
    std::size_t last = 0;
    while (last < most - first && a[a.size() - 1 - last] == b[b.size() - 1 - last])
        ++last;
    return {first, last};
}

std::size_t errorsIn(std::span<const Finding> findings) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const Finding& f) { return f.severity == Severity::Error; }));
}

} // namespace

// The offsets hold one entry more than the sections, so a list without sections still has the
// leading 0.
MapChecker::MapChecker() : offsets_{0} {}
MapChecker::~MapChecker() = default;
MapChecker::MapChecker(MapChecker&&) noexcept = default;
MapChecker& MapChecker::operator=(MapChecker&&) noexcept = default;

void MapChecker::note(const DocumentChange& change, std::size_t templatesAfter) {
    notes_.blocks = notes_.blocks.united(change.blocks);
    if (change.templates) {
        notes_.templates = true;
        // The range only widens, so it may also span templates that no change touched; they are
        // then checked again with the same result.
        notes_.templatesFirst = std::min(notes_.templatesFirst, change.templatesFirst);
        notes_.templatesLast = std::max(notes_.templatesLast, change.templatesLast);
        // The count can dip and come back: going from 5 templates to 3 and up to 5 again leaves it
        // unchanged, yet templates 3 and 4 may be new ones. The lowest count tells templatesAgain
        // where these start.
        notes_.fewestTemplates = std::min(notes_.fewestTemplates, templatesAfter);
    }
    notes_.activeSprites = notes_.activeSprites || change.activeSprites;
    // A negative number means that no message changed. Which message it was is not kept, so a
    // check looks at every block noted as showing one.
    notes_.messages = notes_.messages || change.message >= 0;
}

void MapChecker::noteEverything() {
    notes_.everything = true;
}

const Finding& MapChecker::operator[](std::size_t row) const {
    // Finds the first offset above `row` and steps back one, which also passes over empty
    // sections: with offsets 0, 2, 2, 5, row 2 is the first finding of section 2, not of the empty
    // section 1. `row` must be below the last offset.
    const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), row);
    const auto section = static_cast<std::size_t>(std::distance(offsets_.begin(), after) - 1);
    return sections_[section][row - offsets_[section]];
}

std::vector<Finding> MapChecker::all() const {
    std::vector<Finding> out;
    out.reserve(size());
    for (const Section& section : sections_)
        out.insert(out.end(), section.begin(), section.end());
    return out;
}

MapChecker::Check MapChecker::check(const MapDocument& doc) const {
    Check check;
    check.rows = doc.MapHeight;
    check.mapWidth = doc.MapWidth;
    check.templateCount = doc.SpriteTemplates.size();
    // Block numbers and landing links depend on the width, and sections on the number of rows, so
    // neither can be reused when the size differs or nothing has been taken yet.
    const bool sameMap = check.rows == rows_ && check.mapWidth == mapWidth_ && !sections_.empty();
    check.everything = notes_.everything || !sameMap;
    if (check.everything)
        checkEverything(doc, check);
    else
        checkAgain(doc, check);
    findSplice(check);
    return check;
}

// A check of a map of another number of rows, or the first, has sections of its own: the
// list starts anew.
bool MapChecker::startsAnew(const Check& check) const {
    // Another width with the same number of rows keeps the sections, as each row can still be
    // compared with its old findings.
    return check.everything && (check.rows != rows_ || sections_.empty());
}

void MapChecker::take(Check&& check) {
    mapWidth_ = check.mapWidth;
    const std::size_t blocks = std::size_t{check.rows} * check.mapWidth;
    if (check.everything) {
        if (startsAnew(check)) {
            // The three sections after the rows are the templates, the active sprites and the
            // saving finding.
            sections_.assign(check.rows + 3, {});
            sectionErrors_.assign(sections_.size(), 0);
            errors_ = 0;
        }
        // These are linked lists held in arrays by block number: the first teleport landing on a
        // block, and each teleport's neighbours in that list. They are emptied because the
        // dependencies that follow list only the blocks that can have findings.
        for (auto* list : {&landsOn_, &firstLanding_, &nextLanding_, &previousLanding_})
            list->assign(blocks, None);
        uses_.assign(blocks, 0);
    }
    for (const Check::Dependency& d : check.dependencies) {
        const int teleport = static_cast<int>(d.block);
        // A teleport must leave its old list before it joins another, or the neighbours it had
        // would still point at it.
        if (landsOn_[d.block] != d.landsOn) {
            unlink(teleport);
            link(teleport, d.landsOn);
        }
        uses_[d.block] = d.uses;
    }
    // From the last, so that the places of the earlier ones in their sections still hold.
    for (auto edit = check.blocks.rbegin(); edit != check.blocks.rend(); ++edit) {
        Section& row = sections_[edit->section];
        const auto first = row.begin() + static_cast<std::ptrdiff_t>(edit->first);
        const auto last = row.begin() + static_cast<std::ptrdiff_t>(edit->last);
        const std::size_t errors = errorsIn(edit->findings);
        // The difference may wrap below zero in std::size_t, but adding it still subtracts the
        // right amount. The old errors are counted before the erase, which ends the validity of
        // `first` and `last`.
        sectionErrors_[edit->section] += errors - errorsIn({first, last});
        errors_ += errors - errorsIn({first, last});
        const auto place = row.erase(first, last);
        row.insert(place, std::make_move_iterator(edit->findings.begin()),
                   std::make_move_iterator(edit->findings.end()));
    }
    for (auto& [section, findings] : check.sections) {
        sections_[section] = std::move(findings);
        countErrors(section);
    }
    rows_ = check.rows;
    templateCount_ = check.templateCount;
    // The offsets need the final section sizes, so they come after both kinds of replacement.
    updateOffsets();
    notes_ = Notes{};
    // Cleared explicitly, so that the next check goes by the notes alone unless noteEverything is
    // called or the map's size changes.
    notes_.everything = false;
}

// Puts the teleport at the head of the list of block `on`. Linking 4 and then 9 to block 20 makes
// 9 the first, with 4 after it. The teleport must not be in a list already.
void MapChecker::link(int teleport, int on) {
    landsOn_[teleport] = on;
    if (on == None)
        return;
    nextLanding_[teleport] = firstLanding_[on];
    previousLanding_[teleport] = None;
    if (firstLanding_[on] != None)
        previousLanding_[firstLanding_[on]] = teleport;
    firstLanding_[on] = teleport;
}

// Takes the teleport out without walking the list, as it knows both neighbours. Its own next and
// previous entries keep old values, which link overwrites before they are read again.
void MapChecker::unlink(int teleport) {
    const int on = landsOn_[teleport];
    if (on == None)
        return;
    const int next = nextLanding_[teleport];
    const int previous = previousLanding_[teleport];
    if (previous != None)
        nextLanding_[previous] = next;
    else
        firstLanding_[on] = next;
    if (next != None)
        previousLanding_[next] = previous;
    landsOn_[teleport] = None;
}

void MapChecker::countErrors(std::size_t section) {
    const std::size_t errors = errorsIn(sections_[section]);
    // The section's old count is still part of the total, so it is taken off before the new one is
    // added.
    errors_ = errors_ - sectionErrors_[section] + errors;
    sectionErrors_[section] = errors;
}

void MapChecker::updateOffsets() {
    offsets_.assign(sections_.size() + 1, 0);
    // Sections of 2, 0 and 3 findings give offsets 0, 2, 2, 5; the last is the number of all
    // findings.
    for (std::size_t s = 0; s < sections_.size(); ++s)
        offsets_[s + 1] = offsets_[s] + sections_[s].size();
}

// Checks block x of `row` into `out` and notes what it depends on.
void MapChecker::checkBlockInto(const MapDocument& doc, int x, int row, Section& out,
                                Check& check) {
    const std::size_t block = static_cast<std::size_t>(row) * doc.MapWidth + x;
    if (!mayHaveFindings(doc.block(x, row))) {
        // A plain block is noted too, so that take drops the landing link and uses it had before
        // the edit.
        check.dependencies.push_back({block, None, 0});
        return;
    }
    const BlockDependencies d = checkBlock(doc, x, row, out);
    const int on = d.landsOn ? d.landsOn->y * doc.MapWidth + d.landsOn->x : None;
    check.dependencies.push_back({block, on, usesOf(d)});
}

void MapChecker::checkEverything(const MapDocument& doc, Check& check) const {
    for (int y = 0; y < doc.MapHeight; ++y) {
        Section row;
        for (int x = 0; x < doc.MapWidth; ++x)
            if (mayHaveFindings(doc.block(x, y)))
                checkBlockInto(doc, x, y, row, check);
        // Empty rows are stored as well: when the sections are kept, an empty one has to replace
        // the old findings of its row.
        check.sections.emplace_back(static_cast<std::size_t>(y), std::move(row));
    }
    // Only the blocks that can have findings were noted; the others depend on nothing.
    const std::size_t list = check.rows;
    Section templates;
    checkSprites(doc, doc.SpriteTemplates, Of::Template, 0, doc.SpriteTemplates.size(), templates);
    check.sections.emplace_back(list, std::move(templates));
    Section active;
    checkSprites(doc, doc.ActiveSprites, Of::ActiveSprite, 0, doc.ActiveSprites.size(), active);
    check.sections.emplace_back(list + 1, std::move(active));
    check.sections.emplace_back(list + 2, savingSection(doc));
}

MapChecker::Section MapChecker::savingSection(const MapDocument& doc) {
    Section out;
    if (auto saving = checkSaving(doc))
        out.push_back(std::move(*saving));
    return out;
}

// The blocks the notes name, and those whose findings depend on what changed.
std::vector<MapChecker::RowColumns> MapChecker::blocksToCheck(const MapDocument& doc,
                                                              std::size_t templateCount) const {
    const int width = doc.MapWidth;
    // Right and bottom are exclusive. The clamping keeps the block numbers below within the
    // arrays.
    const BlockRect r{std::max(notes_.blocks.left, 0), std::max(notes_.blocks.top, 0),
                      std::min(notes_.blocks.right, width),
                      std::min<int>(notes_.blocks.bottom, doc.MapHeight)};
    std::vector<std::pair<int, int>> singles; // row, column
    // A teleport's finding depends on the shape of its destination, so each block in the changed
    // rectangle brings in the teleports that land on it, wherever they stand.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int t = firstLanding_[static_cast<std::size_t>(y) * width + x]; t != None;
                 t = nextLanding_[t])
                singles.emplace_back(t / width, t % width);
    std::uint8_t wanted = notes_.messages ? UsesMessages : 0;
    // Only the number of templates matters to these blocks, not what the templates hold. Even a
    // block whose template is still missing is checked again, as its finding states the count.
    if (templateCount != templateCount_)
        wanted |= UsesTemplates;
    if (wanted != 0) {
        // Runs of blocks told apart first by a pass the compiler makes vector code of: few
        // blocks name a template or a message.
        constexpr std::size_t Run = 64;
        for (std::size_t from = 0; from < uses_.size(); from += Run) {
            const std::size_t to = std::min(from + Run, uses_.size());
            unsigned any = 0;
            for (std::size_t b = from; b < to; ++b)
                any |= uses_[b] & wanted;
            if (any == 0)
                continue;
            for (std::size_t b = from; b < to; ++b)
                if ((uses_[b] & wanted) != 0)
                    singles.emplace_back(static_cast<int>(b) / width, static_cast<int>(b) % width);
        }
    }
    std::sort(singles.begin(), singles.end());
    // A block must appear once: on a second visit checkAgain would already be past its old
    // findings and would insert the new ones twice.
    singles.erase(std::unique(singles.begin(), singles.end()), singles.end());
    std::vector<RowColumns> rows;
    auto single = singles.begin();
    for (int y = 0; y < doc.MapHeight; ++y) {
        const bool rectRow = !r.empty() && y >= r.top && y < r.bottom;
        if (!rectRow && (single == singles.end() || single->first != y))
            continue;
        RowColumns row{y, {}};
        if (rectRow)
            for (int x = r.left; x < r.right; ++x)
                row.columns.push_back(x);
        for (; single != singles.end() && single->first == y; ++single)
            if (!rectRow || single->second < r.left || single->second >= r.right)
                row.columns.push_back(single->second);
        std::sort(row.columns.begin(), row.columns.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

void MapChecker::checkAgain(const MapDocument& doc, Check& check) const {
    // Each block's findings lie together in its row's section, in column order.
    for (const RowColumns& row : blocksToCheck(doc, check.templateCount)) {
        const auto section = static_cast<std::size_t>(row.row);
        const Section& old = sections_[section];
        std::size_t at = 0;
        for (const int x : row.columns) {
            // `at` only moves forward, which works because both the columns and the old findings
            // ascend. With old findings at columns 3, 3 and 7, checking column 7 gives the range 2
            // to 3.
            while (at < old.size() && old[at].block->x < x)
                ++at;
            std::size_t end = at;
            while (end < old.size() && old[end].block->x == x)
                ++end;
            Section now;
            checkBlockInto(doc, x, row.row, now, check);
            // Only differing findings become an edit, but the dependencies are noted either way: a
            // teleport can get another destination without its findings changing. Edit places
            // refer to the old section, which is why take applies them from the last.
            if (!std::equal(old.begin() + static_cast<std::ptrdiff_t>(at),
                            old.begin() + static_cast<std::ptrdiff_t>(end), now.begin(), now.end()))
                check.blocks.push_back({section, at, end, std::move(now)});
            at = end;
        }
    }
    const std::size_t list = check.rows;
    if (notes_.templates)
        check.sections.emplace_back(list, templatesAgain(doc));
    if (notes_.activeSprites) {
        Section active;
        checkSprites(doc, doc.ActiveSprites, Of::ActiveSprite, 0, doc.ActiveSprites.size(), active);
        check.sections.emplace_back(list + 1, std::move(active));
    }
    // The blocks take the same room in the file whatever they hold.
    if (notes_.templates || notes_.activeSprites || notes_.messages)
        check.sections.emplace_back(list + 2, savingSection(doc));
}

// The templates the notes name, and those added or removed at the end, checked again; the
// findings of the others kept.
MapChecker::Section MapChecker::templatesAgain(const MapDocument& doc) const {
    const std::size_t count = doc.SpriteTemplates.size();
    // The templates from the fewest the list held on are new or gone.
    const std::size_t endFirst = std::min({notes_.fewestTemplates, templateCount_, count});
    const std::size_t endLast = std::max(templateCount_, count);
    std::size_t first = notes_.templatesFirst;
    std::size_t last = notes_.templatesLast;
    if (endFirst < endLast) {
        first = std::min(first, endFirst);
        last = std::max(last, endLast);
    }
    // No template is affected, so the old findings are returned as they are.
    if (first >= last)
        return sections_[templatesSection()];
    const Section& old = sections_[templatesSection()];
    const auto numbered = [](std::size_t n) {
        return [n](const Finding& f) { return static_cast<std::size_t>(f.facts.number) < n; };
    };
    // The findings are in order of template number, so binary searches find where the kept ones
    // end and start again.
    const auto before = std::partition_point(old.begin(), old.end(), numbered(first));
    const auto after = std::partition_point(before, old.end(), numbered(last));
    Section now(old.begin(), before);
    // Templates from `count` on are gone; their old findings are dropped and nothing is checked in
    // their place.
    checkSprites(doc, doc.SpriteTemplates, Of::Template, first, std::min(last, count), now);
    // This happens only when the count is unchanged, since otherwise `last` reaches the end of the
    // longer list. The kept findings therefore still carry the right numbers.
    if (last < count)
        now.insert(now.end(), after, old.end());
    return now;
}

// Where the new check's rows differ from the list's: from the first row that differs to the
// last, the sections between them counted whole.
void MapChecker::findSplice(Check& check) const {
    // With new sections there is nothing to compare by section, so all old rows give way to all
    // new ones.
    if (startsAnew(check)) {
        std::size_t rows = 0;
        for (const auto& [section, findings] : check.sections)
            rows += findings.size();
        check.splice = {0, size(), rows};
        check.changed = size() != 0 || rows != 0;
        return;
    }
    std::ptrdiff_t grown = 0; // rows the changes before the one looked at gained
    bool found = false;
    std::size_t oldEnd = 0;
    std::size_t newEnd = 0;
    // Rows `old` from `at` on give way to `now`.
    const auto change = [&](std::size_t at, std::span<const Finding> old,
                            std::span<const Finding> now) {
        const auto [first, last] = alikeEnds(old, now);
        // Both runs are the same, so this change must not widen the splice.
        if (first == old.size() && first == now.size())
            return;
        if (!found)
            check.splice.first = at + first;
        found = true;
        oldEnd = at + old.size() - last;
        // `at` counts old rows, and `grown` shifts it to new ones. If 2 rows at 10 become 3 others
        // and the row at 20 goes, the ends are old 21 and new 20 + 1 + 0 = 21: 11 rows removed and
        // 11 inserted from row 10.
        newEnd =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + grown) + now.size() - last;
        grown += static_cast<std::ptrdiff_t>(now.size()) - static_cast<std::ptrdiff_t>(old.size());
    };
    // The changes must come in ascending row order, as the first sets the start and the last sets
    // the end. Row edits come before whole sections, and checkAgain lists both in section order.
    for (const Check::BlockEdit& edit : check.blocks) {
        const Section& old = sections_[edit.section];
        change(offsets_[edit.section] + edit.first,
               std::span(old).subspan(edit.first, edit.last - edit.first), edit.findings);
    }
    for (const auto& [section, findings] : check.sections)
        change(offsets_[section], sections_[section], findings);
    check.changed = found;
    if (found) {
        check.splice.removed = oldEnd - check.splice.first;
        check.splice.inserted = newEnd - check.splice.first;
    }
}

} // namespace qx
