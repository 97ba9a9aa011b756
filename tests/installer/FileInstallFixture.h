// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallFile.h"
#include "tests/installer/InstallTreeFixture.h"
#include "tests/installer/PyArchive.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quil::test {

// A directory that records the event codes reaching it while it works.
class LoggingDirectory : public TInstallDirectory
{
public:
    LoggingDirectory(ConfigurationForm* owner, std::vector<int>* codes) : TInstallDirectory(owner), m_codes(codes)
    {
    }
    void DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po) override;

private:
    std::vector<int>* m_codes;
};

// A TInstall ("Install1", source folder C:\dist, so its archive is C:\dist\files.1, installing into
// C:\Program Files\MyApplication) with one directory, a run record and helpers for files and archives
// (made by instarchive.py).
class FileInstallTest : public InstallTreeTest
{
protected:
    FileInstallTest();

    // A file of the directory for a source "D:\ZELK99\<name>" with its member's UniqueID.
    TInstallFile& addFile(const std::string& name, int uniqueId);
    // The archive C:\dist\files.1 (members' paths "D:\ZELK99\<name>").
    void makeArchive(const std::vector<PyMember>& members);
    static PyMember member(const std::string& name, Bytes data, int uniqueId, std::string version = {},
                           double date = 36526.5);
    // The directory's install, as the tree walk runs it.
    void installDirectory();
    // The native path of an installed file.
    std::filesystem::path target(const std::string& name) const;
    // "File<n>" = path of the product's "Files" subkey.
    std::map<std::string, std::string> uninstallFiles() const;
    std::string textOf(const std::filesystem::path& file) const;

    std::vector<int> events;
    TInstall& install;
    LoggingDirectory& directory;
    std::filesystem::path program = native("dist/QuilInst");
    std::string folder = "C:\\Program Files\\MyApplication";
};

} // namespace quil::test
