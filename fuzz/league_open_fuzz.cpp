// SPDX-License-Identifier: MIT
// The league opening over an arbitrary archive: the ZIP reader, the current-format test, the member loads
// that exist, and the reading rule run over every entry of the archive.
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/ProgramState.h"
#include "owner/LeagueOpen.h"
#include "platform/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quil;
    static RecordingUi recording;
    static const ScopedPort<UiPort> installedUi(recording);
    recording.clear();
    const auto* first = reinterpret_cast<const std::byte*>(data);
    Bytes archive(first, first + size);
    OpenLeagueBytes("/fuzz/LEAGUE.ZZ9", archive);
    // No message shows a password the archive carried (long ones only: a short one may be any word).
    for (int team = 0; team <= 128; ++team) {
        const std::string password = league().LeagueHead.teamPassword(team);
        for (const RecordingUi::Message& m : recording.messages) {
            if (password.size() >= 8 && m.text.find(password) != std::string::npos) {
                __builtin_trap();
            }
        }
    }

    ZipReader zip;
    try {
        zip.open(std::move(archive));
    } catch (const std::exception&) {
        return 0;
    }
    for (std::size_t i = 0; i < zip.names().size() && i < 16; ++i) {
        MemberRule rule;
        rule.member = zip.names()[i];
        rule.tableRecordSize = 24;
        rule.capacity = 64;
        rule.highestVersion = 1;
        rule.sizeError = "size";
        rule.versionKind = "kind";
        rule.outOfSynch = "synch";
        rule.overflowError = i % 2 == 0 ? "" : "overflow";
        long count = 3;
        try {
            readMemberRecords(
                zip, rule,
                [](std::size_t index, ByteView record) {
                    if (index >= 64 || record.size() > 24) {
                        __builtin_trap();
                    }
                },
                HeaderCount{[&count] { return count; }, [&count](long n) { count = n; }});
        } catch (const std::exception&) {
            // corrupt entries and overflows end a load: fine here
        }
    }
    return 0;
}
