// SPDX-License-Identifier: MIT
// The player index and its sorts.
#include "league/PlayerIndex.h"

#include "core/Revision.h"
#include "league/LeagueData.h"
#include "league/ManualPlayers.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"
#include "league/Positions.h"
#include "league/ProgramState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cmath>
#include <vector>

namespace quil {
namespace {

constexpr int kMaxPositionId = 23;

std::uint8_t clampPosition(int position)
{
    return position >= 0 && position <= kMaxPositionId ? static_cast<std::uint8_t>(position) : 0;
}

void appendToIndex(RosterState& R, int player)
{
    auto& listed = R.IndexListed;
    if (player < 0 || player > kMaxPlayer || listed.test(static_cast<std::size_t>(player)) ||
        R.PlayerIndexCount >= kPlayerIndexCapacity) {
        return;
    }
    listed.set(static_cast<std::size_t>(player));
    ++R.PlayerIndexCount;
    R.PlayerIndex[R.PlayerIndexCount] = static_cast<std::uint16_t>(player);
}

bool emptyName(const TPlayerRec& rec)
{
    const PackedNameWords name = packedNameWords(rec.packedName().first<kPackedNameField>());
    return (name.first | name.second | name.last) == 0;
}

// The position the league counts a player of `position` at.
std::uint8_t countedPosition(const TFanSeason& fs, std::uint8_t position)
{
    const std::uint8_t countsAs = clampPosition(fs.positionSetting(position, 5));
    return countsAs != 0 ? countsAs : position;
}

bool nameKeyLess(const PlayerNameKey& a, const PlayerNameKey& b)
{
    if (a.word0 != b.word0) {
        return a.word0 < b.word0;
    }
    return a.word1 != b.word1 ? a.word1 < b.word1 : a.rest < b.rest;
}

std::uint64_t nameKeyWord(const PlayerNameKey& k, int word)
{
    return word == 0 ? k.word0 : word == 1 ? k.word1 : k.rest;
}

// Sorts n keys that are alike in the words before `word`: a radix sort from the most significant byte that
// differs between them, each bucket sorted the same way on its own, a small one by insertion. Each level
// settles at least eight bits of the key, so every key is moved at most 24 times whatever the names.
void sortNameKeysFrom(PlayerNameKey* keys, PlayerNameKey* scratch, std::size_t n, int word)
{
    constexpr std::size_t kInsertionUpTo = 16;
    if (n <= kInsertionUpTo) {
        for (std::size_t i = 1; i < n; ++i) {
            const PlayerNameKey key = keys[i];
            std::size_t hole = i;
            for (; hole > 0 && nameKeyLess(key, keys[hole - 1]); --hole) {
                keys[hole] = keys[hole - 1];
            }
            keys[hole] = key;
        }
        return;
    }
    std::uint64_t differing = 0; // the bits of this word that are not alike in every key
    for (; word < 3 && differing == 0; ++word) {
        const std::uint64_t firstKey = nameKeyWord(keys[0], word);
        for (std::size_t i = 1; i < n; ++i) {
            differing |= nameKeyWord(keys[i], word) ^ firstKey;
        }
    }
    if (differing == 0) {
        return; // every key alike: already in order
    }
    --word; // the loop stepped past the word that differs
    // Twelve bits a level for a large table (about two letters), else eight: the counts stay small beside n.
    const int bits = n > 1024 ? 12 : 8;
    const std::size_t buckets = std::size_t{1} << bits;
    const int shift = std::max(0, 63 - std::countl_zero(differing) - (bits - 1));
    const auto digitOf = [word, shift, buckets](const PlayerNameKey& k) {
        return static_cast<std::size_t>(nameKeyWord(k, word) >> shift) & (buckets - 1);
    };
    // Counted, then each bucket's first place, over the digits that occur only.
    std::array<std::uint32_t, std::size_t{1} << 12> next;
    std::fill_n(next.begin(), buckets, 0u);
    std::size_t lowest = buckets - 1;
    std::size_t highest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t digit = digitOf(keys[i]);
        ++next[digit];
        lowest = std::min(lowest, digit);
        highest = std::max(highest, digit);
    }
    std::uint32_t place = 0;
    for (std::size_t digit = lowest; digit <= highest; ++digit) {
        const std::uint32_t count = next[digit];
        next[digit] = place;
        place += count;
    }
    for (std::size_t i = 0; i < n; ++i) {
        scratch[next[digitOf(keys[i])]++] = keys[i];
    }
    std::copy_n(scratch, n, keys);
    // Each run of one digit is a bucket; one alike in all of this word goes on with the next word.
    const int nextWord = shift == 0 ? word + 1 : word;
    for (std::size_t i = 0; i < n;) {
        const std::size_t digit = digitOf(keys[i]);
        std::size_t end = i + 1;
        while (end < n && digitOf(keys[end]) == digit) {
            ++end;
        }
        if (end - i > 1) {
            sortNameKeysFrom(keys + i, scratch + i, end - i, nextWord);
        }
        i = end;
    }
}

} // namespace

void sortPlayerNameKeys(std::vector<PlayerNameKey>& keys)
{
    if (std::is_sorted(keys.begin(), keys.end(), nameKeyLess)) {
        return; // an index sorted by name again: one look at every key
    }
    std::vector<PlayerNameKey> scratch;
    scratch.resize(keys.size());
    sortNameKeysFrom(keys.data(), scratch.data(), keys.size(), 0);
}

void BuildPlayerIndex(bool all)
{
    RosterState& R = rosterState();
    PlayerUnitState& P = players();
    LeagueData& L = league();
    TFanSeason& fs = L.CurrentFanSeason;
    SortPositions(true);

    auto& table = positions().Positions;
    bool anything = false;
    for (int p = 1; p <= 22; ++p) {
        anything = anything || fs.positionSetting(p, 0) != 0 || fs.positionSetting(p, 6) != 0;
    }
    if (!anything) {
        fs.setPositionSetting(2, 0, 1); // a league needs at least its quarterbacks
        L.Revision = newRevision();
    }
    std::array<bool, kMaxPositionId + 1> inUse{};
    for (int p = 1; p <= 22; ++p) {
        const bool used = fs.positionSetting(p, 0) != 0;
        const bool own = (used && fs.positionSetting(p, 5) == 0) || fs.positionSetting(p, 6) != 0;
        inUse[static_cast<std::size_t>(p)] = used;
        table[p].usage[0] = used ? 1 : 0;
        table[p].usage[1] = own ? 1 : 0;
        table[p].usage[2] = (used || own) ? 1 : 0;
    }

    // The players' part reads nothing the positions' part above changes but the league's revision.
    const PlayerIndexKey key{all, program().CurrentSeason, L.Revision, P.Revision, manualPlayers().Revision};
    if (R.IndexBuiltFrom == key && R.PlayerIndexSort == static_cast<int>(PlayerSort::Name) && R.PlayerIndexAscending) {
        return;
    }
    ++R.indexBuilds;
    R.PlayerIndexCount = 0;
    R.IndexListed.reset();

    struct UnitKind
    {
        int base;
        bool enabled;
    };
    const UnitKind kinds[] = {
        {450, inUse[22]},
        {500, inUse[10]},
        {550, inUse[9]},
        {600, inUse[8]},
        {650, fs.positionSetting(2, 6) != 0},
        {700, fs.positionSetting(6, 6) != 0},
        {750, fs.positionSetting(7, 6) != 0},
        {400, fs.positionSetting(5, 6) != 0},
    };
    for (const UnitKind& kind : kinds) {
        if (all || kind.enabled) {
            for (int team = 1; team <= 31; ++team) {
                appendToIndex(R, kind.base + team);
            }
        }
    }

    const int season = program().CurrentSeason;
    for (int p = 1000; p <= kMaxPlayer; ++p) {
        const TPlayerRec& rec = P.PlayerData[p];
        const int finalSeason = rec.finalSeason();
        if (finalSeason != 0 && (finalSeason < season - 1 || finalSeason == 9999)) {
            continue;
        }
        if (rec.draftYear() != 0 && rec.draftYear() > season) {
            continue;
        }
        if (!all && !inUse[clampPosition(rec.deliveredPosition())]) {
            continue;
        }
        if (emptyName(rec)) {
            continue;
        }
        appendToIndex(R, p);
    }

    CopyManualPlayers([&R](int player) { appendToIndex(R, player); });

    const bool countsAsDisplay = L.LeagueHead.u8(TLeagueHeader::kCountsAsOption) != 0;
    // The counted position of each position, taken once for every player.
    std::array<std::uint8_t, kMaxPositionId + 1> countedOf{};
    for (int position = 0; position <= kMaxPositionId; ++position) {
        countedOf[static_cast<std::size_t>(position)] = countedPosition(fs, static_cast<std::uint8_t>(position));
    }
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        TPlayerRec& rec = P.PlayerData[p];
        const std::uint8_t position = clampPosition(rec.deliveredPosition());
        const std::uint8_t counted = countedOf[position];
        rec.setPosition(countsAsDisplay ? counted : position);
        P.PlayerFantasy[p].positionChanged = 0;
        P.PlayerFantasy[p].position = counted;
    }

    const ManualPlayerTables& M = manualPlayers();
    for (int k = 1; k <= changedPlayerCount(); ++k) {
        const TChangedPlayerRec& changed = M.ChangedPlayers[k];
        const int p = changed.number();
        if (p < kFirstTeamUnit || p > kMaxPlayer || changed.position() > kMaxPositionId) {
            continue;
        }
        const std::uint8_t counted = countedPosition(fs, changed.position());
        P.PlayerData[p].setPosition(countsAsDisplay ? counted : changed.position());
        P.PlayerFantasy[p].positionChanged = 1;
        P.PlayerFantasy[p].position = counted;
        appendToIndex(R, p);
    }

    SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, true);
    R.IndexBuiltFrom = key;
}

void BuildPositionIndex()
{
    RosterState& R = rosterState();
    const auto& data = players().PlayerData;
    R.FilteredPlayerCount = 0;
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        const int p = R.PlayerIndex[i];
        const int position = clampPosition(data[p].position());
        if (positionById(position).usage[2] != 0) {
            ++R.FilteredPlayerCount;
            R.FilteredPlayerIndex[R.FilteredPlayerCount] = static_cast<std::uint16_t>(p);
        }
    }
}

void SortPlayerIndex(int kind, bool ascending, bool force)
{
    RosterState& R = rosterState();
    if (!force && kind == R.PlayerIndexSort && ascending == R.PlayerIndexAscending) {
        return;
    }
    const auto& data = players().PlayerData;
    const auto& fantasy = players().PlayerFantasy;
    auto begin = R.PlayerIndex.begin();
    auto end = begin + R.PlayerIndexCount;
    if (kind == static_cast<int>(PlayerSort::Name)) {
        // The name alone (every build of the index sorts so): three words a key, compared in turn.
        std::vector<PlayerNameKey> names;
        names.reserve(kPlayerIndexCapacity);
        for (auto it = begin; it != end; ++it) {
            const PackedNameWords name = packedNameWords(data[*it].packedName().first<kPackedNameField>());
            names.push_back({name.first, name.second, name.last << 16 | *it});
        }
        sortPlayerNameKeys(names);
        auto out = begin;
        for (const PlayerNameKey& k : names) {
            *out++ = static_cast<std::uint16_t>(k.rest & 0xFFFF);
        }
        if (!ascending) {
            std::reverse(begin, end);
        }
    } else if (kind >= 2 && kind <= 8) {
        // The keys of every entry are taken once; the sort compares plain numbers only. The packed name's
        // 18 bytes are read as big-endian words (their byte order is the names' order), the last word
        // ending in the player number that settles every tie.
        struct Key
        {
            double points;
            int k1;
            int k2;
            int k3;
            std::uint64_t name0;
            std::uint64_t name1;
            std::uint64_t nameRest; // name bytes 17 and 18, then the player number
            std::uint16_t player;
        };
        std::vector<Key> keys;
        keys.reserve(kPlayerIndexCapacity);
        const bool byName = kind <= 4;
        for (auto it = begin; it != end; ++it) {
            const int p = *it;
            const TPlayerRec& d = data[p];
            const TPlayerFantasyRec& f = fantasy[p];
            Key k{0, 0, 0, 0, 0, 0, static_cast<std::uint64_t>(p), static_cast<std::uint16_t>(p)};
            if (byName) {
                const PackedNameWords name = packedNameWords(d.packedName().first<kPackedNameField>());
                k.name0 = name.first;
                k.name1 = name.second;
                k.nameRest = name.last << 16 | static_cast<std::uint64_t>(p);
            }
            const int order = positionDisplayOrder(d.position());
            switch (static_cast<PlayerSort>(kind)) {
            case PlayerSort::PositionName:
                k.k1 = order;
                break;
            case PlayerSort::ProTeamName:
                k.k1 = f.proTeam;
                break;
            case PlayerSort::ProTeamPositionName:
                k.k1 = f.proTeam;
                k.k2 = order;
                break;
            case PlayerSort::SeasonPoints:
                k.points = std::isnan(f.seasonPoints) ? 0.0 : -f.seasonPoints; // keeps the order strict
                k.k1 = d.draftRound();
                k.k2 = d.draftPick();
                break;
            case PlayerSort::Ranking: {
                const int r = R.RankingKind == 1 ? f.ranking2 : f.ranking1;
                k.k1 = r == 0 ? 256 : r; // unranked last, after the ranking 255 as well
                break;
            }
            case PlayerSort::DraftYear:
                k.k1 = d.draftYear();
                k.k2 = d.draftRound();
                k.k3 = d.draftPick();
                break;
            default:
                break;
            }
            keys.push_back(k);
        }
        // The player number settles every tie.
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.points != b.points) {
                return a.points < b.points;
            }
            if (a.k1 != b.k1) {
                return a.k1 < b.k1;
            }
            if (a.k2 != b.k2) {
                return a.k2 < b.k2;
            }
            if (a.k3 != b.k3) {
                return a.k3 < b.k3;
            }
            if (a.name0 != b.name0) {
                return a.name0 < b.name0;
            }
            if (a.name1 != b.name1) {
                return a.name1 < b.name1;
            }
            return a.nameRest < b.nameRest;
        });
        auto out = begin;
        for (const Key& k : keys) {
            *out++ = k.player;
        }
        if (!ascending) {
            std::reverse(begin, end);
        }
    } else if (!ascending) {
        std::reverse(begin, end);
    }
    R.PlayerIndexSort = kind;
    R.PlayerIndexAscending = ascending;
}

void UnassignExcludedPlayers(const ExcludedPlayerSwitches& s)
{
    struct Rule
    {
        int position;
        bool players;
        bool units;
        int unitBase;
    };
    const Rule rules[] = {
        {2, s.qbPlayers, s.qbUnits, 650},
        {5, s.tePlayers, s.teUnits, 400},
        {6, s.kPlayers, s.kUnits, 700},
        {7, s.pPlayers, s.pUnits, 750},
    };
    RosterState& R = rosterState();
    PlayerUnitState& P = players();
    R.IndexBuiltFrom.reset(); // the positions below are no longer the index's
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        const int p = R.PlayerIndex[i];
        TPlayerFantasyRec& f = P.PlayerFantasy[p];
        for (const Rule& rule : rules) {
            if (f.position != rule.position) {
                continue;
            }
            const bool individual = p > 999 || (p >= kFirstManualPlayer && p <= kLastManualPlayer);
            const bool unit = p > rule.unitBase && p <= rule.unitBase + 31;
            if ((!rule.players && individual) || (!rule.units && unit)) {
                f.position = 0;
                P.PlayerData[p].setPosition(0);
            }
            break;
        }
    }
}

} // namespace quil
