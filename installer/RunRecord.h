// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// The run records: one key per installer build below HKEY_LOCAL_MACHINE "\SOFTWARE\Zuzivudu\Install",
// found again by the installer file's date and size.
inline constexpr std::string_view kRunRecordsKey = "\\SOFTWARE\\Zuzivudu\\Install";
inline constexpr std::string_view kVendorKey = "\\Software\\Zuzivudu";
inline constexpr std::string_view kUnfinishedKey = "Unfinished";
// The continuation of an install after a restart: the RunOnce value and the autostart entry.
inline constexpr std::string_view kContinuationValue = "ZuzivuduUnfinished";
inline constexpr std::string_view kContinuationEntry = "quilinst-continue";

// What a run record says of the installer program.
struct RunRecordFile
{
    std::filesystem::path program; // native path of the installer program file
    double lastRunDate = 0.0;      // the install's start time; 0.0 when matched at start-up
    std::string selfExtract;       // with -e: the -s folder with a backslash, then the -e name
};

// The record whose date and size match the program file (its "LastRunDate" and "Path" updated), or with
// `create` a new "Install<n>"; the key path ("\SOFTWARE\Zuzivudu\Install\Install0"), empty when there is
// none or a write failed.
std::string registerRunRecord(const RunRecordFile& run, bool create);

// Deletes the record with its subkeys (a "LocalFile" only when it is the installer's own ".1" file), then
// the parent keys that are left empty, then the continuation of this program. Never fails.
void removeRunRecord(std::string_view runKey, const std::filesystem::path& program);

// Removes the RunOnce continuation value and the autostart entry when they start this program.
void removeContinuation(const std::filesystem::path& program);

// The native installer program that the pending continuation (the RunOnce value) starts, if any.
std::optional<std::filesystem::path> continuationProgram();
// Whether the pending continuation starts another installer file than `program`, one still present: its
// run record and its queued work then belong to that later start.
bool otherContinuationPending(const std::filesystem::path& program);

// The run record's "Unfinished" list: work left for after a restart. Each raises IEInstall "The TInstall
// could not either write or read unfinished business from the registry" when there is no run record.
void clearUnfinished(std::string_view runKey);
// The value `name` = the number in decimal.
void addUnfinished(std::string_view runKey, std::string_view name, int number);
// One "name;data" line per value, in the store's order.
std::vector<std::string> readUnfinished(std::string_view runKey);

// One line of the list: the name and its number (1: delete that file; 0: the object's after-restart
// step). Raises IEInstall "There is an invalid entry for the unfinished install list %s" when the second
// field is no decimal integer.
struct UnfinishedEntry
{
    std::string name;
    long number = 0;
};
UnfinishedEntry parseUnfinished(std::string_view line);
// The work of an entry numbered 1: its file is deleted when it is a batch the installer made in its
// temporary folder; any other name is passed over.
void removeUnfinishedFile(std::string_view name);

// The Windows form the registry holds for a native path (the text itself when no drive maps it).
std::string windowsForm(const std::filesystem::path& native);

} // namespace quil
