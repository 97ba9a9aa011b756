// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quil {

// The queue of files that replace others once those are no longer in use: kept in the registry's
// HKEY_LOCAL_MACHINE file under "SYSTEM\Quil\PendingReplacements", one subkey per entry (an 8-digit
// running number) with the values "Source" and "Target" (native paths in one folder).
inline constexpr std::string_view kPendingReplacementsKey = "SYSTEM\\Quil\\PendingReplacements";

// Appends an entry; throws QuilError(Io) when the registry refuses.
void schedulePendingReplacement(const std::filesystem::path& source, const std::filesystem::path& target);

struct PendingResult
{
    std::vector<std::filesystem::path> replaced; // targets now holding their new file
    std::vector<std::filesystem::path> dropped;  // sources that were gone
    std::vector<std::filesystem::path> kept;     // targets still in use, or a rename that failed
};

// Works the queue in number order: a missing source, or one that is no regular file of the target's
// folder, is dropped; a target that is gone (its product removed) is dropped with its source, so the
// queue never brings back a file nobody has; a target still in use is kept; else
// the source is renamed over the target (a symbolic link there is replaced, never followed) and the
// entry dropped; a failing rename is kept. Never throws.
PendingResult applyPendingReplacements();

// Drops every entry whose target is one of `targets` and deletes its source (a regular file only);
// gives the sources deleted. Never throws.
std::vector<std::filesystem::path> dropPendingReplacements(const std::vector<std::filesystem::path>& targets);

// Whether any entry is queued.
bool pendingReplacementsQueued();

} // namespace quil
