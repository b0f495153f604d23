#include "document/mapcheck.h"

#include "document/defaultshapes.h"
#include "document/functioncatalogue.h"
#include "document/functionreference.h"
#include "document/mapfile.h"
#include "document/spritekinds.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

namespace qx {

namespace {

constexpr int Pixels = 16; // a block is 16 x 16 map pixels
constexpr int FirstCopyMove = 17;
constexpr int LastCopyMove = 22;
constexpr int DisplayMessage = 11;
constexpr int CreateSprite = 24;

using Kind = FunctionReference::Kind;
using Of = Finding::Of;

FunctionCode codeOf(const Block& b) {
    return {b.FunctionByte, b.Param1, b.Param2};
}

// --- the checks ---

// The findings of one block.
class BlockFindings {
public:
    BlockFindings(const MapDocument& doc, int x, int y, std::vector<Finding>& out)
        : doc_(doc), x_(x), y_(y), out_(out) {}

    void add(Rule rule, Severity severity, long long count = 0) {
        Finding& f =
            out_.emplace_back(Finding{rule, severity, Of::Block, BlockPosition{x_, y_}, {}});
        f.facts.code = doc_.block(x_, y_);
        f.facts.mapWidth = doc_.MapWidth;
        f.facts.mapHeight = doc_.MapHeight;
        f.facts.count = count;
    }

private:
    const MapDocument& doc_;
    int x_;
    int y_;
    std::vector<Finding>& out_;
};

// The checks of the function's own bytes; at most one applies to a code.
void checkCode(const MapDocument& doc, int index, FunctionCode code, BlockFindings& found) {
    if (index == UnknownFunction) {
        found.add(Rule::UnknownFunction, Severity::Error);
    } else if (index >= FirstCopyMove && index <= LastCopyMove && code.b3 % 64 == 0) {
        // The distance is six bits, so nothing above 63 can be stored; 0 is what a
        // blank or mistyped distance field gives, and it copies the block onto itself.
        found.add(Rule::DistanceZero, Severity::Warning);
    } else if (index == DisplayMessage && doc.MessageTable[code.b3].empty()) {
        found.add(Rule::EmptyMessage, Severity::Warning);
    } else if (index == CreateSprite && code.b3 >= doc.SpriteTemplates.size()) {
        found.add(Rule::MissingTemplate, Severity::Error,
                  static_cast<long long>(doc.SpriteTemplates.size()));
    }
}

constexpr BlockPosition Nowhere{-1, -1};

// What the function acts on: outside the map, or a teleport into a solid block. Returns
// the teleport's destination in the map, whose shape the finding depends on, or Nowhere
// (not an optional, whose flag byte the caller would read back with the position in one
// load, which stalls).
BlockPosition checkReference(const MapDocument& doc, const Block& b, BlockPosition at,
                             BlockFindings& found) {
    const FunctionReference r = functionReference(b, at, doc.MapWidth, doc.MapHeight);
    const bool teleport = r.kind == Kind::AbsoluteTeleport || r.kind == Kind::RelativeTeleport;
    // A copy/move that may stop at a solid block or an icon ends where play leaves them,
    // which the map cannot tell; one that stops at nothing runs its whole distance.
    if (r.outside && !(r.kind == Kind::CopyMove && r.stopFlags))
        found.add(Rule::OutsideMap, Severity::Error);
    else if (teleport && !r.outside && doc.block(r.target.x, r.target.y).shape() != 0)
        found.add(Rule::TeleportIntoSolid, Severity::Warning,
                  doc.block(r.target.x, r.target.y).shape());
    return teleport && !r.outside ? r.target : Nowhere;
}

// The findings of block (x, y), and what they depend on when `uses` is not null; inline in
// the whole map's check, which asks for no dependencies.
inline void checkBlockInto(const MapDocument& doc, int x, int y, std::vector<Finding>& out,
                           BlockDependencies* uses) {
    const Block& b = doc.block(x, y);
    const FunctionCode code = codeOf(b);
    const int index = FunctionIndexOf(code);
    BlockFindings found(doc, x, y, out);
    if (b.icon >= IconCountOnSheet)
        found.add(Rule::IconOffSheet, Severity::Error);
    checkCode(doc, index, code, found);
    const BlockPosition landsOn = checkReference(doc, b, {x, y}, found);
    if (uses) {
        if (landsOn != Nowhere)
            uses->landsOn = landsOn;
        uses->namesTemplate = index == CreateSprite;
        uses->showsMessage = index == DisplayMessage;
    }
}

void checkBlocks(const MapDocument& doc, std::vector<Finding>& out) {
    for (int y = 0; y < doc.MapHeight; ++y) {
        const Block* row = &doc.block(0, y);
        for (int x = 0; x < doc.MapWidth; ++x)
            if (mayHaveFindings(row[x]))
                checkBlockInto(doc, x, y, out, nullptr);
    }
}

// The findings of one sprite record, at its start or at one of its nodes.
class RecordFindings {
public:
    RecordFindings(const MapDocument& doc, Of list, std::size_t number, const SpriteRecord& r,
                   std::vector<Finding>& out)
        : doc_(doc), list_(list), number_(static_cast<int>(number)), record_(r), out_(out) {}

    void add(Rule rule, Severity severity, PathNode at, int node, long long count = 0) {
        Finding f{rule, severity, list_, BlockPosition{at.X / Pixels, at.Y / Pixels}, {}};
        f.facts.mapWidth = doc_.MapWidth;
        f.facts.mapHeight = doc_.MapHeight;
        f.facts.kind = record_.Kind;
        f.facts.x = at.X;
        f.facts.y = at.Y;
        f.facts.number = number_;
        f.facts.node = node;
        f.facts.count = count;
        out_.push_back(std::move(f));
    }
    void addAtStart(Rule rule, Severity severity, long long count = 0) {
        add(rule, severity, PathNode{record_.X, record_.Y}, -1, count);
    }

private:
    const MapDocument& doc_;
    Of list_;
    int number_;
    const SpriteRecord& record_;
    std::vector<Finding>& out_;
};

void checkPosition(const MapDocument& doc, RecordFindings& found, PathNode at, int node) {
    const int right = (doc.MapWidth - 1) * Pixels;
    const int bottom = (doc.MapHeight - 1) * Pixels;
    if (at.X % Pixels != 0 || at.Y % Pixels != 0)
        found.add(Rule::OffGrid, Severity::Warning, at, node);
    if (at.X < 0 || at.Y < 0 || at.X > right || at.Y > bottom)
        found.add(Rule::PositionOutside, Severity::Error, at, node);
}

void checkKind(const SpriteRecord& r, std::size_t nodes, RecordFindings& found) {
    if (!isKnownSpriteKind(r.Kind))
        found.addAtStart(Rule::UnknownKind, Severity::Error);
    else if (kindTakesPath(r.Kind) && nodes == 0)
        found.addAtStart(Rule::NoPathNodes, Severity::Error);
    else if (!kindTakesPath(r.Kind) && nodes > 0)
        found.addAtStart(Rule::NodesWithoutPath, Severity::Warning, static_cast<long long>(nodes));
}

// Whether every position lies on the grid inside the map: one pass of plain reductions,
// which the compiler turns into vector code, as the paths of tens of thousands of templates
// are the bulk of a large map's sprites.
bool allOnTheMap(const MapDocument& doc, std::span<const PathNode> positions) {
    int bits = 0; // a negative position sets the sign bit
    std::int16_t highX = 0;
    std::int16_t highY = 0;
    for (const PathNode& n : positions) {
        bits |= n.X | n.Y;
        highX = std::max(highX, n.X);
        highY = std::max(highY, n.Y);
    }
    constexpr int OffGridOrNegative = (Pixels - 1) | 0x8000;
    return (bits & OffGridOrNegative) == 0 && highX <= (doc.MapWidth - 1) * Pixels &&
           highY <= (doc.MapHeight - 1) * Pixels;
}

bool isSound(const MapDocument& doc, const SpriteRecord& r, std::size_t nodes) {
    const PathNode start{r.X, r.Y};
    return isKnownSpriteKind(r.Kind) && kindTakesPath(r.Kind) == (nodes > 0) &&
           allOnTheMap(doc, std::span(&start, 1));
}

// The nodes of records first .. last - 1, which lie one after the other in the list.
std::span<const PathNode> nodesOf(const SpriteList& list, std::size_t first, std::size_t last) {
    if (first == 0 && last == list.size())
        return list.allNodes();
    if (first >= last)
        return {};
    const auto begin = list.nodes(first).data();
    const auto end = list.nodes(last - 1).data() + list.nodes(last - 1).size();
    return {begin, static_cast<std::size_t>(end - begin)};
}

// --- the words ---

// A finding's words put together in one buffer.
class Words {
public:
    Words& operator<<(std::string_view words) {
        text_ += words;
        return *this;
    }
    Words& operator<<(long long number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        text_.append(digits, end);
        return *this;
    }
    // "x, y", as positions are written.
    Words& pair(long long x, long long y) { return *this << x << ", " << y; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// " (0..59, 0..29)": the map's blocks, as the outside findings give them.
void mapRange(const Finding::Facts& facts, Words& words) {
    words << " (0.." << facts.mapWidth - 1 << ", 0.." << facts.mapHeight - 1 << ")";
}

// What the outside finding calls the block a function acts on.
std::string_view targetName(Kind kind) {
    switch (kind) {
    case Kind::CopyIconFrom:
        return "the source ";
    case Kind::NearbyBlock:
        return "the nearby block ";
    case Kind::BlockAbove:
        return "the block above ";
    case Kind::CopyMove:
        return "the end of the move ";
    default:
        return "the destination ";
    }
}

// The words of the findings about a function block.
void functionProblem(const Finding& f, Words& words) {
    const FunctionCode code = codeOf(f.facts.code);
    const int index = FunctionIndexOf(code);
    const BlockPosition at = f.block.value_or(BlockPosition{});
    const FunctionReference r =
        functionReference(f.facts.code, at, f.facts.mapWidth, f.facts.mapHeight);
    switch (f.rule) {
    case Rule::UnknownFunction:
        words << "function bytes " << code.b1 << ", " << code.b2 << ", " << code.b3
              << " have no entry in the function palette";
        return;
    case Rule::DistanceZero:
        words << FunctionNames[index] << " has distance 0";
        return;
    case Rule::EmptyMessage:
        words << FunctionNames[index] << " number " << code.b3 << " names an empty message";
        return;
    case Rule::MissingTemplate:
        words << FunctionNames[index] << " number " << code.b3
              << " names a template that does not exist (";
        if (f.facts.count == 0)
            words << "the map has no templates)";
        else
            words << "templates are 0.." << f.facts.count - 1 << ")";
        return;
    case Rule::OutsideMap:
        words << functionDescription(index, code) << ": ";
        if (r.kind == Kind::Dimensions)
            words << "the block of icons " << r.area.left << ".." << r.area.right - 1 << ", "
                  << r.area.top << ".." << r.area.bottom - 1 << " leaves the map";
        else
            (words << targetName(r.kind)).pair(r.target.x, r.target.y) << " lies outside the map";
        mapRange(f.facts, words);
        return;
    case Rule::TeleportIntoSolid:
        (words << functionDescription(index, code) << ": the destination ")
                .pair(r.target.x, r.target.y)
            << " is solid (shape " << f.facts.count << "): the robot lands inside a wall";
        return;
    default:
        return;
    }
}

// The words of the findings about a sprite record.
void recordProblem(const Finding& f, Words& words) {
    const Finding::Facts& facts = f.facts;
    const auto where = [&]() -> Words& {
        return (words << (facts.node < 0 ? "start " : "position ")).pair(facts.x, facts.y);
    };
    switch (f.rule) {
    case Rule::UnknownKind:
        words << "kind " << facts.kind << " is not a sprite kind (1..12)";
        return;
    case Rule::NoPathNodes:
        words << spriteKindName(facts.kind) << " has no path nodes";
        return;
    case Rule::NodesWithoutPath:
        words << spriteKindName(facts.kind) << " has " << facts.count
              << (facts.count == 1 ? " path node" : " path nodes")
              << " but does not move along a path";
        return;
    case Rule::OffGrid:
        where() << " is not a multiple of 16";
        return;
    case Rule::PositionOutside:
        where() << " lies outside the map (0.." << (facts.mapWidth - 1) * Pixels << ", 0.."
                << (facts.mapHeight - 1) * Pixels << ")";
        return;
    default:
        return;
    }
}

} // namespace

BlockDependencies checkBlock(const MapDocument& doc, int x, int y, std::vector<Finding>& out) {
    BlockDependencies uses;
    checkBlockInto(doc, x, y, out, &uses);
    return uses;
}

void checkSprites(const MapDocument& doc, const SpriteList& list, Finding::Of of, std::size_t first,
                  std::size_t last, std::vector<Finding>& out) {
    // The nodes of all paths at once; only when one is amiss are they looked at path by path.
    const bool nodesOnTheMap = allOnTheMap(doc, nodesOf(list, first, last));
    for (std::size_t i = first; i < last; ++i) {
        const SpriteRecord& r = list[i];
        const std::span<const PathNode> path = list.nodes(i);
        if (isSound(doc, r, path.size()) && (nodesOnTheMap || allOnTheMap(doc, path)))
            continue;
        RecordFindings found(doc, of, i, r, out);
        checkKind(r, path.size(), found);
        checkPosition(doc, found, PathNode{r.X, r.Y}, -1);
        for (std::size_t n = 0; n < path.size(); ++n)
            checkPosition(doc, found, path[n], static_cast<int>(n));
    }
}

std::optional<Finding> checkSaving(const MapDocument& doc) {
    // A map read from a file can still be one that Save refuses: a chunk whose length
    // field wrapped, or more records or nodes than their counts hold.
    auto failure = checkSavable(doc);
    if (!failure)
        return std::nullopt;
    Finding f{Rule::Unsavable, Severity::Error, Of::MapFile, std::nullopt, {}};
    f.facts.note = failure->text;
    return f;
}

std::string Finding::subject() const {
    Words words;
    const BlockPosition at = block.value_or(BlockPosition{});
    switch (of) {
    case Of::Block:
        words << "block " << at.x << "," << at.y;
        break;
    case Of::Template:
    case Of::ActiveSprite:
        words << (of == Of::Template ? "template " : "active sprite ") << facts.number;
        if (facts.node >= 0)
            words << " node " << facts.node;
        break;
    case Of::MapFile:
        words << "map file";
        break;
    }
    return words.take();
}

std::string Finding::problem() const {
    Words words;
    if (rule == Rule::IconOffSheet)
        words << "icon " << facts.code.icon << " is not on the icon sheet (0..159)";
    else if (rule == Rule::Unsavable)
        words << "the editor cannot save this map: " << facts.note;
    else if (of == Of::Block)
        functionProblem(*this, words);
    else
        recordProblem(*this, words);
    return words.take();
}

std::string Finding::line() const {
    return subject() + ": " + problem();
}

std::vector<Finding> checkMap(const MapDocument& doc) {
    std::vector<Finding> out;
    checkBlocks(doc, out);
    checkSprites(doc, doc.SpriteTemplates, Of::Template, 0, doc.SpriteTemplates.size(), out);
    checkSprites(doc, doc.ActiveSprites, Of::ActiveSprite, 0, doc.ActiveSprites.size(), out);
    if (auto saving = checkSaving(doc))
        out.push_back(std::move(*saving));
    return out;
}

} // namespace qx
