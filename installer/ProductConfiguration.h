// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

class ConfigurationForm;

// The product's installation: loads, in the configuration's order, the TInstall "Install1" and its tree of
// groups, directories and files with their stored values, then ends loading (the install's start-up runs).
void BuildProductConfiguration(ConfigurationForm& form);

} // namespace quil
