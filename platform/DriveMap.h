// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quil {

// The one seam between Windows-style path strings ("C:\Quil1999", "\x\y", "a:") and native paths.
// Each drive letter may be mounted on a native folder. '\' and '/' both separate; drive letters are
// taken in any case; "\x" lies on the current drive, "x" under the current folder; "." is dropped and
// ".." never climbs above a drive's root. A component holding a control character or one of
// < > : " | ? *, a UNC path ("\\server\share") and a drive without a mount have no native path.
// Existing components are found without regard to case; missing ones keep the spelling given.
class DriveMap
{
public:
    DriveMap();

    // C: on $XDG_DATA_HOME/quil/C (created 0700 when first used), Z: on the root, and every
    // QUILINST_DRIVE_<letter>_DIR variable that is set.
    static DriveMap fromEnvironment();
    // The default folder of C: (without the variable).
    static std::filesystem::path defaultCFolder();

    void mount(char letter, const std::filesystem::path& folder, bool createOnUse = false);
    void unmount(char letter);
    std::optional<std::filesystem::path> mountPoint(char letter) const;

    // The current folder, a Windows path with its drive ("C:\" by default).
    const std::string& currentFolder() const noexcept
    {
        return m_current;
    }
    void setCurrentFolder(std::string_view windowsFolder);

    // The Windows path made absolute and clean: "C:\a\b" (a drive's root is "C:\"); none when the
    // text has no such form (UNC, bad characters).
    std::optional<std::string> absolute(std::string_view windowsPath) const;
    std::optional<std::filesystem::path> toNative(std::string_view windowsPath) const;
    // A native path's Windows form through the longest mount holding it.
    std::optional<std::string> toWindows(const std::filesystem::path& native) const;

    // While a ListingScope lives, a folder that toNative searches for a name in another case is read
    // once, and later names missing from it are looked up in that listing while the folder's stamp (its
    // size and nanosecond times) is unchanged; noteCreated adds what the scope's owner creates without a
    // new read. An operation placing many files in one folder (an extraction, an install) so reads the
    // folder once instead of once per file, and still sees what other programs change in it. Scopes
    // nest; the outermost one keeps the listings.
    class ListingScope
    {
    public:
        explicit ListingScope(const DriveMap& map);
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;

    private:
        const DriveMap& m_map;
        bool m_outermost;
    };
    // Adds a file or folder just created at `native` to the listing of its folder, when there is one.
    void noteCreated(const std::filesystem::path& native) const;

private:
    struct Listings;
    // As findFileNoCase (missing names answered from the scope's listings), and whether the entry
    // found exists (a dangling link does).
    std::pair<std::filesystem::path, bool> findNoCase(const std::filesystem::path& folder, std::string_view name) const;

    struct Mount
    {
        std::filesystem::path folder;
        bool createOnUse = false;
        bool mounted = false;
    };
    static int slot(char letter);

    std::array<Mount, 26> m_mounts;
    std::string m_current = "C:\\";
    mutable std::shared_ptr<Listings> m_listings;
};

} // namespace quil
