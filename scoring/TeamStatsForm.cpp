// SPDX-License-Identifier: MIT
#include "scoring/TeamStatsForm.h"

namespace quil {

// Moves one team's week statistics between the record and the editor's flat array of integers.
// Both directions walk kTeamFormFields with the same index, so values[i] belongs to entry i of
// that table and a field added there needs no change to the loops. Play k of the record sits in
// row k - 1 of the form.
TeamStatsForm TeamStatsForm::fromRecord(const TTeamWeekStats& record)
{
    TeamStatsForm form;
    for (std::size_t i = 0; i < kTeamFormFields.size(); ++i) {
        const TeamFormField& f = kTeamFormFields[i];
        form.values[i] = f.yards ? record.i16(f.offset) : record.u8(f.offset);
    }
    for (int k = 1; k <= record.playCount(); ++k) {
        const ScoringPlay p = record.play(k);
        form.plays[static_cast<std::size_t>(k - 1)] = {p.scoreType, p.pointsAfter, p.length, p.minute, p.second};
    }
    return form;
}

void TeamStatsForm::applyTo(TTeamWeekStats& record) const
{
    for (std::size_t i = 0; i < kTeamFormFields.size(); ++i) {
        const TeamFormField& f = kTeamFormFields[i];
        if (f.yards) {
            record.setI16(f.offset, static_cast<std::int16_t>(values[i]));
        } else {
            record.setU8(f.offset, static_cast<std::uint8_t>(values[i]));
        }
    }
    int count = 0;
    for (const TeamPlayRow& row : plays) {
        if (row.scoreType == 0) {
            continue;
        }
        // Counting only filled rows closes gaps: if rows 0 and 2 are filled and row 1 is empty,
        // they become plays 1 and 2.
        record.setPlay(++count, {static_cast<std::uint8_t>(row.scoreType), static_cast<std::uint8_t>(row.pointsAfter),
                                 static_cast<std::int16_t>(row.yards), static_cast<std::uint8_t>(row.minute),
                                 static_cast<std::uint8_t>(row.second)});
    }
    // No stale plays stay past the count.
    for (int k = count + 1; k <= TTeamWeekStats::kMaxPlays; ++k) {
        record.setPlay(k, {});
    }
    record.setU8(TTeamWeekStats::PlayCount, static_cast<std::uint8_t>(count));
}

} // namespace quil
