// SPDX-License-Identifier: MIT
#include "installer/MetaVariables.h"

#include "installer/ApiRoutines.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallObject.h"
#include "installer/InstallerState.h"
#include "installer/ShellFolders.h"
#include "installer/Strings.h"
#include "installer/Translation.h"

namespace quil {
namespace {

// Expands percent variables in one pass over the text, with a flag that remembers an unpaired
// percent sign. A switch turns each letter into a folder by asking the given object, its
// container, the install or the system. The folder goes straight to the output and is not scanned
// again, so a percent sign inside a folder name stays as it is.
std::string folderFor(char letter, TInstallContainer* object)
{
    switch (letter) {
    case 'a':
        if (object == nullptr) {
            throw EAICannotExpandContainerDirMV(
                translateText("Cannot expand the %a meta variable because the component is Nil"));
        }
        return object->GetDestinationDir();
    case 'b':
        return GetProgramsMenuDir();
    case 'c': {
        if (object == nullptr) {
            throw EAICannotExpandContainerDirMV(
                translateText("Cannot expand the %c meta variable because the component is Nil"));
        }
        // A non-null object is not enough for %c: one that is not a TInstallObject fails with the
        // same text as one without a container.
        const auto* installObject = dynamic_cast<TInstallObject*>(object);
        if (installObject == nullptr || installObject->Container() == nullptr) {
            throw EAICannotExpandContainerDirMV(
                translateText("Cannot expand the %c meta variable because the Container property is Nil"));
        }
        return installObject->Container()->GetDestinationDir();
    }
    case 'd':
        return GetDesktopDir();
    case 'f':
        return GetCommonFilesDir();
    case 'i':
        if (installer().install == nullptr) {
            throw EAICannotExpandInstallDirMV(
                translateText("Cannot expand the %i meta variable because there is no TInstall component"));
        }
        return installer().install->GetDestinationDir();
    case 'm':
        return GetStartMenuDir();
    case 'p':
        return GetProgramFilesDir();
    case 's':
        return GetSystemDir();
    case 'w':
        return GetWindowsDir();
    default:
        return {};
    }
}

} // namespace

std::string ExpandMetaVariables(std::string_view text, TInstallContainer* object)
{
    std::string out;
    bool afterPercent = false;
    for (char c : text) {
        if (c == '%') {
            if (afterPercent) {
                out.push_back('%');
            }
            // Toggling pairs the signs: "%%%d" gives one percent sign and then the desktop folder.
            afterPercent = !afterPercent;
            continue;
        }
        if (!afterPercent) {
            out.push_back(c);
            continue;
        }
        afterPercent = false;
        // Only ASCII capitals are folded, so %D and %d agree in any locale.
        const char letter = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // With the desktop at "C:\Desk\", the text "%d\App" becomes "C:\Desk\App"; an untrimmed
        // folder would double the backslash.
        out += RemoveBackslash(folderFor(letter, object));
    }
    return out;
}

} // namespace quil
