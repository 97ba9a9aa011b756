// SPDX-License-Identifier: MIT
#include "installer/ShellLinks.h"

#include "core/AsciiCase.h"
#include "installer/ApiRoutines.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallDirectory.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/MetaVariables.h"
#include "installer/ProgramManager.h"
#include "installer/ShellFolders.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/Strings.h"
#include "installer/UninstallEXE.h"
#include "installer/UninstallRecord.h"
#include "installer/WindowsCommandLine.h"
#include "platform/DesktopEntry.h"
#include "platform/ZipArchive.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Turns shortcut components into desktop entries or Program Manager items. Shortcuts and their
// groups enter the lists of installer() when constructed and leave them when destroyed; a main
// link finds its group through these lists. At install time a group creates its folder before its
// contents run, and a shortcut checks its linked object, picks one route and writes through it.
// The chosen writer leaves the resulting path in m_written, from which WriteUninstallInfo makes
// the uninstall record, so that call has to follow the install.
constexpr fs::perms kMenuMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kDesktopMode = kMenuMode | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

template <typename T> void addTo(std::vector<T*>& list, T* entry)
{
    if (entry == nullptr) {
        throw IEInstallShellLinkList("Cannot add a blank entry to the shell link list");
    }
    list.push_back(entry);
}

// An entry that is not in the list is no error, and the others keep their order.
template <typename T> void removeFrom(std::vector<T*>& list, const T* entry)
{
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

// The extension of a file name with its dot ("" when none).
std::string_view extensionOf(std::string_view name)
{
    // A dot counts only from the start of the file name on, so a dotted folder is not mistaken for
    // an extension: "C:\APP.V2\README" gives "", "C:\APP\RUN.EXE" gives ".EXE".
    const std::size_t start = name.size() - fileNamePart(name).size();
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot < start ? std::string_view() : name.substr(dot);
}

std::string withoutExtension(std::string_view name)
{
    return std::string(name.substr(0, name.size() - extensionOf(name).size()));
}

template <typename T> T* standardSpecifier()
{
    return installer().StandardPathSpecifiers.find<T>();
}

// A group that is already being destroyed is passed over, so no new link attaches itself to it;
// null when no other is found.
TCustomShellLinkGroup* mainLinkGroup()
{
    for (TCustomShellLinkGroup* group : installer().ShellLinkGroups) {
        if (auto* main = dynamic_cast<TMainLinkGroup*>(group); main != nullptr && !main->destroying()) {
            return main;
        }
    }
    return nullptr;
}

// Creates a folder with its parents; the failure's text, or empty.
std::string createFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder is looked at again even when no error was reported; in that case the text ends
    // after the path, with no system reason.
    if (ec || !fs::is_directory(folder)) {
        return "Cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : std::string());
    }
    return {};
}

} // namespace

// psObjectLink

const PathSpecifierClass kObjectLinkSpecifierClass = {
    "TpsObjectLink",
    "psObjectLink",
    [](ConfigurationForm* owner) -> TCustomPathSpecifier* {
        return owner != nullptr ? &owner->create<TpsObjectLink>() : new TpsObjectLink(nullptr);
    },
    [](const TCustomPathSpecifier* specifier) { return dynamic_cast<const TpsObjectLink*>(specifier) != nullptr; },
};

void TpsObjectLink::CheckTarget(Component* object)
{
    const auto* link = dynamic_cast<const TCustomInstallShellLink*>(object);
    if (link == nullptr) {
        throw IEPathSpecifier("%s must be a %s to use the %s path specifier",
                              {object != nullptr ? std::string_view(object->Name()) : std::string_view(),
                               std::string_view("TCustomInstallShellLink"), DefaultName()});
    }
    if (link->ObjectLink() == nullptr) {
        throw IEPathSpecifier("Cannot use ddObjectLink for %s unless you assign a value to ObjectLink", {link->Name()});
    }
}

std::string TpsObjectLink::GetDescription()
{
    return "Path of the file or file group in the ObjectLink property";
}

std::string TpsObjectLink::GetShortName()
{
    return GetDescription();
}

std::string TpsObjectLink::GetPath(Component* object)
{
    CheckTarget(object);
    // CheckTarget has thrown unless the object is a shortcut with a linked object, so neither the
    // cast nor `linked` can be null here.
    TInstallObject* linked = dynamic_cast<TCustomInstallShellLink*>(object)->ObjectLink();
    // A file gives its full destination path, such as "C:\APP\RUN.EXE"; another kind of object
    // gives just its destination folder.
    if (auto* file = dynamic_cast<TCustomInstallFile*>(linked)) {
        return file->GetDestinationDir() + "\\" + file->DestName();
    }
    return linked->GetDestinationDir();
}

// Folders of shortcuts

TCustomShellLinkGroup::TCustomShellLinkGroup(ConfigurationForm* owner) : TInstallObject(owner)
{
    InstallWithParent = false;
    addShellLinkGroup(this);
}

TCustomShellLinkGroup::~TCustomShellLinkGroup()
{
    removeFrom(installer().ShellLinkGroups, this);
}

void TCustomShellLinkGroup::Notification(Component* removed)
{
    TInstallObject::Notification(removed);
    // A group does not outlive its container. The destroying() test keeps a group that is already
    // going away from being destroyed twice, and the call comes last because the object may be
    // gone after it.
    if (removed != nullptr && removed == static_cast<Component*>(Container()) && !destroying()) {
        destroyComponent(this);
    }
}

void TCustomShellLinkGroup::InstallContents()
{
    NotifyHelpers(this, broadcast::kLinkGroupStarts, nullptr);
    const std::string folder = GetDestinationDir();
    const std::optional<fs::path> native = installer().drives.toNative(folder);
    // The folder has to exist before the base class installs the contents into it. A path without
    // a native place and a failed creation end in the same exception.
    if (!native || !createFolder(*native).empty()) {
        throw IEShellLinkGroup("Cannot create the folder %s", {folder});
    }
    TInstallObject::InstallContents();
}

TMainLinkGroup::TMainLinkGroup(ConfigurationForm* owner) : TCustomShellLinkGroup(owner)
{
    // The base constructor has already put this group in the list, hence the comparison with
    // `this`. When the exception leaves the constructor, the base destructor takes the group out
    // again.
    for (TCustomShellLinkGroup* group : installer().ShellLinkGroups) {
        if (group != this && dynamic_cast<TMainLinkGroup*>(group) != nullptr) {
            throw IEShellLinkGroup("You can only have one TMainLinkGroup component in your project");
        }
    }
    storeDestDirType(standardSpecifier<TpsProgramMenu>());
    const TCustomInstall* root = installer().install;
    // The destination is a subfolder of the program menu named after the product, so "Golf" gives
    // "\Golf"; without an install component a fixed name is used.
    SetDestDir(root != nullptr ? "\\" + root->Information.ProductName : std::string("\\MainFolderName"));
}

TMainLinkGroup::~TMainLinkGroup() = default;

// The requested specifier is ignored, so a main group stays in the program menu whatever the
// caller asks for.
void TMainLinkGroup::SetDestDirType(TCustomPathSpecifier* specifier)
{
    (void)specifier;
    storeDestDirType(standardSpecifier<TpsProgramMenu>());
}

// Shortcuts

TCustomInstallShellLink::TCustomInstallShellLink(ConfigurationForm* owner) : TInstallObject(owner)
{
    if (owner != nullptr) {
        EnsurePathSpecifier(kObjectLinkSpecifierClass, owner, true);
    }
    InstallWithParent = false;
    addShellLink(this);
}

TCustomInstallShellLink::~TCustomInstallShellLink()
{
    removeFrom(installer().ShellLinks, this);
}

void TCustomInstallShellLink::Notification(Component* removed)
{
    TInstallObject::Notification(removed);
    if (removed == nullptr) {
        return;
    }
    // Losing the location specifier only clears the pointer, whereas losing the linked object or
    // the container destroys the shortcut itself.
    if (removed == static_cast<Component*>(m_objectLocationType)) {
        m_objectLocationType = nullptr;
    }
    if ((removed == static_cast<Component*>(m_objectLink) || removed == static_cast<Component*>(Container())) &&
        !destroying()) {
        destroyComponent(this);
    }
}

void TCustomInstallShellLink::ContainerDestroyed(TInstallContainer* container)
{
    TInstallObject::ContainerDestroyed(container);
    // Forgets the linked object when it is the container being destroyed, so that no dangling
    // pointer remains for later comparisons or path lookups.
    if (static_cast<TInstallContainer*>(m_objectLink) == container) {
        m_objectLink = nullptr;
    }
}

void TCustomInstallShellLink::SetLinkName(std::string_view name)
{
    // While loading, the name is stored untouched and no other property changes. A blank name is
    // stored too and is refused only by InstallContents.
    if (loading() || isBlank(name)) {
        m_linkName = std::string(name);
        return;
    }
    const std::string extension = upperAscii(extensionOf(name));
    // A web link takes its address from m_objectLocation, so the linked object and its path
    // specifier are dropped.
    if (extension == ".URL") {
        m_linkName = std::string(name);
        SetObjectLink(nullptr);
        return;
    }
    if (extension == ".LNK") {
        m_linkName = std::string(name);
        return;
    }
    // Any other ending is replaced by that of the earlier name, or by ".LNK" if it had none: after
    // "Help.URL", "Manual.txt" becomes "Manual.URL". `previous` points into m_linkName, so the new
    // text is built completely before the assignment replaces the old.
    const std::string_view previous = extensionOf(m_linkName);
    m_linkName = withoutExtension(name) + (previous.empty() ? std::string(".LNK") : std::string(previous));
}

void TCustomInstallShellLink::SetObjectLink(TInstallObject* object)
{
    // The link is stored before the location type is set, because SetObjectLocationType calls
    // CheckTarget, which rejects a shortcut whose ObjectLink is still null.
    m_objectLink = object;
    if (loading()) {
        return;
    }
    if (object == nullptr) {
        m_objectLocationType = nullptr;
        return;
    }
    SetObjectLocationType(standardSpecifier<TpsObjectLink>());
    m_objectLocation.clear();
    std::string base;
    if (const auto* file = dynamic_cast<const TCustomInstallFile*>(object)) {
        base = file->DestName();
    } else if (const auto* directory = dynamic_cast<const TInstallDirectory*>(object)) {
        base = directory->Description;
    } else {
        base = object->Name();
    }
    // Assigned directly rather than through SetLinkName, so the ending of an earlier name does not
    // carry over: a file "RUN.EXE" gives "RUN.EXE.lnk".
    m_linkName = base + ".lnk";
    // A shortcut without a container joins the linked object; one that already has a container
    // stays there.
    if (Container() == nullptr) {
        SetContainer(object);
    }
}

void TCustomInstallShellLink::SetObjectLocation(std::string_view location)
{
    if (loading()) {
        m_objectLocation = std::string(location);
        return;
    }
    // With this specifier the linked object supplies the whole path. GetTargetPath would append
    // any location text to it, so the text is cleared.
    if (dynamic_cast<const TpsObjectLink*>(m_objectLocationType) != nullptr) {
        m_objectLocation.clear();
        return;
    }
    m_objectLocation = std::string(location);
    // A name that was already chosen is kept; only a blank one or a bare ".LNK" is derived from
    // the location.
    if (!isBlank(m_linkName) && upperAscii(m_linkName) != ".LNK") {
        return;
    }
    const std::string upper = upperAscii(location);
    std::string derived;
    // The search runs on an upper-case copy, whose ASCII conversion keeps positions valid for the
    // original text. The 7 and 6 skip the scheme prefix, and the ".URL" ending makes SetLinkName
    // treat the result as a web link.
    if (const std::size_t at = upper.find("HTTP://"); at != std::string::npos) {
        derived = MakeValidName(location.substr(at + 7)) + ".URL";
    } else if (const std::size_t ftp = upper.find("FTP://"); ftp != std::string::npos) {
        derived = MakeValidName(location.substr(ftp + 6)) + ".URL";
    } else {
        // No ending is added here because SetLinkName supplies it: "C:\APP\RUN.EXE" gives "RUN"
        // and then "RUN.LNK".
        derived = MakeValidName(withoutExtension(fileNamePart(location)));
    }
    SetLinkName(derived);
}

void TCustomInstallShellLink::SetObjectLocationType(TCustomPathSpecifier* specifier)
{
    if (loading()) {
        m_objectLocationType = specifier;
        return;
    }
    if (specifier != nullptr) {
        // The check comes before the assignment, so a specifier that refuses this shortcut leaves
        // the earlier one in place.
        specifier->CheckTarget(this);
    }
    m_objectLocationType = specifier;
    if (dynamic_cast<const TpsObjectLink*>(specifier) != nullptr) {
        m_objectLocation.clear();
    }
}

std::string TCustomInstallShellLink::GetTargetPath()
{
    if (m_objectLocationType == nullptr) {
        return RemoveBackslash(m_objectLocation);
    }
    // The two parts are joined without a separator, so a location below the specifier's folder
    // must bring its own leading backslash: "C:\APP" and "\RUN.EXE" give "C:\APP\RUN.EXE".
    return m_objectLocationType->GetPath(this) + m_objectLocation;
}

std::string TCustomInstallShellLink::GetLinkFilePath()
{
    return AddBackslash(GetDestinationDir()) + m_linkName;
}

std::string TCustomInstallShellLink::LauncherPath()
{
    return changeExtension(GetLinkFilePath(), ".desktop");
}

// A ".URL" name wins over Method. Otherwise the launcher is used when Method asks for it or
// auto-detection sees platform 1 or 2; what remains becomes a Program Manager item only in the
// program menu, and elsewhere nothing is written.
ShortcutRoute TCustomInstallShellLink::route() const
{
    if (upperAscii(extensionOf(m_linkName)) == ".URL") {
        return ShortcutRoute::LinkEntry;
    }
    bool launcher = Method == TMethodType::mtShellLinkInterface;
    if (Method == TMethodType::mtAutoDetect) {
        const int platform = GetWindowsPlatform();
        launcher = platform == 1 || platform == 2;
    }
    if (launcher) {
        return ShortcutRoute::Launcher;
    }
    return dynamic_cast<const TpsProgramMenu*>(DestDirType()) != nullptr ? ShortcutRoute::ProgramManagerItem
                                                                         : ShortcutRoute::Nothing;
}

void TCustomInstallShellLink::InstallContents()
{
    // Clears the path of an earlier run first, so an install that then fails or writes nothing
    // leaves no file for WriteUninstallInfo to record.
    m_written.clear();
    if (isBlank(m_linkName)) {
        throw IEInstallShellLink("The LinkName is blank for %s and therefore could not be installed", {Name()});
    }
    if (m_objectLink != nullptr) {
        if (!m_objectLink->Processed) {
            // Nothing of the linked object was installed in this run: no shortcut, no record, no word.
            throw SilentAbort();
        }
        if (dynamic_cast<const TUninstallEXE*>(m_objectLink) != nullptr) {
            const TCustomInstall* root = installer().install;
            if (root == nullptr) {
                throw IEInstallShellLink("%s cannot perform operation because there is no TInstall component",
                                         {Name()});
            }
            // A shortcut to the uninstaller passes the product name as its argument, replacing any
            // Parameters set before. This must happen before a writer below expands them.
            Parameters = root->Information.ProductName;
        }
        if (auto* group = dynamic_cast<TCustomShellLinkGroup*>(m_objectLink)) {
            // The linked folder is created now, since the shortcut may be installed before the
            // group has made it.
            ensureFolder(group->GetDestinationDir());
        }
    }
    switch (route()) {
    case ShortcutRoute::LinkEntry:
        writeLinkEntry();
        break;
    case ShortcutRoute::Launcher:
        writeLauncher();
        break;
    case ShortcutRoute::ProgramManagerItem:
        addProgramManagerItem();
        break;
    case ShortcutRoute::Nothing:
        break;
    }
}

void TCustomInstallShellLink::WriteUninstallInfo(const std::string& key)
{
    if (!m_written.empty()) {
        addUninstallFileEntry(key, m_written);
    }
}

fs::path TCustomInstallShellLink::nativeOf(const std::string& windowsPath) const
{
    const std::optional<fs::path> native = installer().drives.toNative(windowsPath);
    if (!native) {
        installFailed("The path " + windowsPath + " has no place on this system");
    }
    return *native;
}

void TCustomInstallShellLink::ensureFolder(const std::string& windowsPath) const
{
    if (const std::string failure = createFolder(nativeOf(windowsPath)); !failure.empty()) {
        installFailed(failure);
    }
}

void TCustomInstallShellLink::installFailed(std::string_view reason) const
{
    throw IEInstallShellLink("The TCustomInstallShellLink %s name could not be installed. The following error was "
                             "reported %s",
                             {Name(), reason});
}

namespace {

// Writes a desktop entry at a launcher path: 0644 in the Programs tree, 0755 elsewhere (a desktop file
// manager starts only executable launchers). Gives the failure's text, or empty.
std::string writeEntryAt(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& keys)
{
    bool inMenu = false;
    // The path relative to the menu tells whether the file lies inside it: below "/menu",
    // "/menu/Golf/Run.desktop" gives "Golf/Run.desktop", while "/desk/Run.desktop" gives a path
    // that starts with "..". Both sides are normalized first, as the comparison is purely textual.
    // A menu without a native path counts as not containing the file.
    if (const std::optional<fs::path> menu = installer().drives.toNative(GetProgramsMenuDir())) {
        const fs::path relative = file.lexically_normal().lexically_relative(menu->lexically_normal());
        inMenu = !relative.empty() && *relative.begin() != "..";
    }
    if (std::string failure = createFolder(file.parent_path()); !failure.empty()) {
        return failure;
    }
    try {
        writeDesktopEntry(file, keys, inMenu ? kMenuMode : kDesktopMode);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

void TCustomInstallShellLink::writeLauncher()
{
    m_comReady = true;
    ensureFolder(GetDestinationDir());
    // Variables are expanded before the text is split, so an expanded value with spaces becomes
    // several arguments unless it is quoted in Parameters.
    const std::string parameters = ExpandMetaVariables(Parameters, this);
    const std::string target = GetTargetPath();
    // Only the program is converted to a native path; the arguments are passed on as they were
    // split.
    std::vector<std::string> argv{nativeOf(target).string()};
    for (std::string& argument : splitWindowsCommandLine(parameters)) {
        argv.push_back(std::move(argument));
    }
    const std::string workingDir = isBlank(WorkingDir) ? RemoveBackslash(folderPart(target)) : WorkingDir;

    // The path conversions throw while the keys are being gathered, so a target, working folder or
    // icon without a native place stops the install before a launcher is written.
    std::vector<std::pair<std::string, std::string>> keys{
        {"Type", "Application"},
        {"Version", "1.0"},
        {"Name", withoutExtension(m_linkName)},
        {"Exec", desktopExec(argv)},
        {"Path", nativeOf(workingDir).string()},
    };
    if (!isBlank(IconFilePath)) {
        keys.emplace_back("Icon", nativeOf(IconFilePath).string());
    }
    keys.emplace_back("Terminal", "false");
    keys.emplace_back("Categories", "Game;SportsGame;");

    const std::string launcher = LauncherPath();
    const fs::path file = nativeOf(launcher);
    if (const std::string failure = writeEntryAt(file, keys); !failure.empty()) {
        installFailed(failure);
    }
    // Set only after a successful write. The record holds the Windows form of the native file, or
    // the requested path when there is no such form.
    m_written = installer().drives.toWindows(file).value_or(launcher);
}

void TCustomInstallShellLink::writeLinkEntry()
{
    const std::string launcher = LauncherPath();
    const fs::path file = nativeOf(launcher);
    // The address is m_objectLocation as it stands, without specifier, parameters or working
    // folder. A link named "Site.URL" is written as "Site.desktop", and writeEntryAt creates its
    // folder.
    const std::vector<std::pair<std::string, std::string>> keys{
        {"Type", "Link"},
        {"Version", "1.0"},
        {"Name", withoutExtension(m_linkName)},
        {"URL", m_objectLocation},
    };
    if (const std::string failure = writeEntryAt(file, keys); !failure.empty()) {
        installFailed(failure);
    }
    m_written = installer().drives.toWindows(file).value_or(launcher);
}

void TCustomInstallShellLink::addProgramManagerItem()
{
    if (dynamic_cast<const TpsProgramMenu*>(DestDirType()) == nullptr) {
        return;
    }
    // The last folder of the destination becomes the group name, so "C:\MENU\Golf\" gives "Golf".
    const std::string group = Trim(fileNamePart(RemoveBackslash(GetDestinationDir())));
    if (group.empty()) {
        throw IEInstallShellLink("The LinkName is blank for %s and therefore could not be installed", {Name()});
    }
    TProgramManager& manager = programManager();
    ItemList.clear();
    manager.CreateGroup(group);
    const std::string item = withoutExtension(m_linkName);
    // In Program Manager's command set, ReplaceItem removes the old item and the following AddItem
    // takes its place, so a repeated install does not add a second item of that name.
    if (manager.FindItem(item) != -1) {
        manager.ReplaceItem(item);
    }
    const std::string parameters = ExpandMetaVariables(Parameters, this);
    const std::string target = GetTargetPath();
    // The target and its folder are quoted so that spaces do not split them; the parameters stay
    // outside the quotes.
    manager.AddItem("\"" + target + "\" " + parameters, item, "", 0, "\"" + RemoveBackslash(folderPart(target)) + "\"",
                    "");
    m_written = GetLinkFilePath();
}

// The program-menu folder's shortcuts

TInstallMainLink::TInstallMainLink(ConfigurationForm* owner) : TCustomInstallShellLink(owner)
{
    TCustomShellLinkGroup* group = mainLinkGroup();
    if (group == nullptr) {
        throw IEInstallShellLink("To create a TInstallMainLink you must first have a TMainLinkGroup component in "
                                 "your project");
    }
    // The base constructor has already listed this link among the shell links; it joins MainLinks
    // last, once its group and destination are set.
    moveTo(group);
    storeDestDirType(standardSpecifier<TpsContainerDestDir>());
    addMainLink(this);
}

TInstallMainLink::~TInstallMainLink()
{
    removeFrom(installer().MainLinks, this);
}

void TInstallMainLink::SetContainer(TInstallContainer* container)
{
    // Null is refused as well, so a main link cannot be detached through this method or moved to a
    // group other than the current main one.
    if (container == nullptr || container != static_cast<TInstallContainer*>(mainLinkGroup())) {
        throw IEInstallShellLink("The TMainLinkGroup component must be the Container for TInstallMainLink and "
                                 "TSubLinkGroup components");
    }
    TCustomInstallShellLink::SetContainer(container);
    storeDestDirType(standardSpecifier<TpsContainerDestDir>());
}

// The argument is ignored: a main link goes where its container goes.
void TInstallMainLink::SetDestDirType(TCustomPathSpecifier* specifier)
{
    (void)specifier;
    storeDestDirType(standardSpecifier<TpsContainerDestDir>());
}

void addShellLink(TCustomInstallShellLink* link)
{
    addTo(installer().ShellLinks, link);
}

void addMainLink(TInstallMainLink* link)
{
    addTo(installer().MainLinks, link);
}

void addShellLinkGroup(TCustomShellLinkGroup* group)
{
    addTo(installer().ShellLinkGroups, group);
}

} // namespace quil
