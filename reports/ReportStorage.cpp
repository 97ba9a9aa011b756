// SPDX-License-Identifier: MIT
// The commissioner's and the owner's report definition lists: read from the league archive and the
// owner's report archive, written back to the owner's. No definition file ever touches the disk.
#include "reports/ReportStorage.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/IniDocument.h"
#include "core/UiPort.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"
#include "reports/ReportIni.h"
#include "reports/ReportState.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace quil {
namespace {

// n of "REP<n>.ini" (any case), 1..50 without a leading zero; none for any other name.
std::optional<int> definitionNumber(std::string_view name)
{
    constexpr std::string_view kPrefix = "REP";
    constexpr std::string_view kSuffix = ".INI";
    // The length must exceed prefix plus suffix, which leaves at least one character between them
    // and makes digits.front() valid below. "REP7.ini" has 8 characters against 7.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !equalsNoCase(name.substr(0, kPrefix.size()), kPrefix) ||
        !equalsNoCase(name.substr(name.size() - kSuffix.size()), kSuffix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Together these tests give each number one spelling apart from case: "REP07.ini" fails on the
    // zero and "REP100.ini" on its length.
    if (digits.size() > 2 || digits.front() == '0') {
        return std::nullopt;
    }
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end test refuses trailing characters, as in "REP1x.ini". The lower bound matters because
    // from_chars accepts a minus sign for an int.
    if (ec != std::errc{} || end != digits.data() + digits.size() || n < 1 || n > kMaxReports) {
        return std::nullopt;
    }
    return n;
}

// The part of an error text after its last ": " (the reason without the path before it).
std::string reasonOf(const std::exception& e)
{
    const std::string what = e.what();
    const std::size_t colon = what.rfind(": ");
    // The last separator counts, so "a: b: c" gives "c". A text without one is returned whole.
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

bool entryExists(const fs::path& path)
{
    std::error_code ec;
    // The link itself is examined and not its target, so a dangling link counts as existing. An
    // error while looking counts as not existing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Finish: empty entries removed (the last takes their place), the fallback for an empty list, the list
// numbered and sorted, the entries after the count cleared.
void finishReportList(bool ownerList)
{
    ReportState& s = reportState();
    AllReportOptions& list = s.ReportList;
    int count = reportCount();
    // Walking from the end guarantees that the entry moved into a gap has already been found
    // non-empty. With A, empty, C the last one moves to slot 2 and the count becomes 2.
    for (int n = count; n >= 1; --n) {
        if (list[n].isEmpty()) {
            list[n] = list[count];
            list[count] = ReportOptions{};
            --count;
        }
    }
    // Stored before the fallback and the sort, since NumberAndSortReports takes its bounds from
    // it.
    setReportCount(count);
    if (count == 0) {
        if (ownerList) {
            // The owner's list can borrow the commissioner's only because
            // LoadReportDefinitionLists has filled that one first.
            list = s.CommishReports;
            setReportCount(s.CommishReportCount);
        } else {
            CreateDefaultReports();
        }
    }
    NumberAndSortReports();
    // Clears leftovers above the count, such as definitions from a longer list loaded earlier.
    for (int n = reportCount() + 1; n <= kMaxReports; ++n) {
        list[n] = ReportOptions{};
    }
}

// The personal list starts from the commissioner's ids and types, at their defaults.
void startFromCommishList()
{
    ReportState& s = reportState();
    s.ReportList = s.CommishReports;
    setReportCount(s.CommishReportCount);
    // With no texts, LoadReportFiles resets and checks every active entry. The count has to be set
    // before this call because it bounds those loops.
    LoadReportFiles({});
}

} // namespace

// Works in two passes: the first notes which member holds each number, the second reads them in
// number order whatever their order in the archive. Missing numbers and unreadable members leave
// no gaps, so REP2 and REP5 alone become entries 1 and 2. Entries above the returned count are not
// touched, and the caller has to store the count and settle repeated ids.
DefinitionsRead ReadDefinitionMembers(const ZipReader& zip, AllReportOptions& list)
{
    std::array<std::optional<std::size_t>, kMaxReports + 1> byNumber{};
    const std::vector<std::string>& names = zip.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto n = definitionNumber(names[i]);
        // Names differing only in case can claim the same number; the first in archive order wins.
        if (n && !byNumber[static_cast<std::size_t>(*n)]) {
            byNumber[static_cast<std::size_t>(*n)] = i;
        }
    }
    DefinitionsRead read;
    // The text read below is a view that may point into either of these two buffers, so both must
    // stay unchanged until ReadReportDefinition has finished with it.
    Bytes bytes;
    std::string decoded;
    ReportDefaultsByType defaults;
    for (const auto& index : byNumber) {
        if (!index) {
            continue;
        }
        std::string_view text;
        try {
            const ZipEntryInfo info = zip.entryInfo(*index);
            // The entry's details are checked before anything is extracted. Methods 0 and 8 are
            // ZIP's stored and deflated data, and the extraction itself is held to a size cap.
            require(!info.directory && !info.symlink, ErrorCode::Corrupt, info.name + " is not a file");
            require(!info.encrypted, ErrorCode::Corrupt, info.name + " is encrypted");
            require(info.method == 0 || info.method == 8, ErrorCode::Corrupt,
                    info.name + " uses an unknown compression method");
            bytes = zip.extractAt(*index, kDefinitionMemberCap);
            text = decodeIniBytesView(bytes, decoded);
        } catch (const RangeError&) {
            // Passed on to the caller instead of being counted as one more unreadable member.
            throw;
        } catch (const std::exception& e) {
            // Only the first failure's reason is kept, while the count covers them all.
            if (read.failed++ == 0) {
                read.reason = e.what();
            }
            continue;
        }
        // Raised only after a member has been decoded, so it is both the number of entries read
        // and the 1-based slot for this one.
        ++read.count;
        ReadReportDefinition(text, list[read.count], defaults);
    }
    return read;
}

void LoadReportFiles(std::span<const std::string_view> texts)
{
    AllReportOptions& list = reportState().ReportList;
    const int count = std::min<int>(static_cast<int>(texts.size()), kMaxReports);
    // An entry read from a file starts from its type's defaults anyway (its id and type, which a reset keeps,
    // are the reader's fallbacks): only the entries after the files are reset.
    for (int n = count + 1; n <= reportCount(); ++n) {
        // Index 0 would mean the whole list to SetReportDefaults; n starts at 1 or higher, so a
        // single entry is reset each time.
        SetReportDefaults(n);
    }
    // The reader validates each entry it reads; the rest are validated here, then the ids of them all.
    ReportDefaultsByType defaults;
    for (int j = 1; j <= count; ++j) {
        ReadReportDefinition(texts[static_cast<std::size_t>(j - 1)], list[j], defaults);
    }
    for (int n = count + 1; n <= reportCount(); ++n) {
        ValidateReportEntry(list[n]);
    }
    // Comes last so that it sees the ids as read and validated. The bound is the active count,
    // which this function does not change.
    giveRepeatedIdsUnusedOnes(list, reportCount());
}

std::vector<std::pair<std::string, Bytes>> SaveReportFiles(const AllReportOptions& list, int count)
{
    std::vector<std::pair<std::string, Bytes>> files;
    count = std::clamp(count, 0, kMaxReports);
    for (int n = 1; n <= count; ++n) {
        try {
            std::string text = WriteReportDefinition(list[n]);
            // The number comes from the files made so far and not from n, so a definition that
            // fails leaves no gap: if the second of three fails, the result is REP1 and REP2.
            files.emplace_back("REP" + std::to_string(files.size() + 1) + ".ini", encodeIniText(text));
        } catch (const RangeError&) {
            // The failure is shown and the loop goes on, so one bad definition doesn't stop the
            // others from being saved.
            showError(std::string(kErrorSavingReportText) + "\r " + list[n].Description + "\r" +
                      std::string(kSettingsMayBeResetText));
        }
    }
    return files;
}

fs::path PersonalArchivePath(const fs::path& leaguePath)
{
    const std::string file = leaguePath.filename().string();
    // Only the last extension is replaced: "Sunday.2.abc" keeps "Sunday.2", and a name without a
    // dot is used whole.
    const std::size_t dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    return leaguePath.parent_path() / (stem + std::string(kPersonalArchiveExtension));
}

// Loads one of the two lists into ReportList and the active count, replacing what was there. A
// caller that needs the previous list must copy it first.
void LoadReportSettings(bool fromOwnerArchive, const ZipReader& leagueZip, const std::string& leaguePath)
{
    ReportState& s = reportState();
    if (!fromOwnerArchive) {
        const DefinitionsRead read = ReadDefinitionMembers(leagueZip, s.ReportList);
        // Unreadable members of the league archive are reported once, and the definitions that
        // could be read are still used.
        if (read.failed > 0) {
            showError(kReportSettingsCorruptText);
        }
        // The league archive comes from outside: none of its folders is the owner's choice.
        for (ReportOptions& entry : s.ReportList) {
            entry.OwnerFolders = 0;
        }
        // Must be set before finishReportList, which reads the count back as the size of the list.
        setReportCount(read.count);
        giveRepeatedIdsUnusedOnes(s.ReportList, read.count);
        finishReportList(false);
        return;
    }

    const fs::path named = PersonalArchivePath(leaguePath);
    const fs::path path = findFileNoCase(named.parent_path(), named.filename().string());
    // Having no owner's archive is a normal case and shows no message.
    if (!entryExists(path)) {
        startFromCommishList();
        finishReportList(true);
        return;
    }
    int count = 0;
    try {
        // The owner's archive is read whole or not at all.
        ZipReader zip;
        zip.open(readFile(path, kPersonalArchiveCap));
        const DefinitionsRead read = ReadDefinitionMembers(zip, s.ReportList);
        if (read.failed > 0) {
            // One unreadable member is raised as an error here, so the handler below drops the
            // whole archive.
            raise(ErrorCode::Corrupt, read.reason);
        }
        count = read.count;
    } catch (const RangeError&) {
        throw;
    } catch (const std::exception& e) {
        showError(std::string(kPersonalUnreadableText) + path.string() + "\r" + e.what() +
                  std::string(kCommishUsedInsteadText) + path.string() + std::string(kDamagedSuffix));
        // Remembered so that SaveReportSettings moves this file aside before it writes a new one
        // in its place.
        s.UnreadablePersonalArchive = path.string();
        // Also replaces any entries that were read into ReportList before the failure.
        startFromCommishList();
        finishReportList(true);
        return;
    }
    setReportCount(count);
    giveRepeatedIdsUnusedOnes(s.ReportList, count);
    finishReportList(true);
}

// The commissioner's list is loaded first because the owner's list falls back on it. Both pass
// through ReportList, so each is copied out before the next load. At the end the owner's list is
// the active one.
void LoadReportDefinitionLists(const ZipReader& leagueZip, const std::string& leaguePath)
{
    ReportState& s = reportState();
    // Forgets a file noted for a league opened earlier.
    s.UnreadablePersonalArchive.clear();
    LoadReportSettings(false, leagueZip, leaguePath);
    s.CommishReports = s.ReportList;
    s.CommishReportCount = reportCount();
    s.UseCommishReports = false;
    LoadReportSettings(true, leagueZip, leaguePath);
    s.PersonalReports = s.ReportList;
    s.PersonalReportCount = reportCount();
}

bool SaveReportSettings(bool toOwnerArchive, const std::string& leaguePath)
{
    // Nothing needs saving in these cases, so they count as success.
    if (!toOwnerArchive || leaguePath.empty()) {
        return true;
    }
    ReportState& s = reportState();
    const bool commish = s.UseCommishReports;
    // While the commissioner's reports are in use the owner's definitions are taken from the
    // personal copy; otherwise the active list is saved.
    const auto files = commish ? SaveReportFiles(s.PersonalReports, s.PersonalReportCount)
                               : SaveReportFiles(s.ReportList, reportCount());
    ZipWriter writer;
    for (const auto& [name, bytes] : files) {
        writer.add(name, bytes);
    }
    // The archive is complete in memory before the disk is touched, so an error in building it
    // leaves the existing file alone.
    const Bytes archive = writer.finish();

    const fs::path named = PersonalArchivePath(leaguePath);
    const fs::path target = findFileNoCase(named.parent_path(), named.filename().string());
    try {
        // The file is moved aside only if it is the very one that failed to load and is still
        // there. After a save that renamed it but could not write, the target is gone and a retry
        // goes straight to the write.
        if (!s.UnreadablePersonalArchive.empty() && fs::path(s.UnreadablePersonalArchive) == target &&
            entryExists(target)) {
            const fs::path kept = target.string() + std::string(kDamagedSuffix);
            std::error_code ec;
            fs::rename(target, kept, ec);
            if (ec) {
                // Stops before the write, so a file that couldn't be moved aside is not
                // overwritten.
                raise(ErrorCode::Io, "cannot rename it to " + kept.string() + ": " + ec.message());
            }
        }
        writeFileAtomic(target, archive);
    } catch (const std::exception& e) {
        // The message already names the target, so only the tail of the error text is added.
        showError(std::string(kUnableToSavePersonalText) + target.string() + "\r" + reasonOf(e));
        return false;
    }
    // Cleared only after a successful write. Later saves then replace the new archive without
    // making another copy.
    s.UnreadablePersonalArchive.clear();
    return true;
}

} // namespace quil
