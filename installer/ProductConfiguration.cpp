// SPDX-License-Identifier: MIT
#include "installer/ProductConfiguration.h"

#include "installer/DialogManager.h"
#include "installer/Install.h"
#include "installer/InstallDialogs.h"
#include "installer/InstallDirectory.h"
#include "installer/InstallFile.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "installer/PsFileContainer.h"
#include "installer/ShellLinks.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/TTranslator.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {
namespace {

// Builds one product's install tree in code, creating the components between beginLoading and
// endLoading on the form. Helpers create a component, give it its name and shared values and hang
// it in a container, so a container has to be made before what it holds. Groups, directories and
// files come first, then the specifiers bound to those containers, the shortcuts to an already
// created file, and last the dialog managers with their dialogs. Later steps refer back to earlier
// objects by reference, by name or by position, so the order of creation matters.
constexpr std::string_view kProgramFolder = "D:\\ZELK99";
constexpr std::string_view kTemplateFolder = "D:\\ZELK99\\Template";
constexpr std::string_view kUninstallFolder = "D:\\D4\\Zuzivudu";

// The stored values every group, directory and file shares.
template <typename T> void storeCommon(T& object, std::string_view name, TInstallContainer& container)
{
    // find returns null instead of throwing when no instance of the class is listed, so the
    // standard specifiers must exist before this runs. The objects then share the same instances.
    const auto& standard = installer().StandardPathSpecifiers;
    object.setName(name);
    object.setInstallTypes({TInstallType::itFull, TInstallType::itDefault, TInstallType::itCompact});
    object.SetArchiveFileType(standard.find<TpsContainerArchiveFile>());
    // This is only the starting choice: Directory1 has it replaced by TpsMainInstall after
    // creation.
    object.SetDestDirType(standard.find<TpsContainerDestDir>());
    object.SetContainer(&container);
}

TInstallGroup& group(ConfigurationForm& form, std::string_view name, std::string_view description,
                     std::string_view destDir, TInstallContainer& container)
{
    auto& made = form.create<TInstallGroup>();
    storeCommon(made, name, container);
    made.Description = std::string(description);
    made.SetDestDir(destDir);
    made.Tag = 1;
    return made;
}

TInstallDirectory& directory(ConfigurationForm& form, std::string_view name, std::string_view description,
                             TInstallContainer& container)
{
    auto& made = form.create<TInstallDirectory>();
    storeCommon(made, name, container);
    made.Description = std::string(description);
    made.Tag = 1;
    return made;
}

void file(ConfigurationForm& form, std::string_view name, std::string_view fileName, std::string_view from,
          int uniqueID, TInstallContainer& container)
{
    auto& made = form.create<TInstallFile>();
    storeCommon(made, name, container);
    made.SetFileName(fileName);
    made.SetIncludeFromDir(from);
    // The source name is also the destination name, so the file keeps its name when installed.
    made.SetDestName(fileName);
    made.SetNet(true);
    made.OverwriteMode = TOverwriteType::owAlways;
    made.SetUniqueID(uniqueID);
}

template <typename T>
void dialog(ConfigurationForm& form, std::string_view name, TInstall& install, TDialogManager* manager,
            std::optional<int> order)
{
    auto& made = form.create<T>();
    made.setName(name);
    made.SetContainer(&install);
    made.SetDialogManager(manager);
    // The test is for presence, not value: an order of 0 would still be applied, and std::nullopt
    // leaves the order as the constructor set it.
    if (order) {
        made.setOrder(*order);
    }
    made.RelativeLeftOffset = 0;
    made.RelativeTopOffset = 0;
}

} // namespace

void BuildProductConfiguration(ConfigurationForm& form)
{
    const auto& standard = installer().StandardPathSpecifiers;
    form.Caption = "ZELK Rosterkeep";
    form.Width = 544;
    form.Height = 375;
    // Has to come before the first create, so that the components are built while the form is
    // loading and start-up waits for endLoading.
    form.beginLoading();

    form.create<TTranslator>().setName("MainTranslator");

    auto& install = form.create<TInstall>();
    install.setName("Install1");
    install.SetDestDir("\\Quil1999");
    install.SetDestDirType(standard.find<TpsProgramFiles>());
    install.Information = {"Brackwater Software", "ZELK Rosterkeep", "A"};
    install.SetUseLoadingProgram(true);
    install.BuildInfo.AddUninstallOnCreate = false;
    install.BuildInfo.BuildDirectory = "d:\\installs";
    install.BuildInfo.OCXName = "ywsetup";
    install.BuildInfo.SignCode = false;
    install.DialogThemeBitmap = Picture::builtIn("ZELKTHEME");

    auto& programGroup = group(form, "Group", "Program files", "", install);
    auto& programs = directory(form, "Directory", "Program files_1", programGroup);
    // The shortcuts later look this file up by the name InstallFile1 and dereference the result,
    // so the two names must stay equal.
    file(form, "InstallFile1", "Quil99.exe", kProgramFolder, 0, programs);
    // The number is the unique ID, one less than the number in the component name: InstallFile17
    // gets 16. Across the whole tree the IDs run from 0 to 18 without a repeat, so a new file
    // needs a fresh one.
    file(form, "InstallFile17", "OwnerInf.RTF", kProgramFolder, 16, programs);

    auto& dataGroup = group(form, "Group1", "Data files", "\\Data files", install);
    auto& data = directory(form, "Directory1", "Data files_1", dataGroup);
    // The data files go to the main folder itself, not to the group's "Data files".
    data.SetDestDirType(standard.find<TpsMainInstall>());
    // Only what differs between the data files is listed; the source folder and the container are
    // the same for each. The rows are created from top to bottom, so their order sets the order of
    // the children in Directory1.
    const struct
    {
        std::string_view name;
        std::string_view fileName;
        int uniqueID;
    } dataFiles[] = {
        {"InstallFile2", "Transact.z99", 1},        {"InstallFile3", "Nflsched.z99", 2},
        {"InstallFile4", "Players.z99", 3},         {"InstallFile5", "STATS1995Ind.Z99", 4},
        {"InstallFile6", "STATS1995Team.Z99", 5},   {"InstallFile7", "STATS1996Ind.Z99", 6},
        {"InstallFile8", "STATS1996Team.Z99", 7},   {"InstallFile9", "STATS1997Ind.Z99", 8},
        {"InstallFile10", "STATS1997Team.Z99", 9},  {"InstallFile11", "STATS1998Ind.Z99", 10},
        {"InstallFile12", "STATS1998Team.Z99", 11}, {"InstallFile13", "Injury.z99", 12},
        {"InstallFile18", "Huddle.z99", 17},        {"InstallFile19", "Gameplay.z99", 18},
    };
    for (const auto& entry : dataFiles) {
        file(form, entry.name, entry.fileName, kProgramFolder, entry.uniqueID, data);
    }

    auto& templateGroup = group(form, "Group2", "Template Files", "\\Template", install);
    auto& templates = directory(form, "Directory2", "Template Files_1", templateGroup);
    file(form, "InstallFile14", "template.htm", kTemplateFolder, 13, templates);
    file(form, "InstallFile15", "zelkweb1.htm", kTemplateFolder, 14, templates);

    // This directory hangs directly under the install, with no group between them.
    auto& uninstall = directory(form, "Directory3", "Uninstall", install);
    file(form, "InstallFile16", "uninstall.exe", kUninstallFolder, 15, uninstall);

    // The containers' specifiers under their stored names (each replaces the one its container made).
    const std::pair<std::string_view, TFileContainer*> specifiers[] = {
        {"psFileContainer1", &programGroup}, {"psFileContainer2", &programs},      {"psFileContainer", &dataGroup},
        {"psFileContainer3", &data},         {"psFileContainer4", &templateGroup}, {"psFileContainer5", &templates},
        {"psFileContainer6", &uninstall},
    };
    for (const auto& [name, container] : specifiers) {
        auto& specifier = form.create<TpsFileContainer>();
        // Naming comes first: if another component of the form holds the name,
        // TpsFileContainer::setName renames that one to nameClash plus a counter, so the stored
        // name becomes free.
        specifier.setName(name);
        specifier.SetFileContainer(container);
    }

    // The program-menu folder with its shortcut, and the desktop shortcut, both to the program.
    auto& program = *dynamic_cast<TInstallObject*>(form.FindComponent("InstallFile1"));
    auto& mainFolder = form.create<TMainLinkGroup>();
    mainFolder.setName("MainFolder");
    mainFolder.SetContainer(&install);
    mainFolder.SetDestDir("\\ZELK 1999");
    auto& menuLink = form.create<TInstallMainLink>();
    menuLink.setName("InstallMainLink");
    menuLink.SetLinkName("ZELK 99 Rosterkeep.LNK");
    // Both shortcuts get the same TpsObjectLink instance, because find returns the first match;
    // SetObjectLink is what ties each to its file.
    menuLink.SetObjectLocationType(standard.find<TpsObjectLink>());
    menuLink.SetObjectLink(&program);
    menuLink.HotKey = 0;
    auto& desktopLink = form.create<TInstallShellLink>();
    desktopLink.setName("InstallShellLink");
    desktopLink.SetContainer(&install);
    desktopLink.SetDestDirType(standard.find<TpsDesktopMenu>());
    desktopLink.SetLinkName("ZELK 99 Owner.LNK");
    desktopLink.SetObjectLocationType(standard.find<TpsObjectLink>());
    desktopLink.SetObjectLink(&program);
    desktopLink.IconIndex = 0;
    desktopLink.HotKey = 0;

    // The wizard: a manager for each moment of the install, then the pages and windows.
    const std::pair<std::string_view, TManagerType> managers[] = {
        {"DialogManager", TManagerType::dmBeforeInstall},    {"DialogManager1", TManagerType::dmAfterGoodInstall},
        {"DialogManager2", TManagerType::dmAfterBadInstall}, {"DialogManager3", TManagerType::dmDuringCopyFiles},
        {"DialogManager4", TManagerType::dmChangeDisk},      {"DialogManager5", TManagerType::dmReboot},
    };
    // Filled in the order of the table, so made[0] is the before-install manager, made[1] the one
    // after a good install and made[3] the one during copying. Inserting or moving a row shifts
    // these positions and would attach the dialogs below to other managers.
    std::vector<TDialogManager*> made;
    for (const auto& [name, type] : managers) {
        auto& manager = form.create<TDialogManager>();
        manager.setName(name);
        manager.SetContainer(&install);
        manager.ManagerType = type;
        manager.RelativeLeftOffset = 0;
        manager.RelativeTopOffset = 0;
        made.push_back(&manager);
    }
    dialog<TWelcomeDlg>(form, "WelcomeDlg", install, made[0], 10);
    dialog<TSelectDestinationDlg>(form, "SelectDestinationDlg", install, made[0], 45);
    dialog<TCopyFileDlg>(form, "CopyFileDlg", install, made[3], std::nullopt);
    dialog<TGoodInstallationDlg>(form, "GoodInstallationDlg", install, made[1], 10);
    // This window belongs to no manager: null is passed, and no order is set.
    dialog<TInstallStatusDlg>(form, "InstallStatusDlg", install, nullptr, std::nullopt);

    // Start-up runs from here, so a component created after this line would miss the loading
    // phase.
    form.endLoading();
}

} // namespace quil
