// SPDX-License-Identifier: MIT
// The scoring member reader over any bytes: header, settings sections, rules, index and sort.
#include "core/UiPort.h"
#include "scoring/ScoringDefinitions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quil::RecordingUi ui;
    const quil::ScopedPort<quil::UiPort> installedUi(ui);
    quil::SetScoringRuleCount(3);
    quil::ReadScoringMember(quil::ByteView(reinterpret_cast<const std::byte*>(data), size));
    quil::SelectSeasonScoring(1999);
    return 0;
}
