// SPDX-License-Identifier: MIT
#include "tests/installer/InstallTreeFixture.h"

#include "installer/Exceptions.h"

#include <algorithm>
#include <typeinfo>

namespace quil::test {

// Lets tests build an install tree on a form and see afterwards what was done to it. The make
// helpers create an object on the form, name it, then put it in its container. The fake files and
// receivers they create write to the fixture's one log, so calls on different objects can be
// compared in order. A fake file enters itself in the installer's global file list when built and
// leaves it when destroyed. The form must exist before a helper runs, so the fixture's constructor
// creates it.
FakeFile::FakeFile(ConfigurationForm* owner, TreeLog* log) : TFileRelated(owner), m_log(log)
{
    SetNet(false);
    addInstallFile(this);
}

FakeFile::~FakeFile()
{
    // The lists hold ContainerFile pointers, and with two base classes that address can differ
    // from this, hence the cast before comparing. Both lists are cleared so that neither keeps a
    // pointer to a dead file.
    auto& files = installer().InstallFiles;
    files.erase(std::remove(files.begin(), files.end(), static_cast<ContainerFile*>(this)), files.end());
    auto& deferred = installer().DeferredActiveXFiles;
    deferred.erase(std::remove(deferred.begin(), deferred.end(), static_cast<ContainerFile*>(this)), deferred.end());
}

void FakeFile::InstallContents()
{
    // Logged before the action runs, so the entry is there even when the action throws.
    m_log->push_back("install " + Name());
    if (action) {
        action(*this);
    }
}

void FakeFile::WriteUninstallInfo(const std::string& key)
{
    m_log->push_back("uninstall " + Name() + " " + key);
}

void FakeFile::ReadInfoFromArchive()
{
    // A second call adds no "read" entry unless a test resets the flag.
    if (!ArchiveInfoRead) {
        m_log->push_back("read " + Name());
        ArchiveInfoRead = true;
    }
}

void FakeFile::ReadSourceInfo()
{
    m_log->push_back("source " + Name());
}

void FakeFile::CopyInstallFile()
{
    m_log->push_back("copy " + Name());
}

void FakeFile::RegisterActiveX()
{
    m_log->push_back("activex " + Name());
    // The attempt is already logged when it fails: with activeXFailures at 2, two calls log and
    // throw, and the third logs and returns.
    if (activeXFailures > 0) {
        --activeXFailures;
        throw IECustomInstallFile("registration of %s failed", {Name()});
    }
}

RecordingReceiver::RecordingReceiver(ConfigurationForm* owner, TreeLog* log) : TInstallObject(owner), m_log(log)
{
}

void RecordingReceiver::ReceiveMessage(TInstallContainer* sender, int code, KitObject* po)
{
    std::string parameter;
    if (po != nullptr) {
        parameter = typeid(*po).name();
    }
    // Stored before the reaction runs, so a reaction that throws or detaches the receiver does not
    // lose the message. A null sender is kept as an empty name.
    heard.push_back({code, sender != nullptr ? sender->Name() : std::string(), parameter});
    m_log->push_back(std::to_string(code) + " " + Name());
    if (reaction) {
        reaction(*this, code, po);
    }
}

std::vector<int> RecordingReceiver::codes() const
{
    std::vector<int> out;
    for (const Heard& h : heard) {
        out.push_back(h.code);
    }
    return out;
}

InstallTreeTest::InstallTreeTest()
{
    installer().configuration = std::make_unique<ConfigurationForm>();
}

InstallTreeTest::~InstallTreeTest()
{
    // Done in the destructor body, while the log member that the fakes point to still exists.
    installer().configuration.reset();
}

TInstall& InstallTreeTest::makeInstall(const std::string& name)
{
    auto& install = form().create<TInstall>();
    install.setName(name);
    return install;
}

TInstallGroup& InstallTreeTest::makeGroup(const std::string& name, TInstallContainer* container)
{
    auto& group = form().create<TInstallGroup>();
    group.setName(name);
    group.Description = name;
    group.SetContainer(container);
    return group;
}

TInstallDirectory& InstallTreeTest::makeDirectory(const std::string& name, TInstallContainer* container)
{
    auto& directory = form().create<TInstallDirectory>();
    directory.setName(name);
    directory.Description = name;
    directory.SetContainer(container);
    return directory;
}

FakeFile& InstallTreeTest::makeFile(const std::string& name, TInstallContainer* container, std::int64_t size)
{
    auto& file = form().create<FakeFile>(&log);
    file.setName(name);
    file.FileName = name + ".DAT";
    file.size = size;
    file.SetContainer(container);
    return file;
}

RecordingReceiver& InstallTreeTest::makeReceiver(const std::string& name, TInstallContainer* container)
{
    auto& receiver = form().create<RecordingReceiver>(&log);
    receiver.setName(name);
    receiver.SetContainer(container);
    return receiver;
}

std::vector<std::string> InstallTreeTest::childNames(const TInstallContainer& container)
{
    std::vector<std::string> names;
    for (const TInstallObject* child : container.children()) {
        names.push_back(child->Name());
    }
    return names;
}

} // namespace quil::test
