// SPDX-License-Identifier: MIT
#include "platform/PendingReplacements.h"

#include "platform/FileInUse.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Keeps a queue of file swaps in the registry and carries them out once the targets are free.
// Scheduling adds an entry under the next number; applying sorts entries into replaced, dropped or
// kept and deletes those done with; dropping takes entries out by target. The functions open the
// store for themselves on each call, so the registry is the state they share.
std::string entryKey(const std::string& number)
{
    return std::string(kPendingReplacementsKey) + "\\" + number;
}

// Eight digits reach 99999999 at most, which fits a long, so the std::stol that follows this test
// cannot throw.
bool isNumber(const std::string& name)
{
    return name.size() == 8 && name.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

void schedulePendingReplacement(const fs::path& source, const fs::path& target)
{
    SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
    // One more than the highest number, so a new entry sorts last: 00000003 and 00000007 give
    // 00000008. Gaps are not filled, and an empty queue starts at 1.
    long next = 1;
    for (const std::string& name : store.subkeyNames(kPendingReplacementsKey)) {
        if (isNumber(name)) {
            next = std::max(next, std::stol(name) + 1);
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%08ld", next);
    store.writeStrings(entryKey(number), {{"Source", source.string()}, {"Target", target.string()}});
}

PendingResult applyPendingReplacements()
{
    // Declared outside the try, so that work done before an exception is still reported.
    PendingResult result;
    try {
        SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
        const std::vector<std::string> numbers = store.subkeyNames(kPendingReplacementsKey);
        std::vector<std::string> finished; // entries done with: replaced or dropped
        for (const std::string& number : numbers) {
            const std::string key = entryKey(number);
            const fs::path source = store.readString(key, "Source");
            const fs::path target = store.readString(key, "Target");
            std::error_code ec;
            // Only a regular file replaces another of its own folder; an entry of any other form is dropped.
            const bool sound = source.is_absolute() && target.is_absolute() && source != target &&
                               source.parent_path() == target.parent_path();
            // symlink_status looks at the link itself, so a source that is a link is dropped too.
            // The entry goes, but whatever lies at the source path is left there.
            if (!sound || !fs::is_regular_file(fs::symlink_status(source, ec))) {
                result.dropped.push_back(source);
                finished.push_back(key);
                continue;
            }
            // A link at the target counts as present even when it points nowhere, since it is not
            // followed.
            if (!fs::exists(fs::symlink_status(target, ec))) {
                fs::remove(source, ec);
                result.dropped.push_back(source);
                finished.push_back(key);
                continue;
            }
            if (fileInUse(target)) {
                result.kept.push_back(target);
                continue;
            }
            fs::rename(source, target, ec);
            if (ec) {
                result.kept.push_back(target);
                continue;
            }
            result.replaced.push_back(target);
            finished.push_back(key);
        }
        // One change of the registry when the whole queue is done with, else one per entry done.
        if (!finished.empty() && finished.size() == numbers.size()) {
            store.deleteKey(kPendingReplacementsKey);
        } else {
            // With three entries and one kept, finished holds 2 of 3, so those two keys go singly
            // and the kept one stays queued.
            for (const std::string& key : finished) {
                store.deleteKey(key);
            }
        }
    } catch (const std::exception&) {
        // What could not be done stays queued; an entry done but not removed is dropped next time.
    }
    return result;
}

std::vector<fs::path> dropPendingReplacements(const std::vector<fs::path>& targets)
{
    std::vector<fs::path> removed;
    try {
        SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
        for (const std::string& number : store.subkeyNames(kPendingReplacementsKey)) {
            const std::string key = entryKey(number);
            const fs::path target = store.readString(key, "Target");
            // Paths are compared as written, without normalizing: /a/./b does not match an entry
            // for /a/b.
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
                continue;
            }
            const fs::path source = store.readString(key, "Source");
            std::error_code ec;
            // The source is deleted only if it lies in the target's folder and is a regular file.
            // The entry itself goes either way, even when the removal fails.
            if (source.parent_path() == target.parent_path() && fs::is_regular_file(fs::symlink_status(source, ec)) &&
                fs::remove(source, ec)) {
                removed.push_back(source);
            }
            store.deleteKey(key);
        }
        // The names are read again, because entries for other targets may remain and must keep the
        // parent key.
        if (store.subkeyNames(kPendingReplacementsKey).empty()) {
            store.deleteKey(kPendingReplacementsKey);
        }
    } catch (const std::exception&) {
        // What could not be dropped is dropped by the queue's own work once its target is gone.
    }
    return removed;
}

bool pendingReplacementsQueued()
{
    try {
        // A registry that cannot be read counts as an empty queue.
        return !SettingsStore::forRoot(RegistryRoot::LocalMachine).subkeyNames(kPendingReplacementsKey).empty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace quil
