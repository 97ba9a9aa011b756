// SPDX-License-Identifier: MIT
#pragma once

namespace quil::tools {

class JsonWriter;

// Every unit's tables, in the program's load order, as keys of the open "tables" object.
void dumpEveryTable(JsonWriter& json);

} // namespace quil::tools
