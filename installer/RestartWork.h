// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace quil {

// What the restart work did with one entry.
struct RestartWorkStep
{
    std::string source;  // "pending", "wininit" or "batch"
    std::string subject; // the target (or the batch's value name and path)
    std::string outcome; // "replaced", "deleted", "kept", "dropped" or "skipped"
};

// The work a restart of the machine would do, done at every start of the installer: the pending
// replacements (a target still in use waits for a later start), WININIT.INI's [Rename] section (then
// kept as WININIT.BAK), and the replacement batches registered under RunOnce ("ZuzivuduBatFile",
// "ZuzivuduBatFile1", ...), each value removed before its batch is read. A batch is read only from the
// installer's temporary folder and only performed when it is exactly the installer's own pair of lines
// (a file replaced by its numbered sibling);
// nothing is ever run as a program or through a shell. Never throws.
std::vector<RestartWorkStep> RunRestartWork();

// Performs the [Rename] section of a WININIT.INI text: "T=N" renames N over T when N is T's numbered
// sibling (as the installer writes it) and both exist; "NUL=N" deletes N when it is a file of the installer's temporary
// folder. Lines of any other form are skipped.
std::vector<RestartWorkStep> applyWininitRenames(std::string_view text);

} // namespace quil
