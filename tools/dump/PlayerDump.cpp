// SPDX-License-Identifier: MIT
#include "tools/dump/PlayerDump.h"

#include "league/Colleges.h"
#include "league/PackedName.h"
#include "league/PlayerTables.h"

#include <array>
#include <string>
#include <string_view>

namespace quil::tools {
namespace {

// The name without its trailing blanks, unpacked into the caller's buffer.
std::string_view nameText(const TPlayerRec& rec, std::array<char, kNameChars>& buffer)
{
    // UnpackName fills the buffer and returns the length used. The result is a view into that
    // buffer, so the caller must keep the buffer alive and unchanged while using it.
    std::string_view text(buffer.data(), UnpackName(rec.packedName(), buffer));
    const std::size_t end = text.find_last_not_of(' ');
    // The last non-blank character is kept: "SMITH  " finds index 4 and yields 5 characters. A
    // name of blanks alone, or an empty one, finds nothing and yields an empty view.
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// Decides which fantasy records are left out of the dump, so it has to test each field that
// dumpPlayerFantasy writes. A new field missing here would make a record vanish when that field is
// the only one set.
bool isZero(const TPlayerFantasyRec& f)
{
    return f.position == 0 && f.proTeam == 0 && f.positionChanged == 0 && f.health == 0 && f.bodyPart == 0 &&
           f.ranking1 == 0 && f.ranking2 == 0 && f.workFlag == 0 && f.atOwnerLimit == 0 && f.seasonPoints == 0 &&
           f.predefinedSalary == 0 && !f.hasOwners();
}

void dumpPlayerData(JsonWriter& w, const PlayerUnitState& s)
{
    w.key("PlayerData");
    w.beginArray();
    // Slot 0 is written even when its player number is 0; any other slot with number 0 counts as
    // unused and is skipped. The array therefore has gaps, and "slot" tells where a record came
    // from.
    for (int p = 0; p <= kMaxPlayer; ++p) {
        const TPlayerRec& rec = s.PlayerData[p];
        if (p != 0 && rec.number() == 0) {
            continue;
        }
        w.record([&] {
            w.field("slot", p);
            w.field("player number", static_cast<int>(rec.number()));
            // Left uninitialised because nameText fills it. It is declared inside the record
            // callback so that it outlives the view passed to the writer.
            std::array<char, kNameChars> name;
            w.field("name", nameText(rec, name));
            w.field("position", static_cast<int>(rec.position()));
            w.field("delivered position", static_cast<int>(rec.deliveredPosition()));
            w.field("jersey number", static_cast<int>(rec.jersey()));
            w.field("final season", static_cast<int>(rec.finalSeason()));
            w.field("height in inches", static_cast<int>(rec.height()));
            // Written as stored, without adding the 100 back: a player of 215 pounds appears as
            // 115, as the key says.
            w.field("weight in pounds minus 100", static_cast<int>(rec.weightLess100()));
            // Zero and negative birth dates are turned into kNoDate, so the date writer gets the
            // one value that means no date.
            w.date("birth date", rec.birthDate() > 0 ? rec.birthDate() : kNoDate);
            w.field("college key first byte", static_cast<int>(rec.college1()));
            w.field("college key second byte", static_cast<int>(rec.college2()));
            w.field("draft team", static_cast<int>(rec.draftTeam()));
            w.field("draft year", static_cast<int>(rec.draftYear()));
            w.field("draft round", static_cast<int>(rec.draftRound()));
            w.field("draft pick", static_cast<int>(rec.draftPick()));
        });
    }
    w.endArray();
}

void dumpPlayerFantasy(JsonWriter& w, const PlayerUnitState& s)
{
    w.key("PlayerFantasy");
    w.beginArray();
    for (int p = 0; p <= kMaxPlayer; ++p) {
        const TPlayerFantasyRec& f = s.PlayerFantasy[p];
        // Records with nothing set are dropped, slot 0 included, so this array can hold different
        // slots from "PlayerData". Match the two by "slot", not by position.
        if (isZero(f)) {
            continue;
        }
        w.record([&] {
            w.field("slot", p);
            w.field("position", static_cast<int>(f.position));
            w.field("pro team", static_cast<int>(f.proTeam));
            w.field("position changed", static_cast<int>(f.positionChanged));
            w.field("health", static_cast<int>(f.health));
            w.field("body part", static_cast<int>(f.bodyPart));
            w.field("ranking 1", static_cast<int>(f.ranking1));
            w.field("ranking 2", static_cast<int>(f.ranking2));
            w.field("work flag", static_cast<int>(f.workFlag));
            w.key("owners");
            w.beginArray();
            // Each row of owner counts becomes an inner array of its own, which keeps the table's
            // two dimensions in the output.
            for (const auto& row : f.ownerCounts) {
                w.integers(row);
            }
            w.endArray();
            w.field("at owner limit", static_cast<int>(f.atOwnerLimit));
            w.field("season points", f.seasonPoints);
            w.field("predefined salary", f.predefinedSalary);
        });
    }
    w.endArray();
}

void dumpCounted(JsonWriter& w, const PlayerUnitState& s)
{
    w.key("Injuries");
    // The three counted tables here start at 1, so the count is also the last index read.
    w.records(1, s.InjuryCount, [&](int i) {
        const TInjuryRec& r = s.Injuries[i];
        w.field("player number", static_cast<int>(r.player()));
        w.date("date", r.date());
        w.field("status", static_cast<int>(r.status()));
        w.field("body part", static_cast<int>(r.bodyPart()));
    });

    w.key("ProTransactions");
    w.records(1, s.ProTransactionCount, [&](int i) {
        const TProTransactionRec& r = s.ProTransactions[i];
        w.field("player number", static_cast<int>(r.player()));
        w.field("type", static_cast<int>(r.type()));
        w.date("date", r.date());
        w.field("pro team", static_cast<int>(r.team()));
        w.field("source", static_cast<int>(r.source()));
        w.field("derived", r.derived);
    });

    w.key("GamesPlayed");
    w.records(1, s.GamesPlayedCount, [&](int i) {
        const TGamePlayedRec& r = s.GamesPlayed[i];
        w.field("player number", static_cast<int>(r.player()));
        w.field("season", static_cast<int>(r.season()));
        w.field("week", static_cast<int>(r.week()));
        w.field("value", static_cast<int>(r.value()));
    });

    w.key("PlayedFlags");
    w.beginArray();
    // Only flags that are set are written, with their player number, starting at kFirstTeamUnit; a
    // player absent from the array has the value 0.
    for (int p = kFirstTeamUnit; p <= kMaxPlayer; ++p) {
        if (s.PlayedFlags[p] != 0) {
            w.record([&] {
                w.field("player number", p);
                w.field("value", static_cast<int>(s.PlayedFlags[p]));
            });
        }
    }
    w.endArray();
}

} // namespace

void dumpPlayerTables(JsonWriter& w)
{
    // One reference to the player state serves all three helpers and the two name lists; only the
    // colleges come from elsewhere.
    const PlayerUnitState& s = players();
    dumpPlayerData(w, s);
    dumpPlayerFantasy(w, s);
    dumpCounted(w, s);

    w.key("InjuryStatusNames");
    w.values(s.InjuryStatusNames);
    w.key("BodyParts");
    w.values(s.BodyParts);

    w.key("Colleges");
    // Here kCollegeCount is the last index, not the number of records: counting from 0 with both
    // ends included gives kCollegeCount + 1 entries. "entry" is that index, while "id" is the
    // value held in the record.
    w.records(0, kCollegeCount, [&](int i) {
        const TCollegeRec& c = colleges().Colleges[i];
        w.field("entry", i);
        w.field("id", static_cast<int>(c.id));
        w.field("college conference", static_cast<int>(c.conference));
        w.field("number within the conference", static_cast<int>(c.number));
        w.field("name", c.name);
    });
}

} // namespace quil::tools
