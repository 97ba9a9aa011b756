// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"
#include "installer/ContainerFile.h"
#include "installer/FileRelated.h"
#include "installer/Install.h"
#include "installer/InstallDirectory.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "tests/installer/RecordsFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace quil::test {

// The text of what `fn` raises, or "(no exception)".
template <typename Fn> std::string messageOf(Fn fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// What the tree did, in order ("install A", "-990 Group", ...).
using TreeLog = std::vector<std::string>;

// A stand-in install file: its sizes are set by the test, its install step records itself and may run a
// test action (report events, raise).
class FakeFile : public TFileRelated, public ContainerFile
{
public:
    static constexpr int kRegisteredType = 2000;
    FakeFile(ConfigurationForm* owner, TreeLog* log);
    ~FakeFile() override;
    std::string_view className() const override
    {
        return "TFakeFile";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    void InstallContents() override;
    void WriteUninstallInfo(const std::string& key) override;

    std::int64_t uncompressedSize() const override
    {
        return size;
    }
    std::int64_t archiveSize() const override
    {
        return compressedSize;
    }
    const std::string& fileName() const override
    {
        return FileName;
    }
    const std::string& includeFromDir() const override
    {
        return IncludeFromDir;
    }
    void ReadInfoFromArchive() override;
    void ReadSourceInfo() override;
    void CopyInstallFile() override;
    void CompressFile() override
    {
    }
    void RegisterActiveX() override;
    bool runAfterInstall() const override
    {
        return RunAfterInstall;
    }
    std::string destinationPath() override
    {
        return GetDestinationDir() + "\\" + FileName;
    }

    std::int64_t size = 0;
    std::int64_t compressedSize = 0;
    std::string FileName;
    std::string IncludeFromDir;
    bool RunAfterInstall = false;
    std::function<void(FakeFile&)> action; // run by the install step
    int activeXFailures = 0;               // RegisterActiveX fails this many times

private:
    TreeLog* m_log;
};

// An install object of registered type 9000 that records every broadcast it hears.
class RecordingReceiver : public TInstallObject
{
public:
    static constexpr int kRegisteredType = 9000;
    struct Heard
    {
        int code;
        std::string sender;
        std::string parameter; // the class of the parameter object, or "" for none
    };
    RecordingReceiver(ConfigurationForm* owner, TreeLog* log);
    std::string_view className() const override
    {
        return "TRecordingReceiver";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    bool hearsBroadcasts() const override
    {
        return true;
    }
    void ReceiveMessage(TInstallContainer* sender, int code, KitObject* po) override;
    std::vector<int> codes() const;

    std::vector<Heard> heard;
    std::function<void(RecordingReceiver&, int code, KitObject* po)> reaction;

private:
    TreeLog* m_log;
};

// An installer test with a configuration form and helpers that build a tree on it.
class InstallTreeTest : public RecordsTest
{
protected:
    InstallTreeTest();
    ~InstallTreeTest() override;

    ConfigurationForm& form()
    {
        return *installer().configuration;
    }
    TInstall& makeInstall(const std::string& name = "Install1");
    TInstallGroup& makeGroup(const std::string& name, TInstallContainer* container);
    TInstallDirectory& makeDirectory(const std::string& name, TInstallContainer* container);
    FakeFile& makeFile(const std::string& name, TInstallContainer* container, std::int64_t size = 0);
    RecordingReceiver& makeReceiver(const std::string& name, TInstallContainer* container);
    // The names of a container's children in list order.
    static std::vector<std::string> childNames(const TInstallContainer& container);

    TreeLog log;
};

} // namespace quil::test
