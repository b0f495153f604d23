#include "document/recordalignment.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace qx {

namespace {

// The greedy diff explores at most this many edits before it gives a stretch over to the
// records found once on each side (a few thousand records changed between two lists of
// 32767 would otherwise take minutes); its trace then holds about this many squared
// entries.
constexpr int MostEdits = 1024;
// Pairing changed records compares every base record of a stretch with every side record;
// above this many comparisons they are paired in order instead.
constexpr std::size_t MostComparisons = std::size_t{1} << 16;

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash * 0xFF51AFD7ED558CCDull;
}

// What a record's hash is made of: its fields, its node count and its first and last
// node. Two records that differ only inside their paths have the same hash, which costs an
// exact comparison when they meet; hashing every node would cost a pass over all paths,
// more than the merge is allowed.
std::uint64_t pathHash(const SpriteList& list, std::size_t i) {
    const SpriteRecord& r = list[i];
    const auto nodes = list.nodes(i);
    std::uint64_t hash = mix(r.hasNodeStorage, static_cast<std::uint32_t>(r.nodeLowerBound));
    hash = mix(hash, nodes.size());
    if (!nodes.empty()) {
        std::uint32_t first, last;
        std::memcpy(&first, &nodes.front(), sizeof first);
        std::memcpy(&last, &nodes.back(), sizeof last);
        hash = mix(mix(hash, first), last);
    }
    return hash;
}

std::vector<std::uint64_t> recordHashes(const SpriteList& list) {
    std::vector<std::uint64_t> hashes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        hashes[i] = recordHash(list, i);
    return hashes;
}

// How many of a record's three parts (kind, start, path) two records share.
int likeness(const SpriteList& a, std::size_t i, const SpriteList& b, std::size_t j) {
    return (a[i].Kind == b[j].Kind) + (a[i].X == b[j].X && a[i].Y == b[j].Y) + samePath(a, i, b, j);
}

// Finds the records the side left as they were, as pairs (base, side) in order of both.
class EqualRecords {
public:
    EqualRecords(const SpriteList& base, const SpriteList& side)
        : base_(base), side_(side), baseHashes_(recordHashes(base)),
          sideHashes_(recordHashes(side)) {}

    std::vector<std::pair<int, int>> matches() {
        match(0, static_cast<int>(base_.size()), 0, static_cast<int>(side_.size()));
        return std::move(matches_);
    }

private:
    bool equal(int i, int j) const {
        return baseHashes_[static_cast<std::size_t>(i)] ==
                   sideHashes_[static_cast<std::size_t>(j)] &&
               sameRecord(base_, static_cast<std::size_t>(i), side_, static_cast<std::size_t>(j));
    }

    // Matches base records [b0, b1) with side records [s0, s1), appending in order.
    void match(int b0, int b1, int s0, int s1) {
        int prefix = 0;
        while (b0 + prefix < b1 && s0 + prefix < s1 && equal(b0 + prefix, s0 + prefix))
            ++prefix;
        for (int k = 0; k < prefix; ++k)
            matches_.emplace_back(b0 + k, s0 + k);
        b0 += prefix;
        s0 += prefix;
        int suffix = 0;
        while (b1 - suffix > b0 && s1 - suffix > s0 && equal(b1 - suffix - 1, s1 - suffix - 1))
            ++suffix;
        if (b1 - suffix > b0 && s1 - suffix > s0 && !greedyDiff(b0, b1 - suffix, s0, s1 - suffix))
            matchAroundUniqueRecords(b0, b1 - suffix, s0, s1 - suffix);
        for (int k = suffix; k > 0; --k)
            matches_.emplace_back(b1 - k, s1 - k);
    }

    // The shortest edit script by the greedy diff, when it takes at most MostEdits edits.
    bool greedyDiff(int b0, int b1, int s0, int s1) {
        const int n = b1 - b0, m = s1 - s0;
        const int most = std::min(n + m, MostEdits);
        // v[k] is the furthest base position on diagonal k; trace keeps v before each
        // round d for diagonals -d..d, at d * d.
        std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
        const int offset = most + 1;
        std::vector<int> trace;
        for (int d = 0; d <= most; ++d) {
            for (int k = -d; k <= d; ++k)
                trace.push_back(v[static_cast<std::size_t>(offset + k)]);
            for (int k = -d; k <= d; k += 2) {
                const auto at = [&](int kk) -> int& {
                    return v[static_cast<std::size_t>(offset + kk)];
                };
                int x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
                int y = x - k;
                while (x < n && y < m && equal(b0 + x, s0 + y)) {
                    ++x;
                    ++y;
                }
                at(k) = x;
                if (x >= n && y >= m) {
                    traceBack(trace, d, b0, s0, n, m);
                    return true;
                }
            }
        }
        return false;
    }

    void traceBack(const std::vector<int>& trace, int edits, int b0, int s0, int x, int y) {
        std::vector<std::pair<int, int>> found;
        for (int d = edits; d > 0; --d) {
            const auto before = [&](int k) {
                return trace[static_cast<std::size_t>(d * d + (k + d))];
            };
            const int k = x - y;
            const int previous =
                (k == -d || (k != d && before(k - 1) < before(k + 1))) ? k + 1 : k - 1;
            const int px = before(previous), py = px - previous;
            while (x > px && y > py) {
                --x;
                --y;
                found.emplace_back(b0 + x, s0 + y);
            }
            x = px;
            y = py;
        }
        while (x > 0 && y > 0) {
            --x;
            --y;
            found.emplace_back(b0 + x, s0 + y);
        }
        matches_.insert(matches_.end(), found.rbegin(), found.rend());
    }

    // Too many changes for the greedy diff: the records found exactly once in each of the
    // two stretches, in the longest run that keeps both orders, hold the stretches apart,
    // and each stretch between two of them is matched on its own. A stretch without such
    // records keeps no matches.
    void matchAroundUniqueRecords(int b0, int b1, int s0, int s1) {
        struct Seen {
            int baseCount = 0, sideCount = 0, basePlace = 0, sidePlace = 0;
        };
        std::unordered_map<std::uint64_t, Seen> seen;
        for (int i = b0; i < b1; ++i) {
            Seen& s = seen[baseHashes_[static_cast<std::size_t>(i)]];
            ++s.baseCount;
            s.basePlace = i;
        }
        for (int j = s0; j < s1; ++j) {
            auto found = seen.find(sideHashes_[static_cast<std::size_t>(j)]);
            if (found != seen.end()) {
                ++found->second.sideCount;
                found->second.sidePlace = j;
            }
        }
        std::vector<std::pair<int, int>> unique;
        for (const auto& [hash, s] : seen)
            if (s.baseCount == 1 && s.sideCount == 1 && equal(s.basePlace, s.sidePlace))
                unique.emplace_back(s.basePlace, s.sidePlace);
        std::sort(unique.begin(), unique.end());
        const auto anchors = longestIncreasingRun(unique);
        int bFrom = b0, sFrom = s0;
        for (const auto& [b, s] : anchors) {
            match(bFrom, b, sFrom, s);
            matches_.emplace_back(b, s);
            bFrom = b + 1;
            sFrom = s + 1;
        }
        if (!anchors.empty())
            match(bFrom, b1, sFrom, s1);
    }

    // The longest subsequence of `pairs` (sorted by base place) whose side places rise.
    static std::vector<std::pair<int, int>>
    longestIncreasingRun(const std::vector<std::pair<int, int>>& pairs) {
        std::vector<int> tails; // index into pairs of the smallest tail of each length
        std::vector<int> previous(pairs.size(), -1);
        for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), i, [&](int t, int) {
                return pairs[static_cast<std::size_t>(t)].second <
                       pairs[static_cast<std::size_t>(i)].second;
            });
            if (place != tails.begin())
                previous[static_cast<std::size_t>(i)] = *(place - 1);
            if (place == tails.end())
                tails.push_back(i);
            else
                *place = i;
        }
        std::vector<std::pair<int, int>> run;
        for (int i = tails.empty() ? -1 : tails.back(); i >= 0;
             i = previous[static_cast<std::size_t>(i)])
            run.push_back(pairs[static_cast<std::size_t>(i)]);
        std::reverse(run.begin(), run.end());
        return run;
    }

    const SpriteList& base_;
    const SpriteList& side_;
    std::vector<std::uint64_t> baseHashes_, sideHashes_;
    std::vector<std::pair<int, int>> matches_;
};

// Pairs the changed records between two matched ones: base records [b0, b1) with side
// records [s0, s1), keeping the order, so that the pairs share as many parts as can be.
// Records that share no part stay unpaired.
void pairChangedRecords(const SpriteList& base, const SpriteList& side, int b0, int b1, int s0,
                        int s1, RecordAlignment& out) {
    const auto pair = [&](int i, int j) {
        out.sideOfBase[static_cast<std::size_t>(i)] = j;
        out.baseOfSide[static_cast<std::size_t>(j)] = i;
        // Equal records can meet here only where the diff gave up on a stretch.
        out.unchanged[static_cast<std::size_t>(i)] =
            sameRecord(base, static_cast<std::size_t>(i), side, static_cast<std::size_t>(j));
    };
    const std::size_t n = static_cast<std::size_t>(b1 - b0), m = static_cast<std::size_t>(s1 - s0);
    if (n == 0 || m == 0)
        return;
    if (n * m > MostComparisons) {
        for (std::size_t k = 0; k < std::min(n, m); ++k)
            if (likeness(base, b0 + k, side, s0 + k) > 0)
                pair(b0 + static_cast<int>(k), s0 + static_cast<int>(k));
        return;
    }
    std::vector<int> score(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            score[i * m + j] = likeness(base, b0 + i, side, s0 + j);
    // best[i][j]: the most shared parts pairing base i.. with side j.. can give.
    std::vector<int> best((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> int& { return best[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;) {
            const int paired = score[i * m + j] > 0 ? score[i * m + j] + at(i + 1, j + 1) : 0;
            at(i, j) = std::max({at(i + 1, j), at(i, j + 1), paired});
        }
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        const int s = score[i * m + j];
        if (s > 0 && at(i, j) == s + at(i + 1, j + 1)) {
            pair(b0 + static_cast<int>(i), s0 + static_cast<int>(j));
            ++i;
            ++j;
        } else if (at(i, j) == at(i + 1, j)) {
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace

bool samePath(const SpriteList& a, std::size_t i, const SpriteList& b, std::size_t j) {
    const auto pa = a.nodes(i), pb = b.nodes(j);
    return a[i].hasNodeStorage == b[j].hasNodeStorage &&
           a[i].nodeLowerBound == b[j].nodeLowerBound && pa.size() == pb.size() &&
           std::equal(pa.begin(), pa.end(), pb.begin());
}

bool sameRecord(const SpriteList& a, std::size_t i, const SpriteList& b, std::size_t j) {
    return a[i] == b[j] && samePath(a, i, b, j);
}

std::uint64_t recordHash(const SpriteList& list, std::size_t i) {
    const SpriteRecord& r = list[i];
    const std::uint64_t hash = mix(pathHash(list, i), r.Kind);
    return mix(hash, static_cast<std::uint32_t>(static_cast<std::uint16_t>(r.X) << 16 |
                                                static_cast<std::uint16_t>(r.Y)));
}

RecordAlignment alignRecords(const SpriteList& base, const SpriteList& side) {
    RecordAlignment out;
    out.sideOfBase.assign(base.size(), RecordAlignment::None);
    out.baseOfSide.assign(side.size(), RecordAlignment::None);
    out.unchanged.assign(base.size(), false);
    int b = 0, s = 0;
    for (const auto& [i, j] : EqualRecords(base, side).matches()) {
        pairChangedRecords(base, side, b, i, s, j, out);
        out.sideOfBase[static_cast<std::size_t>(i)] = j;
        out.baseOfSide[static_cast<std::size_t>(j)] = i;
        out.unchanged[static_cast<std::size_t>(i)] = true;
        b = i + 1;
        s = j + 1;
    }
    pairChangedRecords(base, side, b, static_cast<int>(base.size()), s,
                       static_cast<int>(side.size()), out);
    return out;
}

} // namespace qx
