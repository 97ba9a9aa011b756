// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace quil {

// What the tree and the driver ask of an install file (TCustomInstallFile implements it): its sizes for the
// progress totals, its source for the directory's clean-up, its share of the container's operations, and
// what the driver does with it after the walk. InstallFiles and DeferredActiveXFiles hold files by it.
class ContainerFile
{
public:
    virtual ~ContainerFile() = default;
    virtual std::int64_t uncompressedSize() const = 0;
    virtual std::int64_t archiveSize() const = 0;
    virtual const std::string& fileName() const = 0;
    virtual const std::string& includeFromDir() const = 0;
    virtual void ReadInfoFromArchive() = 0;
    virtual void ReadSourceInfo() = 0;
    virtual void CopyInstallFile() = 0;
    virtual void CompressFile() = 0;
    // Registers the installed file as an ActiveX server (raises on failure).
    virtual void RegisterActiveX() = 0;
    // Whether the installed file is started when the install ends, and where it was installed.
    virtual bool runAfterInstall() const = 0;
    virtual std::string destinationPath() = 0;
};

} // namespace quil
