// SPDX-License-Identifier: MIT
#pragma once

#include "platform/DriveMap.h"
#include "platform/VersionResource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quil {

// clang-format off
enum class TLanguage : std::uint8_t {
    lnArabic, lnBulgarian, lnCatalan, lnTraditionalChinese, lnCzech, lnDanish, lnGerman, lnGreek, lnUSEnglish,
    lnCastilianSpanish, lnFinnish, lnFrench, lnHebrew, lnHungarian, lnIcelandic, lnItalian, lnJapanese, lnKorean,
    lnDutch, lnNorwegianBokmal, lnPolish, lnBrazilianPortuguese, lnRhaetoRomanic, lnRomanian, lnRussian,
    lnCroatoSerbian, lnSlovak, lnAlbanian, lnSwedish, lnThai, lnTurkish, lnUrdu, lnBahasa, lnSimplifiedChinese,
    lnSwissGerman, lnUKEnglish, lnMexicanSpanish, lnBelgianFrench, lnSwissItalian, lnBelgianDutch,
    lnNorwegianNynorsk, lnPortuguese, lnSerboCroatian, lnCanadianFrench, lnSwissFrench,
};
inline constexpr int kLanguageCount = 45;

enum class TCharacterSet : std::uint8_t {
    csASCII, csJapan, csKorea, csTaiwan, csUnicode, csLatin2, csCyrillic, csMultilingual, csGreek, csTurkish,
    csHebrew, csArabic,
};
inline constexpr int kCharacterSetCount = 12;
// clang-format on

// The Windows language identifier of a language (lnUSEnglish: 1033).
std::uint16_t languageId(TLanguage language);
// The code page of a character set (csMultilingual: 1252).
std::uint16_t codePage(TCharacterSet characterSet);

struct TVersionInfo
{
    std::string Comment;
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;
    std::string LegalTradeMarks;
    std::string OriginalFileName;
    std::string PrivateBuild;
    std::string ProductName;
    std::string ProductVersion;
    std::string SpecialBuild;
    std::string FileOS;
    std::string FileType;
    std::string FileSubType;

    friend bool operator==(const TVersionInfo&, const TVersionInfo&) = default;
};

// Texts of the fixed information's codes.
std::string fileOSText(std::uint32_t code);
std::string fileTypeText(std::uint32_t code);
std::string fileSubTypeText(std::uint32_t type, std::uint32_t subtype);
// "major.minor.release.build" of a version's two double words.
std::string versionText(std::uint32_t ms, std::uint32_t ls);

// Reads a file's version resource. The file name is a Windows-style path, made native through the
// drive map given (the installer's); setting the file, the language or the character set reads again.
class TVersionResource
{
public:
    // Starts on the installer's own file.
    explicit TVersionResource(const DriveMap& drives);

    const std::string& FileName() const noexcept
    {
        return m_fileName;
    }
    void setFileName(const std::string& windowsPath);
    TLanguage Language() const noexcept
    {
        return m_language;
    }
    void setLanguage(TLanguage language);
    TCharacterSet CharacterSet() const noexcept
    {
        return m_characterSet;
    }
    void setCharacterSet(TCharacterSet characterSet);

    const TVersionInfo& VersionInfo() const noexcept
    {
        return m_info;
    }
    // FileName is the installer's own file.
    bool isOwnFile() const noexcept
    {
        return m_ownFile;
    }
    // The primary language (low 10 bits) of the only translation, when there is exactly one.
    std::optional<std::uint16_t> primaryLanguage() const noexcept
    {
        return m_primaryLanguage;
    }
    // Whether the last read found a resource.
    bool hasResource() const noexcept
    {
        return m_hasResource;
    }

    // The installer's own file in its Windows form (the running executable).
    std::string ownFileName() const;

private:
    void read();
    bool isOwnFile(const std::string& windowsPath) const;

    const DriveMap* m_drives;
    std::string m_fileName;
    TLanguage m_language = TLanguage::lnUSEnglish;
    TCharacterSet m_characterSet = TCharacterSet::csMultilingual;
    TVersionInfo m_info;
    bool m_ownFile = false;
    bool m_hasResource = false;
    std::optional<std::uint16_t> m_primaryLanguage;
};

} // namespace quil
