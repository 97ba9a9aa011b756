// SPDX-License-Identifier: MIT
#include "installer/TemporaryFiles.h"

#include "core/AsciiCase.h"
#include "installer/ApiRoutines.h"
#include "installer/InstallerState.h"
#include "platform/ZipArchive.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace quil {

// Turns the temporary folder and the given path into native paths and gives the file back only
// when the path, its extension and the entries on disk all fit. Anything else, an exception
// included, ends as no file.
std::optional<fs::path> installerTemporaryFile(std::string_view windowsPath, std::string_view extension)
{
    try {
        const DriveMap& drives = installer().drives;
        const std::optional<fs::path> folder = drives.toNative(GetTempDir());
        const std::optional<fs::path> file = drives.toNative(windowsPath);
        // Both folders are compared as normalized text, with "." and ".." steps folded; a file in
        // a subfolder has another parent and is refused.
        if (!folder || !file || file->parent_path().lexically_normal() != folder->lexically_normal() ||
            (!extension.empty() && !equalsNoCase(file->extension().string(), extension))) {
            return std::nullopt;
        }
        struct stat st
        {
        };
        // lstat looks at the entry itself and not at the target of a link.
        if (::lstat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::lstat(file->c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            return std::nullopt;
        }
        return file;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quil
