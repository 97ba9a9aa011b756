// SPDX-License-Identifier: MIT
#include "installer/VersionInfo.h"

#include "core/AsciiCase.h"
#include "platform/ProgramDir.h"
#include "platform/ZipArchive.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Reads a file's version resource into plain texts: numeric codes go through small lookup tables,
// and strings are fetched under a key built from the language and the character set.
// TVersionResource reads again after each change of file, language or character set, so its
// results belong to the current settings. A read clears the old results first, so a file without a
// resource leaves empty texts instead of those of the file before. The drive map is only pointed
// to and must outlive the object.
struct CodeText
{
    std::uint32_t code;
    const char* text;
};

// clang-format off
constexpr CodeText kFileOS[] = {
    {1, "Windows 3.0 or later"}, {2, "16 bit OS/2 Presentation Manager"}, {3, "32 bit OS/2 Presentation Manager"},
    {4, "32 bit Windows"}, {65536, "MS-Dos"}, {65537, "Windows 3.0 or later with MS-Dos"},
    {65540, "32 bit Windows with MS-Dos"}, {131072, "16 bit OS/2"}, {131074, "16 bit OS/2 with Presentation Manager"},
    {196608, "32 bit OS/2"}, {196611, "32 bit OS/2 with Presentation Manager"}, {262144, "Windows NT"},
    {262148, "Windows NT with 32 bit Windows"},
};
// The codes have gaps: 6 has no row, so lookupText gives "Unknown" for it.
constexpr CodeText kFileType[] = {
    {1, "Application"}, {2, "Dynamic-Link Library"}, {3, "Device Driver"}, {4, "Font"},
    {5, "Virtual Device Driver"}, {7, "Static-Link Library"},
};
constexpr CodeText kDriverSubType[] = {
    {1, "Printer"}, {2, "Keyboard"}, {3, "Language"}, {4, "Display"}, {5, "Mouse"}, {6, "Network"}, {7, "System"},
    {8, "Installable"}, {9, "Sound"}, {10, "Communications"},
};
constexpr CodeText kFontSubType[] = {{1, "Raster"}, {2, "Vector"}, {3, "TrueType"}};

// Indexed by the language's position less 33, so the order must follow TLanguage from
// lnSimplifiedChinese on. If kLanguageCount grows without a new number here, the last places are
// filled with 0.
constexpr std::array<std::uint16_t, kLanguageCount - 33> kLaterLanguageIds = {
    2052, 2055, 2057, 2058, 2060, 2064, 2067, 2068, 2070, 2074, 3084, 4108,
};
// Indexed by TCharacterSet itself, so both must keep the same order.
constexpr std::array<std::uint16_t, kCharacterSetCount> kCodePages = {
    0, 932, 949, 950, 1200, 1250, 1251, 1252, 1253, 1254, 1255, 1256,
};
// clang-format on

template <std::size_t N> std::string lookupText(const CodeText (&table)[N], std::uint32_t code)
{
    for (const CodeText& row : table) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "Unknown";
}

std::string hex4(unsigned value)
{
    // The mask leaves at most four digits, which fit the buffer with the closing zero; 1033 gives
    // "0409".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", value & 0xFFFF);
    return buf;
}

} // namespace

std::uint16_t languageId(TLanguage language)
{
    // The first 33 languages have consecutive identifiers from 1025: lnUSEnglish is at 8 and gives
    // 1033. lnUKEnglish is at 35 and takes entry 2 of the table, 2057.
    const int i = static_cast<int>(language);
    return i < 33 ? static_cast<std::uint16_t>(1025 + i) : kLaterLanguageIds[static_cast<std::size_t>(i - 33)];
}

std::uint16_t codePage(TCharacterSet characterSet)
{
    return kCodePages[static_cast<std::size_t>(characterSet)];
}

std::string fileOSText(std::uint32_t code)
{
    return lookupText(kFileOS, code);
}

std::string fileTypeText(std::uint32_t code)
{
    return lookupText(kFileType, code);
}

std::string fileSubTypeText(std::uint32_t type, std::uint32_t subtype)
{
    // Only drivers (3) and fonts (4) have subtypes with texts; other types give an empty text, not
    // "Unknown".
    if (type == 3) {
        return lookupText(kDriverSubType, subtype);
    }
    if (type == 4) {
        return lookupText(kFontSubType, subtype);
    }
    return {};
}

std::string versionText(std::uint32_t ms, std::uint32_t ls)
{
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
           std::to_string(ls & 0xFFFF);
}

TVersionResource::TVersionResource(const DriveMap& drives) : m_drives(&drives)
{
    // Reads at once, with the default language and character set; m_drives must already be set, as
    // the own name is found through it.
    setFileName(ownFileName());
}

std::string TVersionResource::ownFileName() const
{
    return m_drives->toWindows(runningExecutable()).value_or(std::string());
}

bool TVersionResource::isOwnFile(const std::string& windowsPath) const
{
    const fs::path self = runningExecutable();
    // The own file's Windows form ends with the executable's name: a path that does not cannot be it,
    // which spares the drive map's search for most files.
    const std::string name = self.filename().string();
    // An empty path skips this shortcut and goes on to the full comparison, because ownFileName is
    // empty too when no drive covers the executable.
    if (!windowsPath.empty() && !name.empty() &&
        (windowsPath.size() < name.size() ||
         !equalsNoCase(std::string_view(windowsPath).substr(windowsPath.size() - name.size()), name))) {
        return false;
    }
    return equalsNoCase(windowsPath, m_drives->toWindows(self).value_or(std::string()));
}

void TVersionResource::setFileName(const std::string& windowsPath)
{
    m_fileName = windowsPath;
    m_ownFile = isOwnFile(windowsPath);
    read();
}

void TVersionResource::setLanguage(TLanguage language)
{
    m_language = language;
    read();
}

void TVersionResource::setCharacterSet(TCharacterSet characterSet)
{
    m_characterSet = characterSet;
    read();
}

void TVersionResource::read()
{
    m_info = TVersionInfo{};
    m_primaryLanguage.reset();
    m_hasResource = false;
    const std::optional<fs::path> native = m_drives->toNative(m_fileName);
    // A path that no drive covers is treated like a file without a resource.
    const std::optional<VersionResourceData> data = native ? readVersionResource(*native) : std::nullopt;
    if (!data) {
        return;
    }
    m_hasResource = true;
    const FixedFileInfo& f = data->fixed;
    m_info.FileVersion = versionText(f.fileVersionMS, f.fileVersionLS);
    m_info.ProductVersion = versionText(f.productVersionMS, f.productVersionLS);
    m_info.FileOS = fileOSText(f.fileOS);
    m_info.FileType = fileTypeText(f.fileType);
    m_info.FileSubType = fileSubTypeText(f.fileType, f.fileSubtype);
    // The mask drops the sublanguage: 0x0409 gives 9. With several translations no single one
    // could stand for the file, so the value stays unset.
    if (data->translationBytes == 4 && data->translations.size() == 1) {
        m_primaryLanguage = static_cast<std::uint16_t>(data->translations.front() & 0x3FF);
    }
    // The defaults, 1033 and 1252, give "\StringFileInfo\040904E4\".
    const std::string prefix =
        "\\StringFileInfo\\" + hex4(languageId(m_language)) + hex4(codePage(m_characterSet)) + "\\";
    const std::pair<std::string TVersionInfo::*, const char*> strings[] = {
        {&TVersionInfo::Comment, "Comment"},
        {&TVersionInfo::CompanyName, "CompanyName"},
        {&TVersionInfo::FileDescription, "FileDescription"},
        {&TVersionInfo::InternalName, "InternalName"},
        {&TVersionInfo::LegalCopyright, "LegalCopyright"},
        {&TVersionInfo::LegalTradeMarks, "LegalTradeMarks"},
        {&TVersionInfo::OriginalFileName, "OriginalFileName"},
        {&TVersionInfo::PrivateBuild, "PrivateBuild"},
        {&TVersionInfo::ProductName, "ProductName"},
        {&TVersionInfo::ProductVersion, "ProductVersion"},
        {&TVersionInfo::SpecialBuild, "SpecialBuild"},
    };
    // A string that is found replaces what the field holds, so a "ProductVersion" text wins over
    // the numbers set above. FileVersion is not in the table and keeps its numeric form.
    for (const auto& [field, name] : strings) {
        if (std::optional<std::string> value = data->lookup(prefix + name)) {
            m_info.*field = std::move(*value);
        }
    }
    // Files carry the format's "Comments"; "Comment" alone would never be found.
    if (m_info.Comment.empty()) {
        if (std::optional<std::string> value = data->lookup(prefix + "Comments")) {
            m_info.Comment = std::move(*value);
        }
    }
}

} // namespace quil
