// SPDX-License-Identifier: MIT
// The pro data file readers over arbitrary bytes. The input is a series of segments, each a selector
// byte (which file: 0 PLAYERS, 1 PLAYERS!, 2 INJURY, 3 INJURY!, 4 TRANSACT, 5 TRANSAC!, 6 GAMEPLAY,
// 7 GAMEPLA!, 8 HUDDLE), a 32-bit little-endian length and that many bytes of the file. After the
// files, the derived records, the played flags and the name formats run over what was read. The team
// units are left out: the program rebuilds them from constants after the files, so no input reaches them.
// Each input puts back only the records it wrote.
#include "core/Error.h"
#include "core/UiPort.h"
#include "league/PlayerNameFormat.h"
#include "league/PlayerTables.h"
#include "league/ProDataFiles.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

quil::RecordingUi g_ui;

void readSegment(unsigned selector, quil::ByteView bytes)
{
    switch (selector % 9) {
    case 0:
        quil::ReadPlayersBytes(bytes, false, "PLAYERS.Z99");
        break;
    case 1:
        quil::ReadPlayersBytes(bytes, true, "PLAYERS!.Z99");
        break;
    case 2:
        quil::ReadInjuryBytes(bytes, false, "INJURY.Z99");
        break;
    case 3:
        quil::ReadInjuryBytes(bytes, true, "INJURY!.Z99");
        break;
    case 4:
        quil::ReadTransactionBytes(bytes, false, "TRANSACT.Z99");
        break;
    case 5:
        quil::ReadTransactionBytes(bytes, true, "TRANSAC!.Z99");
        break;
    case 6:
        quil::ReadGamesPlayedBytes(bytes, false, "GAMEPLAY.Z99");
        break;
    case 7:
        quil::ReadGamesPlayedBytes(bytes, true, "GAMEPLA!.Z99");
        break;
    default:
        quil::ReadRankingBytes(bytes, "HUDDLE.Z99");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const quil::ScopedPort<quil::UiPort> installedUi(g_ui);
    g_ui.messages.clear();

    quil::PlayerUnitState& s = quil::players();
    s.ProTransactionCount = 0;
    s.InjuryCount = 0;
    s.GamesPlayedCount = 0;
    const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
    std::size_t pos = 0;
    while (size - pos >= 5) {
        const unsigned selector = std::to_integer<unsigned>(input[pos]);
        const std::uint32_t length = quil::le::u32(input, pos + 1);
        pos += 5;
        const std::size_t take = length < size - pos ? length : size - pos;
        readSegment(selector, input.subspan(pos, take));
        pos += take;
    }
    quil::DeriveProTransactions();
    quil::GamesPlayedFlags(1999, static_cast<int>(size % 23));
    for (int p = 0; p <= quil::kMaxPlayer; ++p) {
        if (s.PlayerData[p].number() != 0) {
            (void)quil::FormatPlayerName(p, p % 10, p % 2 == 0);
            s.PlayerData[p] = quil::TPlayerRec{};
        }
        quil::TPlayerFantasyRec& fantasy = s.PlayerFantasy[p];
        fantasy.ranking1 = 0;
        fantasy.ranking2 = 0;
    }
    return 0;
}
