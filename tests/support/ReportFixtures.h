// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "reports/ReportOptions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quil::test {

// One entry of the batch report member.
struct BatchEntryDesc
{
    int entry = 1; // 1..50
    std::uint32_t kept = 0;
    std::int32_t output = 0;
    std::uint8_t copies = 0;
    std::uint8_t seasonPrefix = 0;
    std::uint8_t weekPrefix = 0;
    std::string path;
};
// ZELKDATA.BRP: the 40-byte header (version, record size) and the 3854-byte record.
Bytes batchReportsMember(const std::vector<BatchEntryDesc>& entries, std::int32_t version = 4,
                         std::int32_t recordSize = 3854, std::int32_t head = 1);

// The sample league's report definitions: the commissioner's 22 as "REP<n>.ini" members (the 20 standard
// ones, a few changed, a second Scores and Standings with only the week's scores, a Player Stats with
// its own columns) and the owner's 21 personal ones as the ".RK9" archive.
std::vector<std::pair<std::string, std::string>> sampleCommishDefinitionMembers();
Bytes samplePersonalReportArchive();
// The sample's batch member: three entries.
Bytes sampleBatchReportsMember();

// The largest definition a file holds: Player Stats with 20 columns and 3 sort keys for every position
// (about 10 KB of INI), and 50 of them as "REP1.ini".."REP50.ini" with their bytes.
ReportOptions largestReportDefinition(int id);
std::vector<std::pair<std::string, Bytes>> largestReportDefinitionFiles();
// Those 50 files as an owner report archive.
Bytes largestPersonalReportArchive();

// Seeds of the definition file fuzz target (a type byte, then the file) and of the owner report archive's.
std::vector<std::pair<std::string, Bytes>> reportIniFuzzSeeds();
std::vector<std::pair<std::string, Bytes>> reportArchiveFuzzSeeds();

} // namespace quil::test
