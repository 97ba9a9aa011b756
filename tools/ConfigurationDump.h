// SPDX-License-Identifier: MIT
#pragma once

#include "tools/JsonWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace quil {

using tools::JsonWriter;

// installdump config: loads the product's configuration with the headless view and prints every
// component in creation order (class, name, container, registered type, children, stored values, the
// destinations the run's shell folders give), without installing.
void dumpConfiguration(JsonWriter& j);

// installdump install: runs the configured install headless with `source` (a Windows path) as the -s
// folder, the wizard pressing `answers` in turn (then each page's proceed or finish button) and
// typing `destination` on the destination page when given; prints the outcome, the boxes shown, what the
// wizard saw, the files the uninstall record lists and the record itself.
void runConfiguredInstall(JsonWriter& j, const std::string& source, const std::vector<std::string>& answers,
                          const std::optional<std::string>& destination);

} // namespace quil
