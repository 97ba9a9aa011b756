// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// Writes the league header, season settings, fantasy teams, team history, web settings, commissioner
// notes, schedule, draft history, round time limits and the draft board as keys of the open JSON object.
// Passwords are written as their length only.
void dumpLeagueTables(JsonWriter& out);

} // namespace quil::tools
