// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ContainerFile.h"
#include "installer/FileRelated.h"
#include "installer/OverwriteDecision.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

class TDizaCompress;
struct TlzhFileStats;

enum class TInstallFileType : std::uint8_t {
    iftNormal,
    iftJustADLL,
    iftApplicationSpecificDLL,
    iftVendorSharedDLL,
    iftSystemWideDLL,
};

enum class TInstallFileState : std::uint8_t { ifsNone, ifsCompress, ifsInstall, ifsCopying };

// One file of the product: at build time it adds its source to an archive; at install time it finds its
// member, decides by its overwrite mode whether to replace the target, puts a file in use aside for the
// next start, extracts the member and registers the installed file. It reports every step to its
// container.
class TCustomInstallFile : public TFileRelated, public ContainerFile
{
public:
    using FileEvent = std::function<void(TCustomInstallFile& file)>;
    using StatusEvent = std::function<void(TCustomInstallFile& file, int filePercent, int totalPercent)>;
    using NewDiskEvent = std::function<void(TCustomInstallFile& file, int newDisk, std::string& path)>;
    static constexpr int kRegisteredType = 2000;

    // Takes the lowest free UniqueID (IECustomInstallFile "No free UniqueID is left for %s" when none is
    // free outside loading).
    explicit TCustomInstallFile(ConfigurationForm* owner);
    ~TCustomInstallFile() override;

    std::string_view className() const override
    {
        return "TCustomInstallFile";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }

    // Published properties. Outside loading, setting Container, IncludeFromDir, ActiveX, FileType,
    // DestDirType, DestName, DestDir or FileName runs the property rules; while loading they only store.
    const std::string& FileName() const noexcept
    {
        return m_fileName;
    }
    void SetFileName(std::string_view value);
    const std::string& IncludeFromDir() const noexcept
    {
        return m_includeFromDir;
    }
    void SetIncludeFromDir(std::string_view value);
    const std::string& DestName() const noexcept
    {
        return m_destName;
    }
    void SetDestName(std::string_view value);
    bool ActiveX() const noexcept
    {
        return m_activeX;
    }
    void SetActiveX(bool value);
    TInstallFileType FileType() const noexcept
    {
        return m_fileType;
    }
    void SetFileType(TInstallFileType value);
    void SetDestDir(std::string_view value) override;
    void SetDestDirType(TCustomPathSpecifier* specifier) override;
    void SetContainer(TInstallContainer* container) override;
    TOverwriteType OverwriteMode = TOverwriteType::owAlways;
    bool RegisterAsHelp = false;
    bool RunAfterInstall = false;
    bool UpdateDLLCounter = false;

    FileEvent OnAfterCompress;
    FileEvent OnAfterCopy;
    FileEvent OnAfterInstall;
    FileEvent OnBeforeCompress;
    FileEvent OnBeforeCopy;
    FileEvent OnBeforeInstall;
    FileEvent OnReplacing;
    StatusEvent OnStatus;
    NewDiskEvent OnNewDisk;

    // Stored with the configuration. While loading the first stored ID of a run clears every slot;
    // an ID outside 0 to 1999 or one another file holds is refused (IECustomInstallFile).
    int UniqueID() const noexcept
    {
        return m_uniqueID;
    }
    void SetUniqueID(int id);
    TInstallFileState State() const noexcept
    {
        return m_state;
    }
    // ifsCompress, ifsInstall and ifsCopying run that operation; the state is ifsNone afterwards.
    void SetState(TInstallFileState state);

    // What the archive (at install time) or the source (at build time) says of the file.
    std::int64_t UncompressedSize = 0;
    double FileDate = 0.0;
    std::string Version; // at most 20 characters
    std::int64_t ArchiveSize = 0;
    bool TargetExisted = false;
    bool ReplaceTarget = false;
    bool ReplacedAtRestart = false;
    int BuildState = 0; // 2: compressed in this build
    std::string BuiltArchive;

    // The install of the file, reached through Install.
    void InstallContents() override;
    void InstallFile();
    // Announces the extraction; a target in use is left in place and the new file extracted beside it
    // under the lowest free name DestName.1, .2, ..., swapped in at the next start.
    void ReplaceInUseFile();
    void RegisterInstalledFile();
    void IncrementDllCounter();
    void RegisterActiveX() override;
    void AfterRestart() override;
    void WriteUninstallInfo(const std::string& key) override;
    void ReadInfoFromArchive() override;
    void ReadSourceInfo() override;
    // The source file's version resource names it self-registering; any failure: not.
    bool IsOleSelfRegister(std::string_view windowsPath) const;
    void CopyInstallFile() override;
    void CompressFile() override;
    [[noreturn]] void DoAborted();
    void FileStatus(const TlzhFileStats& stats);
    void FileNewDisk(int disk, std::string& path);

    std::string GetArchivePath() override;
    bool HasOwnNetArchive() const;
    // GetDestinationDir + "\" + DestName.
    std::string destinationPath() override;

    // What the container's walks ask.
    std::int64_t uncompressedSize() const override
    {
        return UncompressedSize;
    }
    std::int64_t archiveSize() const override
    {
        return ArchiveSize;
    }
    const std::string& fileName() const override
    {
        return m_fileName;
    }
    const std::string& includeFromDir() const override
    {
        return m_includeFromDir;
    }
    bool runAfterInstall() const override
    {
        return RunAfterInstall;
    }

private:
    enum class Property : std::uint8_t {
        Container,
        IncludeFromDir,
        ActiveX,
        FileType,
        DestDirType,
        DestName,
        DestDir,
        FileName
    };
    struct Properties
    {
        TInstallContainer* container = nullptr;
        std::string includeFromDir;
        std::string fileName;
        std::string destName;
        std::string destDir;
        TCustomPathSpecifier* destDirType = nullptr;
        TInstallFileType fileType = TInstallFileType::iftNormal;
        bool activeX = false;
    };
    Properties current() const;
    // While loading (or inside the rules) a setter only stores; else the rules run on the new values.
    void setProperty(Property which, const std::function<void()>& store,
                     const std::function<void(Properties&)>& change);
    void ApplyFileProperties(Properties next, Property changed);

    // Reports an event to the container.
    void report(int code, KitObject* po);
    // The archive component for a path: the shared one for the main archive, else a private one.
    TDizaCompress& archiveFor(const std::string& path, std::unique_ptr<TDizaCompress>& own);
    void extract();
    void takeUniqueIdSlot();
    void releaseUniqueIdSlot();

    std::string m_fileName;
    std::string m_includeFromDir;
    std::string m_destName;
    bool m_activeX = false;
    TInstallFileType m_fileType = TInstallFileType::iftNormal;
    int m_uniqueID = -1;
    bool m_uniqueIdStored = false;
    TInstallFileState m_state = TInstallFileState::ifsNone;
    bool m_applying = false;
    // The name this install extracts under when the target is in use.
    std::string m_extractAs;
    // The archive component extracting for this file, while it does.
    TDizaCompress* m_archive = nullptr;
};

class TInstallFile : public TCustomInstallFile
{
public:
    using TCustomInstallFile::TCustomInstallFile;
    std::string_view className() const override
    {
        return "TInstallFile";
    }
    // A file for a source path (outside loading, so the property rules run).
    static TInstallFile& CreateFromPath(ConfigurationForm* owner, std::string_view path);
    static TInstallFile& CreateInContainer(ConfigurationForm* owner, TInstallContainer* container,
                                           std::string_view path);
};

} // namespace quil
