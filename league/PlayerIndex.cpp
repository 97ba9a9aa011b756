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
#include <bitset>
#include <cmath>
#include <tuple>
#include <vector>

namespace quil {
namespace {

// Builds the list of player numbers a league uses, sorts it by a choice of keys and filters it by
// position. BuildPlayerIndex sets the position flags, collects the players, works out their
// positions and sorts by name; the filter and the other sorts work on the list it leaves, so a
// build must come first. UnassignExcludedPlayers clears positions of listed players and forgets
// what the index was built from, so the next build does its full work. All of this happens in
// place in the shared roster and player state.
constexpr int kMaxPositionId = 23;

// Any id outside 0..23 becomes 0, so the result can subscript the arrays of kMaxPositionId + 1
// entries below.
std::uint8_t clampPosition(int position)
{
    return position >= 0 && position <= kMaxPositionId ? static_cast<std::uint8_t>(position) : 0;
}

// Entries occupy 1..PlayerIndexCount. A number already listed is passed over, so the build may
// offer the same player from several sources; once the index is full, further players are dropped.
void appendToIndex(RosterState& R, int player)
{
    auto& listed = R.IndexListed;
    // The range test comes first because the number then serves as a bit position.
    if (player < 0 || player > kMaxPlayer || listed.test(static_cast<std::size_t>(player)) ||
        R.PlayerIndexCount >= kPlayerIndexCapacity) {
        return;
    }
    listed.set(static_cast<std::size_t>(player));
    ++R.PlayerIndexCount;
    R.PlayerIndex[R.PlayerIndexCount] = static_cast<std::uint16_t>(player);
}

// Looks at the 18 data bytes only. A name of blanks packs to zeros and so counts as empty,
// whatever its length byte says.
bool emptyName(const TPlayerRec& rec)
{
    const PackedNameWords name = packedNameWords(rec.packedName().first<kPackedNameField>());
    return (name.first | name.second | name.last) == 0;
}

// The position the league counts a player of `position` at.
std::uint8_t countedPosition(const TFanSeason& fs, std::uint8_t position)
{
    // A setting of 0 means the position counts as itself; a setting outside 0..23 is clamped to 0
    // and ends the same way.
    const std::uint8_t countsAs = clampPosition(fs.positionSetting(position, PositionSetting::CountsAs));
    return countsAs != 0 ? countsAs : position;
}

bool nameKeyLess(const PlayerNameKey& a, const PlayerNameKey& b)
{
    return std::tie(a.word0, a.word1, a.rest) < std::tie(b.word0, b.word1, b.rest);
}

} // namespace

void sortPlayerNameKeys(std::vector<PlayerNameKey>& keys)
{
    std::sort(keys.begin(), keys.end(), nameKeyLess);
}

// The position flags are refreshed on every call, even when the index itself can be kept. The rest
// runs in a fixed order: list the players, reset every position from the delivered one, lay the
// changed players over that, then sort.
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
        anything = anything || fs.positionSetting(p, PositionSetting::InUse) != 0 ||
                   fs.positionSetting(p, PositionSetting::TeamUnit) != 0;
    }
    // The settings have just changed, so the new revision must be in place before the key below
    // takes it in.
    if (!anything) {
        fs.setPositionSetting(2, PositionSetting::InUse, 1); // a league needs at least its quarterbacks
        L.Revision = newRevision();
    }
    std::array<bool, kMaxPositionId + 1> inUse{};
    for (int p = 1; p <= 22; ++p) {
        const bool used = fs.positionSetting(p, PositionSetting::InUse) != 0;
        // A position in use that counts as another one, with no team unit, gets the flags 1, 0, 1;
        // one with only a team unit gets 0, 1, 1.
        const bool own = (used && fs.positionSetting(p, PositionSetting::CountsAs) == 0) ||
                         fs.positionSetting(p, PositionSetting::TeamUnit) != 0;
        inUse[static_cast<std::size_t>(p)] = used;
        table[p].usage[0] = used ? 1 : 0;
        table[p].usage[1] = own ? 1 : 0;
        table[p].usage[2] = (used || own) ? 1 : 0;
    }

    // The players' part reads nothing the positions' part above changes but the league's revision.
    const PlayerIndexKey key{all, program().CurrentSeason, L.Revision, P.Revision, manualPlayers().Revision};
    // The key covers the contents and the other two tests the order: after a sort by points, the
    // same request builds again.
    if (R.IndexBuiltFrom == key && R.PlayerIndexSort == static_cast<int>(PlayerSort::Name) && R.PlayerIndexAscending) {
        return;
    }
    ++R.indexBuilds;
    R.PlayerIndexCount = 0;
    // Must be cleared along with the count; otherwise players from the last build would be refused
    // as already listed.
    R.IndexListed.reset();

    struct UnitKind
    {
        int base;
        bool enabled;
    };
    // A unit's number is its base plus the team, 1..31: base 450 covers 451..481. The first four
    // kinds follow the position's in-use flag, the others the team-unit setting.
    const UnitKind kinds[] = {
        {450, inUse[22]},
        {500, inUse[10]},
        {550, inUse[9]},
        {600, inUse[8]},
        {650, fs.positionSetting(2, PositionSetting::TeamUnit) != 0},
        {700, fs.positionSetting(6, PositionSetting::TeamUnit) != 0},
        {750, fs.positionSetting(7, PositionSetting::TeamUnit) != 0},
        {400, fs.positionSetting(5, PositionSetting::TeamUnit) != 0},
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
        // In season 1999 a final season of 1998 is still listed and 1997 is not. Zero passes and
        // 9999 is always left out.
        if (finalSeason != 0 && (finalSeason < season - 1 || finalSeason == 9999)) {
            continue;
        }
        if (rec.draftYear() != 0 && rec.draftYear() > season) {
            continue;
        }
        // Judged by the delivered position, because the current one may have been changed by an
        // earlier build or cleared by UnassignExcludedPlayers.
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
    // Covers players outside the index too, so positions cleared for a report and changes since
    // withdrawn are both undone.
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        TPlayerRec& rec = P.PlayerData[p];
        const std::uint8_t position = clampPosition(rec.deliveredPosition());
        const std::uint8_t counted = countedOf[position];
        // The option affects only the position in the player record; the fantasy record gets the
        // counted one either way.
        rec.setPosition(countsAsDisplay ? counted : position);
        P.PlayerFantasy[p].positionChanged = 0;
        P.PlayerFantasy[p].position = counted;
    }

    const ManualPlayerTables& M = manualPlayers();
    // Runs after the reset above, which would otherwise overwrite these positions.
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
        // Brings in a changed player the loops above left out, for instance because the delivered
        // position is not in use.
        appendToIndex(R, p);
    }

    // Forced, because the recorded order may already say name ascending while the contents are
    // new.
    SortPlayerIndex(static_cast<int>(PlayerSort::Name), true, true);
    R.IndexBuiltFrom = key;
}

// Relies on the usage flags BuildPlayerIndex sets. The result is a copy in the index's present
// order, so it must be made again after a build or sort, or after positions are cleared.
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

// Keys are collected once, sorted ascending, and the numbers written back. Descending reverses the
// finished list, so players who tie also come out with the higher number first.
void SortPlayerIndex(int kind, bool ascending, bool force)
{
    RosterState& R = rosterState();
    // Only the recorded kind and direction are compared, so a caller that changed the values being
    // sorted on must pass `force`.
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
        names.reserve(static_cast<std::size_t>(R.PlayerIndexCount));
        for (auto it = begin; it != end; ++it) {
            const PackedNameWords name = packedNameWords(data[*it].packedName().first<kPackedNameField>());
            // The shift leaves sixteen bits for the player number: name bytes 0x86 0x20 and player
            // 1000 (0x03E8) give 0x862003E8.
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
        keys.reserve(static_cast<std::size_t>(R.PlayerIndexCount));
        // The other kinds leave the name words at zero, so their ties go straight to the player
        // number.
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
                // Negated so that the most points come first: 120.5 and 80 sort as -120.5 and -80.
                // A NaN counts as 0, since std::sort needs a consistent order. Equal points fall
                // back to draft round, then pick.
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
            // PlayerSort::Number ends here with every other key at zero, leaving the player number
            // alone to decide.
            default:
                break;
            }
            keys.push_back(k);
        }
        // The player number settles every tie.
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            // Keys a kind does not set are zero in every entry, so they compare equal and the next
            // one decides.
            return std::tie(a.points, a.k1, a.k2, a.k3, a.name0, a.name1, a.nameRest) <
                   std::tie(b.points, b.k1, b.k2, b.k3, b.name0, b.name1, b.nameRest);
        });
        auto out = begin;
        for (const Key& k : keys) {
            *out++ = k.player;
        }
        if (!ascending) {
            std::reverse(begin, end);
        }
    } else if (!ascending) {
        // Another kind has no keys and reverses whatever order is there, so each forced descending
        // call turns the list round again.
        std::reverse(begin, end);
    }
    R.PlayerIndexSort = kind;
    R.PlayerIndexAscending = ascending;
}

// Players stay in the index and only lose their position. The rules go by the counted position, so
// a player whose own position counts as 5 falls under the tight end switches.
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
    // Without this, a build with an unchanged key could return early and leave the positions
    // cleared.
    R.IndexBuiltFrom.reset(); // the positions below are no longer the index's
    for (int i = 1; i <= R.PlayerIndexCount; ++i) {
        const int p = R.PlayerIndex[i];
        TPlayerFantasyRec& f = P.PlayerFantasy[p];
        for (const Rule& rule : rules) {
            if (f.position != rule.position) {
                continue;
            }
            const bool individual = p > 999 || (p >= kFirstManualPlayer && p <= kLastManualPlayer);
            // For base 650 the units are 651..681. A listed number that is neither individual nor
            // in its rule's unit range keeps its position.
            const bool unit = p > rule.unitBase && p <= rule.unitBase + 31;
            if ((!rule.players && individual) || (!rule.units && unit)) {
                // Both records are cleared, as the filter and sorts read the player record while
                // this loop reads the fantasy record.
                f.position = 0;
                P.PlayerData[p].setPosition(0);
            }
            // Each position has a single rule, so no later one can match.
            break;
        }
    }
}

} // namespace quil
