// SPDX-License-Identifier: MIT
#pragma once

#include "installer/FileRelated.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace quil {

class ContainerFile;
class TpsFileContainer;

// The options of a build's Compress walk, by their stored values.
enum class TCompressOption : std::uint8_t {
    coAddToContainerArchive = 2,
    coForceNetFilesLocal = 8,
    coForceFilesNet = 16,
    coIncludeAll = 32,
};

class TCompressOptions
{
public:
    constexpr TCompressOptions() = default;
    constexpr TCompressOptions(std::initializer_list<TCompressOption> options)
    {
        for (TCompressOption option : options) {
            m_bits = static_cast<std::uint8_t>(m_bits | static_cast<std::uint8_t>(option));
        }
    }
    constexpr bool contains(TCompressOption option) const noexcept
    {
        return (m_bits & static_cast<std::uint8_t>(option)) != 0;
    }
    constexpr std::uint8_t bits() const noexcept
    {
        return m_bits;
    }

private:
    std::uint8_t m_bits = 0;
};

// A node that holds files and sub-containers: the install, copy and compress walks, and the progress of
// its own files.
class TFileContainer : public TFileRelated
{
public:
    using StatusEvent = std::function<void(TInstallContainer& installFile, int filePercent, int totalPercent)>;
    using NewDiskEvent = std::function<void(TInstallContainer& installFile, int newDisk, std::string& path)>;
    using FileEvent = std::function<void(TInstallContainer& installFile)>;
    using AfterInstallObjectsEvent = std::function<void(TInstallContainer& container, bool wasAborted)>;
    static constexpr int kRegisteredType = 1000;

    enum OperationKind : int { kNone = 0, kCompress = 1, kInstall = 2, kCopy = 3 };

    explicit TFileContainer(ConfigurationForm* owner);
    ~TFileContainer() override;

    std::string_view className() const override
    {
        return "TFileContainer";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    void Notification(Component* removed) override;

    std::string Description;
    StatusEvent OnStatus;
    NewDiskEvent OnNewDisk;
    FileEvent OnReplacing;
    NotifyEvent OnBeforeInstallObjects;
    AfterInstallObjectsEvent OnAfterInstallObjects;
    int Operation = kNone;
    std::int64_t TotalBytes = 0;
    std::int64_t DoneBytes = 0;
    TpsFileContainer* pathSpecifier() const noexcept
    {
        return m_pathSpecifier;
    }
    // A stored specifier for this container replaces the automatic one, which is freed (unless
    // `freeOld` is false: the old one is going already).
    void adoptPathSpecifier(TpsFileContainer* specifier, bool freeOld = true);

    // The walks.
    void InstallContents() override;
    void DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po) override;
    virtual void DoNewDisk(TInstallContainer& file, int disk, std::string& path);
    virtual void DoReplacing(TInstallContainer& file);
    virtual void DoStatus(TInstallContainer& file, int filePercent, int totalPercent, KitObject* parameter);
    std::int64_t SumSizes(bool all, bool withSub) const;
    // 1 compress (with `options`), 2 install, 3 copy; Operation is 0 afterwards in every case.
    void Process(int kind, TCompressOptions options = {});
    virtual void CopyFiles();
    // Frees the child files.
    void RemoveFiles();
    // Adds every file of the container to its archives, as `options` route them.
    virtual void Compress(TCompressOptions options);
    std::int64_t SumCompressedSizes(bool all) const;
    std::int64_t SizeOfFiles(bool all) const
    {
        return SumSizes(all, false);
    }
    std::int64_t TotalSize(bool all) const
    {
        return SumSizes(all, true);
    }
    virtual void ReadArchiveInfo();
    virtual void ReadSourceInfo();
    virtual bool NeedsDownload() const;
    // The child files, in child order.
    std::vector<ContainerFile*> childFiles() const;

protected:
    // The root makes no path specifier of its own.
    TFileContainer(ConfigurationForm* owner, bool createsPathSpecifier);
    bool CreatesPathSpecifier() const noexcept
    {
        return m_createsPathSpecifier;
    }
    // Reading archive information over the children (the root adds its own steps around it).
    void readChildArchiveInfo();
    // Fills a status parameter's container figures from this container's totals.
    void fillContainerFigures(TInstallContainer& file, std::int64_t fileBytes, KitObject& parameter);

private:
    // A compress or copy walk: the events around `walk`, which runs only for an included container, with
    // the container's totals set first (`allSizes`: every file counts, included or not); Operation is 0
    // and the finish broadcast sent afterwards in every case.
    void runWalk(int kind, bool allSizes, const std::function<void()>& walk);
    void makePathSpecifier();
    void passUp(TInstallContainer* sender, int code, KitObject* po);
    TInstallContainer& fileOf(KitObject* po, int code) const;

    bool m_createsPathSpecifier = true;
    TpsFileContainer* m_pathSpecifier = nullptr;
};

} // namespace quil
