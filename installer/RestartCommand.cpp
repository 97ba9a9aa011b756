// SPDX-License-Identifier: MIT
#include "installer/RestartCommand.h"

#include "installer/Exceptions.h"
#include "installer/Registry.h"
#include "installer/RunRecord.h"
#include "installer/Strings.h"
#include "platform/Autostart.h"

namespace quil {
namespace {

// The folder of the program the user started. With the loading program that is the source folder and
// the second parameter; a parameter that is itself a path (or none) leaves the source folder.
std::string startedFolder(const RestartStart& start)
{
    // Without the loading program the user started the installer itself, so its own folder is the
    // one wanted.
    if (!start.useLoadingProgram) {
        return RemoveBackslash(folderPart(windowsForm(start.installerProgram)));
    }
    const std::string& second = start.secondParameter.value_or(std::string());
    if (!start.secondParameter || second.find_first_of("\\/:") != std::string::npos) {
        return RemoveBackslash(start.sourceFolder);
    }
    // A second parameter without separators lies directly in the source folder: "D:\pkg" and
    // "quil.exe" give "D:\pkg".
    return RemoveBackslash(folderPart(AddBackslash(start.sourceFolder) + second));
}

} // namespace

RestartCommand restartCommand(const RestartStart& start)
{
    RestartCommand out;
    const std::string program = windowsForm(start.installerProgram);
    std::vector<std::string> quoted;
    // Both switches come from the one archive path: "C:\Down\Quil.exe" gives "-eQuil.exe" and
    // "-sC:\Down".
    if (start.selfExtractArchive) {
        quoted.push_back("-e" + fileNamePart(*start.selfExtractArchive));
        quoted.push_back("-s" + RemoveBackslash(folderPart(*start.selfExtractArchive)));
    } else {
        quoted.push_back("-s" + startedFolder(start));
    }
    out.command = "\"" + program + "\" -r";
    out.argv = {start.installerProgram.string(), "-r"};
    for (const std::string& piece : quoted) {
        // The quotes go round switch and folder together, so a folder with blanks stays one
        // argument. The argv pieces are separate already and take no quotes.
        out.command += " \"" + piece + "\"";
        out.argv.push_back(piece);
    }
    if (start.cleanup) {
        out.command += " -c";
        out.argv.push_back("-c");
    }
    return out;
}

void registerRestart(const RestartStart& start, std::string_view productName)
{
    const RestartCommand command = restartCommand(start);
    // Unnumbered, so registering again replaces the earlier command instead of adding a second
    // one.
    bool registered = RegisterRunOnce(kContinuationValue, command.command, false);
    // The autostart entry is tried only once the RunOnce value is stored. An exception while
    // writing it is turned into the same error as a failed value, so the caller has one case to
    // handle.
    if (registered) {
        try {
            writeAutostartEntry(std::string(kContinuationEntry), std::string(productName) + " setup", command.argv,
                                start.installerProgram);
        } catch (const std::exception&) {
            registered = false;
        }
    }
    if (!registered) {
        throw IEInstall("Cannot register the install to be run on reboot in the RunOnce key in the registry");
    }
}

} // namespace quil
