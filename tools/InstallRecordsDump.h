// SPDX-License-Identifier: MIT
#pragma once

#include "platform/SettingsStore.h"
#include "tools/JsonWriter.h"

#include <string_view>

namespace quil {

using tools::JsonWriter;

// "values": the key's values with their types, in the store's order.
void writeRegistryValues(JsonWriter& j, const SettingsStore& store, std::string_view key);

// installdump records: the run records, the RunOnce values, the pending replacements, the continuation's
// autostart entry and every product's uninstall record.
void dumpRecords(JsonWriter& j);

// installdump restart-work: runs the restart work as a start of the installer does and prints each step.
void dumpRestartWork(JsonWriter& j);

} // namespace quil
