// SPDX-License-Identifier: MIT
#pragma once

#include "installer/FileRelated.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quil {

class ContainerFile;
class TpsFileContainer;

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
    // 1 compress, 2 install, 3 copy; Operation is 0 afterwards in every case.
    void Process(int kind);
    virtual void CopyFiles();
    // Frees the child files.
    void RemoveFiles();
    virtual void Compress();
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
    void makePathSpecifier();
    void passUp(TInstallContainer* sender, int code, KitObject* po);
    TInstallContainer& fileOf(KitObject* po, int code) const;

    bool m_createsPathSpecifier = true;
    TpsFileContainer* m_pathSpecifier = nullptr;
};

} // namespace quil
