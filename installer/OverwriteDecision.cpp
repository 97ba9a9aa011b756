// SPDX-License-Identifier: MIT
#include "installer/OverwriteDecision.h"

#include "core/SerialDate.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"
#include "installer/VersionInfo.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace quil {
namespace {

// An optional sign and decimal digits within 32 bits.
std::optional<std::int32_t> asInteger(std::string_view field)
{
    if (field.empty()) {
        return std::nullopt;
    }
    // The sign is dropped only for the digit check, so a lone "+" or "-" is no number.
    std::string_view digits = field;
    if (digits.front() == '+' || digits.front() == '-') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Stopping above 2^31 keeps the 64-bit sum from overflowing on long fields. 2^31 itself
        // must pass here because "-2147483648" is valid; the range check below refuses it when
        // positive.
        if (value > (std::int64_t{1} << 31)) {
            return std::nullopt;
        }
    }
    value = field.front() == '-' ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Compares by unsigned byte values and answers like CompareVersions: 0 equal, 1 first greater, 2
// second greater. When one text is a prefix of the other, the longer is greater, so "0a" beats
// "0".
int compareText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            return ca > cb ? 1 : 2;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() > b.size() ? 1 : 2);
}

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<fs::path> existing(std::string_view path)
{
    if (isBlank(path)) {
        return std::nullopt;
    }
    const std::optional<fs::path> native = installer().drives.toNative(path);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as an existing target.
    if (!native || !fs::exists(fs::symlink_status(*native, ec))) {
        return std::nullopt;
    }
    return native;
}

// The last-write time of a regular file that opens for reading; none otherwise.
std::optional<std::int64_t> readableFileTime(const std::optional<fs::path>& native)
{
    if (!native) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer. The type and time are
    // then read from the open descriptor, so both belong to the file that was opened.
    const int fd = ::open(native->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st
    {
    };
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        return std::nullopt;
    }
    // Only whole seconds are kept, so times within the same second compare as equal.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

// Points the shared reader at the path and returns the version as its own string, so reading a
// second file through the same reader does not disturb the first result. A file without a version
// resource gives an empty string.
std::string versionOf(TVersionResource& versions, std::string_view path)
{
    versions.setFileName(std::string(path));
    return versions.hasResource() ? versions.VersionInfo().FileVersion : std::string();
}

Decision byVersion(std::string_view source, std::string_view target)
{
    switch (CompareVersions(source, target)) {
    case 0:
        return Decision::Equal;
    case 1:
        return Decision::Replace;
    default:
        return Decision::Keep;
    }
}

Decision byDate(std::optional<std::int64_t> source, std::optional<std::int64_t> target)
{
    // A date missing on either side leaves nothing to compare, which is Error rather than Keep.
    if (!source || !target) {
        return Decision::Error;
    }
    if (*source > *target) {
        return Decision::Replace;
    }
    return *source == *target ? Decision::Equal : Decision::Keep;
}

// The table shared by both decisions; the source's version and date are asked for only when needed.
template <typename SourceVersion, typename SourceTime>
Decision decide(TVersionResource& versions, std::string_view target, TOverwriteType mode, SourceVersion sourceVersion,
                SourceTime sourceTime)
{
    const std::optional<fs::path> native = existing(target);
    switch (mode) {
    case TOverwriteType::owAlways:
        return Decision::Replace;
    case TOverwriteType::owNever:
        return native ? Decision::Keep : Decision::Replace;
    case TOverwriteType::owVersion:
        return native ? byVersion(sourceVersion(), versionOf(versions, target)) : Decision::Replace;
    case TOverwriteType::owDate:
        // The date mode has no branch for a missing target: it has no time, so the answer is
        // Error.
        return byDate(sourceTime(), readableFileTime(native));
    case TOverwriteType::owVersionDate: {
        if (!native) {
            return Decision::Replace;
        }
        const Decision byVersions = byVersion(sourceVersion(), versionOf(versions, target));
        // Dates only break a tie between versions. Two files without version resources tie as
        // well, both versions being empty, and are decided by date.
        return byVersions != Decision::Equal ? byVersions : byDate(sourceTime(), readableFileTime(native));
    }
    }
    return Decision::Error;
}

} // namespace

// Walks both versions field by field from field 1 until one differs or runs out. "1.10" against
// "1.9" gives 1, since 10 > 9 as numbers.
int CompareVersions(std::string_view first, std::string_view second)
{
    for (int n = 1;; ++n) {
        const std::string a = GetField(first, n, '.');
        const std::string b = GetField(second, n, '.');
        if (a.empty() || b.empty()) {
            // The version that still has a field is the newer one: "1.2" against "1.2.0" gives 2,
            // although the extra field is zero.
            return a.empty() && b.empty() ? 0 : (a.empty() ? 2 : 1);
        }
        const std::optional<std::int32_t> na = asInteger(a);
        const std::optional<std::int32_t> nb = asInteger(b);
        // Numbers are compared only when both fields parse; otherwise, as with "3b" or a value
        // beyond 32 bits, both are compared as text.
        const int result = na && nb ? (*na == *nb ? 0 : (*na > *nb ? 1 : 2)) : compareText(a, b);
        if (result != 0) {
            return result;
        }
    }
}

Decision IsFileNewerByInfo(TVersionResource& versions, std::string_view sourceVersion, std::string_view target,
                           TOverwriteType mode, double sourceDate)
{
    // The lambdas defer the work: the serial date is converted only in a mode that reaches the
    // date comparison.
    return decide(
        versions, target, mode, [&] { return std::string(sourceVersion); }, [&] { return fromSerialDate(sourceDate); });
}

Decision IsFileNewerByName(TVersionResource& versions, std::string_view source, std::string_view target,
                           TOverwriteType mode)
{
    return decide(
        versions, target, mode, [&] { return versionOf(versions, source); },
        [&] { return readableFileTime(installer().drives.toNative(source)); });
}

} // namespace quil
