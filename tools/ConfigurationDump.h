// SPDX-License-Identifier: MIT
#pragma once

#include "tools/JsonWriter.h"

namespace quil {

using tools::JsonWriter;

// installdump config: loads the product's configuration with the headless view and prints every
// component in creation order (class, name, container, registered type, children, stored values, the
// destinations the run's shell folders give), without installing.
void dumpConfiguration(JsonWriter& j);

} // namespace quil
