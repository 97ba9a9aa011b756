// SPDX-License-Identifier: MIT
#include "installer/RunRecord.h"

#include "core/AsciiCase.h"
#include "core/SerialDate.h"
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/Registry.h"
#include "installer/Strings.h"
#include "installer/TemporaryFiles.h"
#include "platform/Autostart.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/ZipArchive.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Keeps one registry key per installer program, so that a later start can find its own record
// again, and beneath it the list of work left for after a restart. registerRunRecord finds or
// makes the key and returns its path, the form of runKey that the other functions build on. Lines
// from readUnfinished go through parseUnfinished, whose names removeUnfinishedFile can act on.
// removeRunRecord works from the inside out: subkeys, the record, emptied parents, then the
// continuation. Failures in registering a record give an empty result, while the Unfinished list
// reports a missing runKey by throwing.
constexpr int kLocalMachine = 4;

struct ProgramFacts
{
    std::int32_t size = 0;
    double date = 0.0;
};

std::optional<ProgramFacts> programFacts(const fs::path& program)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(program, ec);
    const std::optional<std::int64_t> time = lastWriteTime(program);
    // Both queries run before this one check, so a size from a failed file_size call is dropped
    // here and never compared.
    if (ec || !time) {
        return std::nullopt;
    }
    // The size is narrowed to 32 bits. A file of 3221225472 bytes gives -1073741824, and since the
    // stored and the fresh size are narrowed alike, such a file still matches its record.
    return ProgramFacts{static_cast<std::int32_t>(size), toSerialDate(*time)};
}

// The subkey matches when its three values read and agree with the file.
bool matches(const SettingsStore& store, const std::string& key, const ProgramFacts& facts)
{
    const std::optional<RegistryValue> path = store.readTyped(key, "Path");
    const std::optional<RegistryValue> date = store.readTyped(key, "CreationDate");
    const std::optional<RegistryValue> size = store.readTyped(key, "Size");
    // Type and length are checked before any byte is used: the loop below reads exactly eight
    // bytes, and a record with a value missing is simply no match.
    if (!path || !path->isText() || !date || date->type != ValueType::Binary || date->data.size() != 8 || !size ||
        size->type != ValueType::Integer) {
        return false;
    }
    // The date is a double kept as raw bytes, lowest byte first. The bytes 00 00 00 00 00 00 F0 3F
    // build 0x3FF0000000000000, which is 1.0.
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= std::uint64_t{static_cast<unsigned char>(date->data[i])} << (8 * i);
    }
    // Dates are compared with a tolerance because they are floating point; the size must be equal.
    // Bytes that form a NaN fail the comparison, so they never match.
    return std::fabs(std::bit_cast<double>(bits) - facts.date) < 0.0000001 && size->asInteger() == facts.size;
}

bool hasSubkeys(std::string_view key)
{
    TysflRegistry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    // A key that cannot be opened counts as having no subkeys. Values are not looked at, so a key
    // holding only values also gives false.
    return reg.OpenKeyPath(key, false) && !reg.GetKeyNames().empty();
}

// The program of a command whose first piece is a quoted path.
std::string commandProgram(std::string_view command)
{
    if (command.size() < 2 || command.front() != '"') {
        return {};
    }
    // For "C:\T\setup.exe" /x the closing quote ends the piece and C:\T\setup.exe is returned.
    // Without a closing quote the result is empty, which callers take as no program.
    const std::size_t end = command.find('"', 1);
    return end == std::string_view::npos ? std::string{} : std::string(command.substr(1, end - 1));
}

constexpr std::string_view kNoRunRecord =
    "The TInstall could not either write or read unfinished business from the registry";

std::string unfinishedKey(std::string_view runKey)
{
    // An empty runKey means there is no run record. Without this check the path would become
    // "\Unfinished", directly below the root.
    if (runKey.empty()) {
        throw IEInstall(kNoRunRecord);
    }
    return std::string(runKey) + "\\" + std::string(kUnfinishedKey);
}

} // namespace

void clearUnfinished(std::string_view runKey)
{
    DeleteRegKeyTree(kLocalMachine, unfinishedKey(runKey));
}

void addUnfinished(std::string_view runKey, std::string_view name, int number)
{
    const std::string key = unfinishedKey(runKey);
    try {
        // The file name is the value's name and the number its data, stored as text so that
        // readUnfinished can get it back with ReadString.
        WriteRegString(kLocalMachine, key, name, std::to_string(number));
    } catch (const EIRCannotWriteValue&) {
        throw IEInstall(kNoRunRecord);
    }
}

std::vector<std::string> readUnfinished(std::string_view runKey)
{
    const std::string key = unfinishedKey(runKey);
    std::vector<std::string> lines;
    TysflRegistry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    // The key is opened without creating it; a record that has no list gives an empty result, not
    // an error.
    if (!reg.OpenKeyPath(key, false)) {
        return lines;
    }
    for (const std::string& name : reg.GetValueNames()) {
        std::string data;
        try {
            data = reg.ReadString(name);
        } catch (const ERegistryException&) {
            // A value of another type reads as no number.
        }
        // A value that could not be read as text leaves "name;" here, which parseUnfinished then
        // refuses because its number is empty.
        lines.push_back(name + ";" + data);
    }
    return lines;
}

UnfinishedEntry parseUnfinished(std::string_view line)
{
    const std::string number = GetField(line, 2, ';');
    // std::from_chars takes no leading plus, so the sign is stepped over here and applied to the
    // result at the end.
    const bool sign = !number.empty() && (number[0] == '+' || number[0] == '-');
    const char* first = number.data() + (sign ? 1 : 0);
    const char* last = number.data() + number.size();
    long value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole field must be a number: "1" passes, while an empty field, a lone sign, "1x" (end
    // stops before last) and a value too large for long all raise the error.
    if (first == last || ec != std::errc{} || end != last) {
        throw IEInstall("There is an invalid entry for the unfinished install list %s", {line});
    }
    return {GetField(line, 1, ';'), number[0] == '-' ? -value : value};
}

void removeUnfinishedFile(std::string_view name)
{
    if (const std::optional<fs::path> batch = installerTemporaryFile(name, ".bat")) {
        std::error_code ignored;
        fs::remove(*batch, ignored);
    }
}

std::string windowsForm(const fs::path& native)
{
    return installer().drives.toWindows(native).value_or(native.string());
}

std::string registerRunRecord(const RunRecordFile& run, bool create)
{
    const std::optional<ProgramFacts> facts = programFacts(run.program);
    if (!facts) {
        return {};
    }
    const std::string path = windowsForm(run.program);
    try {
        const SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
        const std::string records = std::string(kRunRecordsKey).substr(1);
        TysflRegistry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        if (!reg.OpenKeyPath(kRunRecordsKey, create)) {
            return {};
        }
        const std::vector<std::string> subkeys = store.subkeyNames(records);
        for (const std::string& name : subkeys) {
            const std::string key = std::string(kRunRecordsKey) + "\\" + name;
            // The first subkey that agrees wins. The path takes no part in the match, so an
            // installer file that was moved keeps its record and gets its new path written below.
            if (matches(store, key, *facts)) {
                if (!reg.OpenKeyPath(key, false)) {
                    return {};
                }
                reg.WriteFloat("LastRunDate", run.lastRunDate);
                reg.WriteString("Path", path);
                return key;
            }
        }
        if (!create) {
            return {};
        }
        // Names are gathered in upper case so that a key differing only in case counts as taken.
        // With INSTALL0 and Install2 present, the loop below settles on Install1.
        std::unordered_set<std::string> taken;
        for (const std::string& subkey : subkeys) {
            taken.insert(upperAscii(subkey));
        }
        std::string name;
        for (int n = 0;; ++n) {
            name = "Install" + std::to_string(n);
            if (!taken.contains(upperAscii(name))) {
                break;
            }
        }
        const std::string key = std::string(kRunRecordsKey) + "\\" + name;
        if (!reg.OpenKeyPath(key, true)) {
            return {};
        }
        // Path, CreationDate and Size are all needed by matches(), so a record cut short by a
        // failed write before Size is not found by a later start.
        reg.WriteString("Path", path);
        reg.WriteFloat("LastRunDate", run.lastRunDate);
        reg.WriteFloat("CreationDate", facts->date);
        reg.WriteInteger("Size", facts->size);
        if (!run.selfExtract.empty()) {
            reg.WriteString("SelfExtract", run.selfExtract);
        }
        return key;
    } catch (const std::exception&) {
        return {};
    }
}

void removeRunRecord(std::string_view runKey, const fs::path& program)
{
    if (!runKey.empty()) {
        try {
            TysflRegistry reg;
            reg.setRootKey(RegistryRoot::LocalMachine);
            // The names are collected before the loop starts, since the loop deletes the very keys
            // it walks through.
            std::vector<std::string> subkeys;
            if (reg.OpenKeyPath(runKey, false)) {
                subkeys = reg.GetKeyNames();
            }
            for (const std::string& name : subkeys) {
                const std::string key = std::string(runKey) + "\\" + name;
                // LocalFile has to be read before its key is deleted below, as the key is the only
                // place this function learns the file's name from.
                const std::string local = ReadRegString(kLocalMachine, key, "LocalFile", "");
                if (const std::optional<fs::path> file = installerTemporaryFile(local, ".1")) {
                    std::error_code ec;
                    fs::remove(*file, ec);
                }
                DeleteRegKeyTree(kLocalMachine, key);
            }
            DeleteRegKeyTree(kLocalMachine, runKey);
            // Parents go only when nothing else is below them: another installer's record keeps
            // the records key, and any other subkey keeps the vendor key.
            if (!hasSubkeys(kRunRecordsKey)) {
                DeleteRegKeyTree(kLocalMachine, kRunRecordsKey);
                if (!hasSubkeys(kVendorKey)) {
                    DeleteRegKeyTree(kLocalMachine, kVendorKey);
                }
            }
        } catch (const std::exception&) {
            // What stays is passed over by later matches.
        }
    }
    // This stands outside the try block, so the continuation is removed even with an empty runKey
    // or after a registry failure.
    removeContinuation(program);
}

std::optional<fs::path> continuationProgram()
{
    try {
        TysflRegistry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        if (reg.OpenKeyPath(kRunOnceKey, false) && reg.ValueExists(kContinuationValue)) {
            const std::string program = commandProgram(reg.ReadString(kContinuationValue));
            if (!program.empty()) {
                return installer().drives.toNative(program);
            }
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

bool otherContinuationPending(const fs::path& program)
{
    const std::optional<fs::path> other = continuationProgram();
    std::error_code ec;
    // Both paths are brought to their Windows form so that they are spelled alike before the
    // comparison. A continuation whose program file is gone does not count as pending.
    return other && !equalsNoCase(windowsForm(*other), windowsForm(program)) && fs::is_regular_file(*other, ec);
}

void removeContinuation(const fs::path& program)
{
    try {
        const std::string mine = windowsForm(program);
        TysflRegistry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        if (reg.OpenKeyPath(kRunOnceKey, false) && reg.ValueExists(kContinuationValue) &&
            equalsNoCase(commandProgram(reg.ReadString(kContinuationValue)), mine)) {
            reg.DeleteValue(kContinuationValue);
        }
    } catch (const std::exception&) {
    }
    // The autostart entry is handled in its own try block, so trouble with the RunOnce value does
    // not keep it from being removed.
    const fs::path entry = autostartEntryPath(std::string(kContinuationEntry));
    try {
        const Bytes bytes = readFile(entry, 1 << 16);
        const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The line breaks on both sides make this a match of the whole line: an entry for
        // /t/setup2 is left alone when the program is /t/setup.
        if (text.find("\nTryExec=" + escapeDesktopValue(program.string()) + "\n") != std::string::npos) {
            removeAutostartEntry(std::string(kContinuationEntry));
        }
    } catch (const std::exception&) {
    }
}

} // namespace quil
