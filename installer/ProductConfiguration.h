// SPDX-License-Identifier: MIT
#pragma once

namespace quil {

class ConfigurationForm;

// The product's installation: loads, in the configuration's order, the translator "MainTranslator", the
// TInstall "Install1" and its tree of groups, directories and files, the containers' stored specifiers,
// the program-menu folder and the two shortcuts, the wizard's managers and dialogs, all with their stored
// values, then ends loading (the install's start-up runs). The order decides the children's order.
void BuildProductConfiguration(ConfigurationForm& form);

} // namespace quil
