#include "document/commands/removetemplatescommand.h"

#include "document/dirtyflags.h"

#include <algorithm>
#include <utility>

namespace qx {

namespace {

void appendFrom(SpriteList& to, const SpriteList& from, std::size_t i) {
    to.append(from[i], from.nodes(i));
}

} // namespace

RemoveTemplatesCommand::RemoveTemplatesCommand(std::vector<std::size_t> indexes)
    : indexes_(std::move(indexes)) {
    std::sort(indexes_.begin(), indexes_.end());
    indexes_.erase(std::unique(indexes_.begin(), indexes_.end()), indexes_.end());
}

// Both directions rebuild the list in one pass, so that removing or restoring many
// templates of a long list does not move the later ones once for each.
void RemoveTemplatesCommand::apply(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    SpriteList kept;
    kept.reserve(templates.size(), 0);
    removed_.clear();
    auto next = indexes_.begin();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (next != indexes_.end() && *next == i) {
            appendFrom(removed_, templates, i);
            ++next;
        } else {
            appendFrom(kept, templates, i);
        }
    }
    // Numbers past the end name no template; the history never makes them, and they are
    // left out rather than restored as templates that were never there.
    indexes_.erase(next, indexes_.end());
    templates = std::move(kept);
}

void RemoveTemplatesCommand::revert(Qxrked& state) {
    SpriteList& templates = state.doc.SpriteTemplates;
    SpriteList restored;
    restored.reserve(templates.size() + removed_.size(), 0);
    std::size_t kept = 0;
    for (std::size_t r = 0; r < removed_.size(); ++r) {
        while (restored.size() < indexes_[r])
            appendFrom(restored, templates, kept++);
        appendFrom(restored, removed_, r);
    }
    while (kept < templates.size())
        appendFrom(restored, templates, kept++);
    templates = std::move(restored);
    // The copies stay until the next apply refills them, so the step's cost is the same
    // whether it is done or undone.
}

std::uint16_t RemoveTemplatesCommand::dirtyBits() const {
    return indexes_.empty() ? 0 : dirty::Sprites;
}

DocumentChange RemoveTemplatesCommand::change() const {
    DocumentChange c;
    // The templates after the first removed one move up.
    if (!indexes_.empty())
        c.setTemplates(indexes_.front(), DocumentChange::ListEnd);
    return c;
}

std::size_t RemoveTemplatesCommand::cost() const {
    std::size_t nodes = 0;
    for (std::size_t i = 0; i < removed_.size(); ++i)
        nodes += removed_.nodes(i).size();
    return sizeof(*this) + indexes_.capacity() * sizeof(std::size_t) +
           removed_.size() * (sizeof(SpriteRecord) + 8) + nodes * sizeof(PathNode);
}

} // namespace qx
