// SPDX-License-Identifier: MIT
#include "scoring/StatsFiles.h"

#include <vector>

namespace quil {
namespace {

// Reads whole records in chunks of about 64 KB, so that memory stays flat whatever the file's size.
// True when the stream ended inside a record or failed.
bool readRecords(std::istream& in, std::size_t recordSize, const std::function<void(ByteView)>& onRecord)
{
    const std::size_t perChunk = (64 * 1024) / recordSize;
    std::vector<char> buffer(perChunk * recordSize);
    while (true) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        const ByteView chunk(reinterpret_cast<const std::byte*>(buffer.data()), got);
        for (std::size_t pos = 0; pos + recordSize <= got; pos += recordSize) {
            onRecord(chunk.subspan(pos, recordSize));
        }
        if (got % recordSize != 0) {
            return true;
        }
        if (!in) {
            return in.bad();
        }
    }
}

} // namespace

std::string IndStatsFileName(int season)
{
    return "STATS" + std::to_string(season) + "Ind.Z99";
}

std::string TeamStatsFileName(int season)
{
    return "STATS" + std::to_string(season) + "Team.Z99";
}

bool readIndStatsStream(std::istream& in, const std::function<void(int week, const TIndStatEntry&)>& onRecord)
{
    char header[kIndHeaderSize];
    in.read(header, kIndHeaderSize);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < kIndHeaderSize) {
        // Nothing at all is an empty file; a cut header is a damaged one.
        return got != 0 || in.bad();
    }
    return readRecords(in, kIndRecordSize, [&onRecord](ByteView record) {
        onRecord(le::u8(record, 0), TIndStatEntry::decode(record.subspan(1)));
    });
}

bool readTeamStatsStream(std::istream& in, const std::function<void(const TTeamWeekStats&)>& onRecord)
{
    TTeamWeekStats record;
    return readRecords(in, TTeamWeekStats::kSize, [&](ByteView bytes) {
        record.overlay(bytes);
        onRecord(record);
    });
}

} // namespace quil
