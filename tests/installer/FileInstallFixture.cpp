// SPDX-License-Identifier: MIT
#include "tests/installer/FileInstallFixture.h"

#include "installer/RunRecord.h"

namespace fs = std::filesystem;

namespace quil::test {

// Sets up one install with one directory for the file tests, and supplies the helpers that build
// archives and read back what was installed. The constructor registers a run record and keeps its
// key in the shared installer state, which an install then relies on. The directory notes a code
// while an operation is running and before passing it on, so the log keeps the order of arrival
// even if the base class throws.
void LoggingDirectory::DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po)
{
    if (Operation != kNone) {
        m_codes->push_back(code);
    }
    TInstallDirectory::DoInformationEventControl(sender, code, po);
}

FileInstallTest::FileInstallTest() : install(makeInstall()), directory(form().create<LoggingDirectory>(&events))
{
    directory.setName("Directory");
    directory.SetContainer(&install);
    install.SourceFolder = "C:\\dist";
    writeText(program, "installer");
    installer().installerProgram = program;
    installer().RunKey = registerRunRecord({program, 1.0, {}}, true);
}

TInstallFile& FileInstallTest::addFile(const std::string& name, int uniqueId)
{
    TInstallFile& file = TInstallFile::CreateInContainer(&form(), &directory, "D:\\ZELK99\\" + name);
    // IDs count from 0 and component names from 1, so ID 0 becomes "InstallFile1".
    std::string component = "InstallFile" + std::to_string(uniqueId + 1);
    file.setName(component);
    file.SetUniqueID(uniqueId);
    return file;
}

PyMember FileInstallTest::member(const std::string& name, Bytes data, int uniqueId, std::string version, double date)
{
    return PyMember("D:\\ZELK99\\" + name, std::move(data), 9, date, std::move(version), uniqueId);
}

void FileInstallTest::makeArchive(const std::vector<PyMember>& members)
{
    fs::create_directories(native("dist"));
    makePyArchives(dir.path(), {{native("dist/files.1"), describeArchive(members)}});
}

void FileInstallTest::installDirectory()
{
    directory.Install();
}

fs::path FileInstallTest::target(const std::string& name) const
{
    return native("Program Files/MyApplication/" + name);
}

std::map<std::string, std::string> FileInstallTest::uninstallFiles() const
{
    // The prefix ends inside the value name, so what remains of a matching key is the number:
    // "...>File3" leaves "3".
    const std::string prefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My product\\Files>File";
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : machine()) {
        if (key.starts_with(prefix)) {
            // Cuts the type tag at the first colon and thus keeps the one in "C:\"; without a
            // colon, npos + 1 wraps to 0 and the whole value stays.
            out["File" + key.substr(prefix.size())] = value.substr(value.find(':') + 1);
        }
    }
    return out;
}

std::string FileInstallTest::textOf(const fs::path& file) const
{
    // The length is passed explicitly, so zero bytes in the file do not end the text early.
    const Bytes bytes = readBytes(file);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace quil::test
