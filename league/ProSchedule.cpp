// SPDX-License-Identifier: MIT
#include "league/ProSchedule.h"

#include "core/ByteReader.h"
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/ProgramState.h"
#include "platform/FileSystem.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The header and 4000 games: nothing past them is ever read.
constexpr std::size_t kReadLimit = kProGameRecordSize * (kProScheduleCapacity + 1);

// The first `limit` bytes of a file; null when it cannot be opened or is no regular file (a FIFO
// never blocks the program).
std::optional<Bytes> readPrefix(const fs::path& path, std::size_t limit)
{
    // A QuilError from the read becomes an empty optional, so LoadProSchedule handles an
    // unreadable file exactly like an absent one.
    try {
        return readFilePrefix(path, limit);
    } catch (const QuilError&) {
        return std::nullopt;
    }
}

} // namespace

// The reader advances through the record, so the order of these calls is the file layout: 2 + 4 +
// six single bytes + 2 = 14. encodeProGame must keep the same order.
TProGameRec decodeProGame(ByteView record)
{
    ByteReader r(record);
    TProGameRec g;
    g.field0 = r.u16();
    g.date = r.i32();
    g.attrA = r.u8();
    g.attrB = r.u8();
    g.home = r.u8();
    g.visitor = r.u8();
    g.homeScore = r.u8();
    g.visitorScore = r.u8();
    g.field12 = r.u16();
    return g;
}

void encodeProGame(const TProGameRec& g, ByteWriter& out)
{
    out.u16(g.field0);
    out.i32(g.date);
    out.u8(g.attrA);
    out.u8(g.attrB);
    out.u8(g.home);
    out.u8(g.visitor);
    out.u8(g.homeScore);
    out.u8(g.visitorScore);
    out.u16(g.field12);
}

ProScheduleStatus decodeProSchedule(ByteView bytes, ProScheduleTable& table, int& count)
{
    table.reset();
    count = 0;
    // The size test comes first because the header field can only be read once a whole record is
    // known to be present.
    if (bytes.size() < kProGameRecordSize || le::i16(bytes, 0) < 0) {
        return ProScheduleStatus::BadHeader;
    }
    std::size_t offset = kProGameRecordSize;
    // Only whole records are taken. With 45 bytes, games start at offsets 14 and 28; the next
    // would need bytes 42 to 55, so the loop ends with count 2.
    while (count < kProScheduleCapacity && offset + kProGameRecordSize <= bytes.size()) {
        // Slots start at 1, so after the increment `count` is also the index of the last filled
        // slot.
        table[count + 1] = decodeProGame(bytes.subspan(offset, kProGameRecordSize));
        ++count;
        offset += kProGameRecordSize;
    }
    return ProScheduleStatus::Ok;
}

std::string proScheduleMissingText(const std::string& programDir)
{
    // The folder and file name are joined as they stand, so programDir must already end with a
    // separator.
    return "Unable to Open Pro Schedule File: \r" + programDir + kProScheduleFileName;
}

std::string proScheduleBadHeaderText(const std::string& programDir)
{
    return "Pro Schedule File is Corrupt: \r" + programDir + kProScheduleFileName +
           "\rIts header record is invalid; no pro games were read.";
}

void LoadProSchedule()
{
    ProScheduleState& state = proSchedule();
    // Emptying the state first means that each failure below leaves a schedule of zero games, not
    // the previous one.
    state.reset();
    const std::string& dir = program().ProgramDir;
    const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);

    std::error_code ec;
    // The spare is used only when the main file is absent. A failed rename does not throw: the
    // main name is then still missing at the next check, and the missing-file message appears.
    if (!fileExistsNoCase(folder, kProScheduleFileName) && fileExistsNoCase(folder, kProScheduleSpareName)) {
        fs::rename(findFileNoCase(folder, kProScheduleSpareName), folder / kProScheduleFileName, ec);
    }
    std::optional<Bytes> bytes;
    if (fileExistsNoCase(folder, kProScheduleFileName)) {
        bytes = readPrefix(findFileNoCase(folder, kProScheduleFileName), kReadLimit);
    }
    if (!bytes) {
        showError(proScheduleMissingText(dir));
        return;
    }
    if (decodeProSchedule(*bytes, state.ProSchedule, state.gameCount) != ProScheduleStatus::Ok) {
        showError(proScheduleBadHeaderText(dir));
    }
}

} // namespace quil
