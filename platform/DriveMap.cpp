// SPDX-License-Identifier: MIT
#include "platform/DriveMap.h"

#include "core/AsciiCase.h"
#include "platform/FileSystem.h"
#include "platform/XdgDirs.h"
#include "platform/ZipArchive.h"

#include <sys/stat.h>

#include <cstdlib>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Translates between Windows-style path strings and native paths through a table of 26 drive
// mounts. toNative has absolute reduce the text to a clean "X:\a\b" form, then walks its
// components down from the mount's folder with findNoCase until one is missing. toWindows goes the
// other way, through the deepest mount that holds the path. Look-ups share m_listings, which is
// set only while a ListingScope lives; without it findNoCase falls back to findFileNoCase.
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool validComponent(std::string_view part)
{
    for (char c : part) {
        // Unsigned, so that bytes from 0x80 up (UTF-8 text) do not compare as negative and fail
        // the control-character test.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Applies the components of `text` to `parts`: "." dropped, ".." climbs but never above the root.
bool applyComponents(std::string_view text, std::vector<std::string>& parts)
{
    std::size_t start = 0;
    // `<=` lets text ending in a separator give one last empty part, which is dropped. For "a\b"
    // start runs 0, 2, 4 and the loop ends as 4 > 3.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) {
            ++end;
        }
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        if (!validComponent(part)) {
            return false;
        }
        parts.emplace_back(part);
    }
    return true;
}

std::string envOrEmpty(const std::string& name)
{
    const char* v = std::getenv(name.c_str());
    return v != nullptr ? std::string(v) : std::string();
}

} // namespace

// Per listed folder: each name in upper case -> its smallest spelling there, with the folder's stamp when
// it was read. A folder whose stamp changed (something added, removed or renamed in it) is read again.
struct DriveMap::Listings
{
    using Names = std::unordered_map<std::string, std::string>;
    struct Folder
    {
        Names names;
        std::optional<FileStamp> stamp;
    };
    std::unordered_map<std::string, Folder> folders;

    static void remember(Names& names, std::string_view name)
    {
        // Names differing only in case share one key. With "Readme" and "README" the entry ends as
        // "README", the smaller in byte order, whichever is read first.
        const auto [it, added] = names.try_emplace(upperAscii(name), name);
        if (!added && name < it->second) {
            it->second = name;
        }
    }
    const Names& of(const fs::path& folder)
    {
        // The stamp is taken before the read: a change during it gives the folder another stamp.
        std::optional<FileStamp> stamp = folderStamp(folder);
        const auto [it, added] = folders.try_emplace(folder.native());
        Folder& listed = it->second;
        // The `!stamp` test is needed because two empty stamps compare equal: a folder that cannot
        // be examined is read again on each call.
        if (added || !stamp || listed.stamp != stamp) {
            listed.names.clear();
            forEachEntryName(folder, [&names = listed.names](std::string_view name) { remember(names, name); });
            listed.stamp = std::move(stamp);
        }
        return listed.names;
    }
};

DriveMap::DriveMap() = default;

// Only a scope that finds no listings creates them and later drops them, so a nested scope leaves
// the outer one's intact. The map is held by reference and must outlive the scope.
DriveMap::ListingScope::ListingScope(const DriveMap& map) : m_map(map), m_outermost(!map.m_listings)
{
    if (m_outermost) {
        m_map.m_listings = std::make_shared<Listings>();
    }
}

DriveMap::ListingScope::~ListingScope()
{
    if (m_outermost) {
        m_map.m_listings.reset();
    }
}

void DriveMap::noteCreated(const fs::path& native) const
{
    if (!m_listings) {
        return;
    }
    // Keys are native path strings, so the parent has to be spelled as it was when searched. A
    // folder not listed yet is skipped: its first reading will include the new name.
    const auto it = m_listings->folders.find(native.parent_path().native());
    if (it != m_listings->folders.end()) {
        // The new name is in the listing, so the folder as it is now need not be read again.
        Listings::remember(it->second.names, native.filename().native());
        it->second.stamp = folderStamp(native.parent_path());
    }
}

std::pair<fs::path, bool> DriveMap::findNoCase(const fs::path& folder, std::string_view name) const
{
    fs::path exact = folder / std::string(name);
    // The exact spelling wins when it names something (through a link, a link that leads somewhere).
    struct stat st
    {
    };
    // A dangling link fails the second test and goes on to the search, where another spelling may
    // be chosen instead.
    if (::lstat(exact.c_str(), &st) == 0 && (!S_ISLNK(st.st_mode) || ::stat(exact.c_str(), &st) == 0)) {
        return {std::move(exact), true};
    }
    fs::path found;
    if (m_listings) {
        const Listings::Names& names = m_listings->of(folder);
        const auto it = names.find(upperAscii(name));
        found = it != names.end() ? folder / it->second : exact;
    } else {
        found = findFileNoCase(folder, name);
    }
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as an entry that
    // exists.
    const bool exists = fs::exists(fs::symlink_status(found, ec));
    return {std::move(found), exists};
}

// Index into m_mounts, 0 to 25 in either case, or -1 for anything but an ASCII letter; a caller
// with an unchecked letter must test for -1.
int DriveMap::slot(char letter)
{
    if (letter >= 'a' && letter <= 'z') {
        return letter - 'a';
    }
    if (letter >= 'A' && letter <= 'Z') {
        return letter - 'A';
    }
    return -1;
}

fs::path DriveMap::defaultCFolder()
{
    return xdgDataHome() / "quil" / "C";
}

DriveMap DriveMap::fromEnvironment()
{
    DriveMap map;
    map.mount('C', defaultCFolder(), true);
    map.mount('Z', "/");
    // Runs after the two defaults so that a variable replaces them. A C: set this way also loses
    // createOnUse, as mount's default is false.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string dir = envOrEmpty(std::string("QUILINST_DRIVE_") + letter + "_DIR");
        if (!dir.empty()) {
            std::error_code ec;
            // Fixed against the working directory now, so a later change of directory does not
            // move the drive.
            const fs::path abs = fs::absolute(dir, ec);
            map.mount(letter, ec ? fs::path(dir) : abs);
        }
    }
    return map;
}

void DriveMap::mount(char letter, const fs::path& folder, bool createOnUse)
{
    const int i = slot(letter);
    if (i >= 0) {
        fs::path normal = folder.lexically_normal();
        // "/srv/quil/" normalizes with an empty last element, which would add one to the depth
        // toWindows compares; it becomes "/srv/quil". "/" has no relative part and stays.
        if (normal.has_relative_path() && normal.filename().empty()) {
            normal = normal.parent_path(); // no trailing separator
        }
        m_mounts[static_cast<std::size_t>(i)] = {normal, createOnUse, true};
    }
}

void DriveMap::unmount(char letter)
{
    const int i = slot(letter);
    if (i >= 0) {
        m_mounts[static_cast<std::size_t>(i)] = {};
    }
}

std::optional<fs::path> DriveMap::mountPoint(char letter) const
{
    const int i = slot(letter);
    if (i < 0 || !m_mounts[static_cast<std::size_t>(i)].mounted) {
        return std::nullopt;
    }
    return m_mounts[static_cast<std::size_t>(i)].folder;
}

void DriveMap::setCurrentFolder(std::string_view windowsFolder)
{
    // Text that absolute rejects leaves the folder as it was, so m_current keeps the "X:\..." form
    // whose first character and substr(2) absolute relies on. Neither a mount nor the folder's
    // existence is checked.
    if (const std::optional<std::string> abs = absolute(windowsFolder)) {
        m_current = *abs;
    }
}

std::optional<std::string> DriveMap::absolute(std::string_view path) const
{
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return std::nullopt; // UNC
    }
    char drive = m_current[0];
    std::vector<std::string> parts;
    std::string_view rest = path;
    // With "C:\Games" current, "C:x" gives "C:\Games\x", "D:x" gives "D:\x" and "\x" gives "C:\x".
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        drive = path[0];
        rest = path.substr(2);
        // "D:x" is relative to the current folder only when that is on D:.
        if (!rest.empty() && !isSeparator(rest[0]) && slot(drive) == slot(m_current[0])) {
            applyComponents(std::string_view(m_current).substr(2), parts);
        }
    } else if (rest.empty() || !isSeparator(rest[0])) {
        applyComponents(std::string_view(m_current).substr(2), parts);
    }
    if (!applyComponents(rest, parts)) {
        return std::nullopt;
    }
    std::string out(1, static_cast<char>(drive >= 'a' ? drive - 'a' + 'A' : drive));
    out += ":\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.push_back('\\');
        }
        out += parts[i];
    }
    return out;
}

std::optional<fs::path> DriveMap::toNative(std::string_view windowsPath) const
{
    const std::optional<std::string> abs = absolute(windowsPath);
    if (!abs) {
        return std::nullopt;
    }
    // No check for -1: absolute puts a drive letter first in whatever it returns.
    const int i = slot((*abs)[0]);
    const Mount& m = m_mounts[static_cast<std::size_t>(i)];
    if (!m.mounted) {
        return std::nullopt;
    }
    std::error_code ec;
    // Done at the first path resolved, not at mounting. Errors are dropped and the path is
    // returned all the same.
    if (m.createOnUse && !fs::exists(m.folder, ec)) {
        fs::create_directories(m.folder, ec);
        fs::permissions(m.folder, fs::perms::owner_all, ec);
    }
    fs::path native = m.folder;
    bool exists = true;
    std::string_view rest = std::string_view(*abs).substr(3);
    while (!rest.empty()) {
        const std::size_t sep = rest.find('\\');
        const std::string_view part = rest.substr(0, sep);
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
        // Nothing can exist below a missing component, so the rest is appended as given without
        // searching. If only "games" exists, "C:\GAMES\New\a" ends in "games/New/a".
        if (exists) {
            std::tie(native, exists) = findNoCase(native, part);
        } else {
            native /= std::string(part);
        }
    }
    return native;
}

std::optional<std::string> DriveMap::toWindows(const fs::path& native) const
{
    std::error_code ec;
    fs::path abs = fs::absolute(native, ec);
    if (ec) {
        return std::nullopt;
    }
    abs = abs.lexically_normal();
    int best = -1;
    std::size_t bestDepth = 0;
    for (int i = 0; i < 26; ++i) {
        const Mount& m = m_mounts[static_cast<std::size_t>(i)];
        if (!m.mounted) {
            continue;
        }
        const fs::path rel = abs.lexically_relative(m.folder);
        // An empty result means no relative path exists; a leading ".." means the path lies
        // outside this mount.
        if (rel.empty() || *rel.begin() == "..") {
            continue;
        }
        // Depth counts path elements: "/" has 1 and "/home/u/C" has 4, so a file under the latter
        // gets that drive rather than the root's. On a tie the lower letter stays.
        const std::size_t depth = static_cast<std::size_t>(std::distance(m.folder.begin(), m.folder.end()));
        if (best < 0 || depth > bestDepth) {
            best = i;
            bestDepth = depth;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    const fs::path rel = abs.lexically_relative(m_mounts[static_cast<std::size_t>(best)].folder);
    std::string out(1, static_cast<char>('A' + best));
    out += ":\\";
    bool first = true;
    for (const fs::path& part : rel) {
        const std::string s = part.string();
        // The mount folder itself comes out as ".", which leaves just "X:\"; a trailing separator
        // gives an empty part.
        if (s.empty() || s == ".") {
            continue;
        }
        if (!first) {
            out.push_back('\\');
        }
        out += s;
        first = false;
    }
    return out;
}

} // namespace quil
