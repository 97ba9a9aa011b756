// SPDX-License-Identifier: MIT
#include "tools/ConfigurationDump.h"

#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/DialogManager.h"
#include "installer/HeadlessApplication.h"
#include "installer/HeadlessInstallerView.h"
#include "installer/Install.h"
#include "installer/InstallDialogs.h"
#include "installer/InstallFile.h"
#include "installer/InstallGroup.h"
#include "installer/InstallerState.h"
#include "installer/PathSpecifier.h"
#include "installer/ProductConfiguration.h"
#include "installer/PsFileContainer.h"
#include "installer/ShellFolders.h"
#include "installer/ShellLinks.h"
#include "installer/TTranslator.h"
#include "installer/UninstallRecord.h"
#include "platform/ProgramDir.h"
#include "platform/SettingsStore.h"
#include "tools/InstallRecordsDump.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quil {
namespace {

// Writes the installer's configuration, or the outcome of a headless run of it, as JSON.
// dumpConfiguration builds a new form in the shared installer() state and passes each component to
// componentFields, which tests its class with dynamic_cast and adds the fields of every layer that
// matches. runConfiguredInstall builds the same form, activates the headless application with
// scripted answers, and then reports messages, wizard calls, recorded files and the uninstall
// record. Both set the command line and publish the shell folders before they build, and both
// replace the form held before.
constexpr const char* kInstallTypeNames[] = {"itFull", "itDefault", "itCompact", "itCustom"};
// The name tables are indexed by the enum's integer value, so their entries must stay in the
// enum's order.
constexpr const char* kOverwriteNames[] = {"owAlways", "owNever", "owVersion", "owDate", "owVersionDate"};
constexpr const char* kDistributeNames[] = {"dtTraditional", "dtWeb", "dtTraditionalNet"};

// An unset link becomes an empty string, which keeps the field present in the output.
std::string nameOf(const Component* component)
{
    return component != nullptr ? component->Name() : std::string();
}

std::string specifierName(TCustomPathSpecifier* specifier)
{
    if (specifier == nullptr) {
        return "";
    }
    // A specifier without a name of its own is shown under its default name.
    return specifier->Name().empty() ? std::string(specifier->DefaultName()) : specifier->Name();
}

// A Windows path the configuration computes, its native form, or the failure computing it raised.
template <typename Fn> void pathField(JsonWriter& j, const std::string& name, Fn compute)
{
    // The path is computed inside the try block, so a failure becomes a field and the dump goes
    // on. For "destination" the output has "destination" and "destinationNative", or
    // "destinationError". If the conversion to a native path throws, the path is already written
    // and the error follows it.
    try {
        const std::string path = compute();
        j.field(name, path);
        const auto native = installer().drives.toNative(path);
        // A path that maps to no native one is written as an empty string.
        j.field(name + "Native", native ? native->string() : std::string());
    } catch (const std::exception& e) {
        j.field(name + "Error", std::string(e.what()));
    }
}

void containerFields(JsonWriter& j, TInstallContainer& container)
{
    // The top container need not be an install object, and then it has no parent to name.
    if (auto* object = dynamic_cast<TInstallObject*>(&container)) {
        j.field("container", nameOf(object->Container()));
    }
    // Asking for the registered type can throw; the message takes the field's place and the
    // remaining fields are still written.
    try {
        j.field("registeredType", container.RegisteredType());
    } catch (const std::exception& e) {
        j.field("registeredTypeError", std::string(e.what()));
    }
    j.key("children");
    j.beginArray();
    for (TInstallObject* child : container.children()) {
        j.value(child->Name());
    }
    j.endArray();
    j.field("include", container.Include);
    j.key("installTypes");
    j.beginArray();
    // The bound must match the length of kInstallTypeNames, which the loop indexes.
    for (int t = 0; t < 4; ++t) {
        if (container.InstallTypes().contains(static_cast<TInstallType>(t))) {
            j.value(kInstallTypeNames[t]);
        }
    }
    j.endArray();
    j.field("destDir", container.DestDir());
    j.field("destDirType", specifierName(container.DestDirType()));
    // A negative order is left out of the output.
    if (container.Order() >= 0) {
        j.field("order", container.Order());
    }
}

// A built-in picture by its name, encoded bytes by their size.
std::string pictureText(const Picture& picture)
{
    if (picture.isBuiltIn()) {
        return picture.name();
    }
    // Encoded bytes are summed up by their count, for example "2048 bytes", and no picture gives
    // an empty string.
    return picture.empty() ? std::string() : std::to_string(picture.bytes().size()) + " bytes";
}

// Accepts any component and adds nothing when it is neither a dialog manager nor a dialog. The two
// casts are independent of each other.
void dialogFields(JsonWriter& j, Component& component)
{
    static constexpr const char* kManagerTypes[] = {"dmBeforeInstall",   "dmAfterGoodInstall", "dmAfterBadInstall",
                                                    "dmDuringCopyFiles", "dmChangeDisk",       "dmReboot"};
    if (auto* manager = dynamic_cast<TDialogManager*>(&component)) {
        j.field("managerType", kManagerTypes[static_cast<int>(manager->ManagerType)]);
        j.field("relativeLeftOffset", manager->RelativeLeftOffset);
        j.field("relativeTopOffset", manager->RelativeTopOffset);
        j.key("dialogs");
        j.beginArray();
        for (const TCustomBaseInstallDlg* dialog : manager->dialogs()) {
            j.value(dialog->Name());
        }
        j.endArray();
    }
    if (auto* dialog = dynamic_cast<TCustomBaseInstallDlg*>(&component)) {
        j.field("dialogManager", nameOf(dialog->DialogManager()));
        j.field("relativeLeftOffset", dialog->RelativeLeftOffset);
        j.field("relativeTopOffset", dialog->RelativeTopOffset);
        j.field("themeBitmap", pictureText(dialog->ThemeBitmap()));
    }
}

// Adds to the component's open object; the product information and build settings become nested
// objects that are closed again here.
void installFields(JsonWriter& j, TCustomInstall& install)
{
    j.key("information");
    j.beginObject();
    j.field("companyName", install.Information.CompanyName);
    j.field("productName", install.Information.ProductName);
    j.field("version", install.Information.Version);
    j.endObject();
    j.field("autoMaximizeWindow", install.AutoMaximizeWindow());
    j.field("runAutomatic", install.RunAutomatic);
    j.field("distributeType", kDistributeNames[static_cast<int>(install.DistributeType())]);
    j.field("useLoadingProgram", install.UseLoadingProgram());
    j.field("hideMainForm", install.HideMainForm());
    j.field("reboot", install.Reboot);
    j.field("dialogThemeBitmap", pictureText(install.DialogThemeBitmap));
    j.key("buildInfo");
    j.beginObject();
    j.field("addUninstallOnCreate", install.BuildInfo.AddUninstallOnCreate);
    j.field("buildDirectory", install.BuildInfo.BuildDirectory);
    j.field("ocxName", install.BuildInfo.OCXName);
    j.field("signCode", install.BuildInfo.SignCode);
    j.endObject();
}

void shortcutFields(JsonWriter& j, TCustomInstallShellLink& link)
{
    static constexpr const char* kMethods[] = {"mtAutoDetect", "mtShellLinkInterface", "mtProgramManager"};
    j.field("linkName", link.LinkName());
    j.field("method", kMethods[static_cast<int>(link.Method)]);
    j.field("objectLink", nameOf(link.ObjectLink()));
    j.field("objectLocation", link.ObjectLocation());
    j.field("objectLocationType", specifierName(link.ObjectLocationType()));
    j.field("hotKey", static_cast<int>(link.HotKey));
    j.field("iconIndex", link.IconIndex);
    j.field("parameters", link.Parameters);
    // Both paths are handed over as lambdas and not as values, so that an exception from computing
    // them is raised inside pathField and caught there.
    pathField(j, "launcher", [&link] { return link.LauncherPath(); });
    pathField(j, "target", [&link] { return link.GetTargetPath(); });
}

// Goes from general fields to special ones, and expects the caller to have opened the object and
// to close it. Several branches can apply to one component, since its class may inherit from more
// than one of the tested types.
void componentFields(JsonWriter& j, Component& component)
{
    j.field("name", component.Name());
    j.field("class", std::string(component.className()));
    // Zero is the plain case and is left out.
    if (component.Tag != 0) {
        j.field("tag", component.Tag);
    }
    if (auto* translator = dynamic_cast<TTranslator*>(&component)) {
        // Any language other than ylUser is reported as "ylEnglish".
        j.field("targetLanguage", translator->TargetLanguage() == TDizaLanguage::ylUser ? "ylUser" : "ylEnglish");
        j.key("fonts");
        j.beginObject();
        for (const auto& [language, label] :
             {std::pair{TDizaLanguage::ylUser, "ylUser"}, std::pair{TDizaLanguage::ylEnglish, "ylEnglish"}}) {
            const LanguageFont& font = translator->Font(language);
            j.key(label);
            j.beginObject();
            j.field("family", font.family);
            j.field("height", font.height);
            j.endObject();
        }
        j.endObject();
    }
    // Tested before the return below, because a path specifier need not be an install container.
    if (auto* specifier = dynamic_cast<TpsFileContainer*>(&component)) {
        j.field("fileContainer", nameOf(specifier->FileContainer()));
    }
    auto* container = dynamic_cast<TInstallContainer*>(&component);
    // What follows needs a container; other components end with the fields written so far.
    if (container == nullptr) {
        return;
    }
    containerFields(j, *container);
    if (auto* install = dynamic_cast<TCustomInstall*>(&component)) {
        installFields(j, *install);
    }
    if (auto* related = dynamic_cast<TFileRelated*>(&component)) {
        j.field("archiveFileType", specifierName(related->ArchiveFileType()));
        j.field("net", related->Net());
    }
    if (auto* files = dynamic_cast<TFileContainer*>(&component)) {
        j.field("description", files->Description);
        j.field("pathSpecifier", nameOf(files->pathSpecifier()));
    }
    dialogFields(j, component);
    if (auto* link = dynamic_cast<TCustomInstallShellLink*>(&component)) {
        shortcutFields(j, *link);
    }
    // A file has a full destination path including its name. The else branch belongs to this test
    // alone, so shortcuts and dialogs also get a "destination", which is their directory.
    if (auto* file = dynamic_cast<TCustomInstallFile*>(&component)) {
        j.field("fileName", file->FileName());
        j.field("includeFromDir", file->IncludeFromDir());
        j.field("destName", file->DestName());
        j.field("overwriteMode", kOverwriteNames[static_cast<int>(file->OverwriteMode)]);
        j.field("uniqueID", file->UniqueID());
        pathField(j, "destination", [file] { return file->destinationPath(); });
    } else {
        pathField(j, "destination", [container] { return container->GetDestinationDir(); });
    }
}

} // namespace

void dumpConfiguration(JsonWriter& j)
{
    // Arguments left from earlier use of the shared state must not influence the configuration.
    installer().commandLine.clear();
    publishShellFolders();
    // The form is stored in the shared state before it is filled, so code that looks it up there
    // during the build finds it.
    installer().configuration = std::make_unique<ConfigurationForm>();
    ConfigurationForm& form = *installer().configuration;
    BuildProductConfiguration(form);
    // Building is expected to register the install component; without one the function stops
    // before any JSON is written.
    if (installer().install == nullptr) {
        throw std::runtime_error("the configuration holds no TInstall");
    }
    j.key("form");
    j.beginObject();
    j.field("name", form.Name());
    j.field("caption", form.Caption);
    j.field("width", form.Width);
    j.field("height", form.Height);
    j.endObject();
    j.key("components");
    j.beginArray();
    for (int i = 0; i < form.ComponentCount(); ++i) {
        j.beginObject();
        componentFields(j, *form.Components(i));
        j.endObject();
    }
    j.endArray();
}

} // namespace quil

namespace quil {
namespace {

// Every "File<n>" of the record's "Files" subkeys, in order.
std::vector<std::string> recordedFiles(const SettingsStore& machine, const std::string& key)
{
    std::vector<std::string> files;
    // The first subkey is "Files" without a number and the next ones are "Files1", "Files2" and so
    // on. A missing subkey adds nothing and the loop goes on.
    for (int sub = 0; sub < kUninstallFileKeys; ++sub) {
        const std::string filesKey = key + "\\Files" + (sub == 0 ? std::string() : std::to_string(sub));
        // Numbering starts at 1 in each subkey and the first gap ends it: with File1, File2 and
        // File4 present, File4 is not listed.
        for (int n = 1;; ++n) {
            const auto value = machine.readValue(filesKey, "File" + std::to_string(n));
            if (!value) {
                break;
            }
            files.push_back(*value);
        }
    }
    return files;
}

} // namespace

// Prepares the shared state, runs the install to its end or its failure, and then reads the
// results back from the view, the ui, the registry store and the disk. A failed run is reported in
// the same layout as a good one.
void runConfiguredInstall(JsonWriter& j, const std::string& source, const std::vector<std::string>& answers,
                          const std::optional<std::string>& destination)
{
    installer().commandLine = {"-s" + source};
    // The run record names the running program, as it names the installer.
    installer().installerProgram = runningExecutable();
    publishShellFolders();
    // The scripted answers and the call log exist just in the headless classes, so any other view
    // or application is refused before the run.
    auto* view = dynamic_cast<HeadlessInstallerView*>(installer().view.get());
    auto* application = dynamic_cast<HeadlessApplication*>(installer().application.get());
    if (view == nullptr || application == nullptr) {
        throw std::runtime_error("the installer has no headless view");
    }
    // Filled before activate(), which uses up the presses as the wizard asks for them.
    view->presses.assign(answers.begin(), answers.end());
    view->typeDestDir = destination;
    installer().configuration = std::make_unique<ConfigurationForm>();
    // Keeps the exception's text, so that everything after the run is still reported.
    std::string failure;
    try {
        BuildProductConfiguration(*installer().configuration);
        application->activate();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Read after the run, since building may have failed before an install was registered; the
    // exit code is then 1.
    TCustomInstall* install = installer().install;
    j.field("exitCode", install != nullptr ? install->exitCode : 1);
    if (!failure.empty()) {
        j.field("failure", failure);
    }
    j.key("boxes");
    j.beginArray();
    // With a ui that does not record, the array stays empty.
    if (auto* recording = dynamic_cast<RecordingUi*>(&ui())) {
        for (const RecordingUi::Message& message : recording->messages) {
            j.value(message.text);
        }
    }
    j.endArray();
    // What the wizard was asked, a run of equal calls (the progress window's refreshes) as one line.
    j.key("wizard");
    j.beginArray();
    // For the calls A, B, B, B, C the second round starts at 1 and stops at 4, giving "B (3
    // times)"; A and C are written unchanged. Setting i to the end of the run moves the loop on.
    for (std::size_t i = 0; i < view->calls.size();) {
        std::size_t same = i + 1;
        while (same < view->calls.size() && view->calls[same] == view->calls[i]) {
            ++same;
        }
        j.value(same - i == 1 ? view->calls[i] : view->calls[i] + " (" + std::to_string(same - i) + " times)");
        i = same;
    }
    j.endArray();

    // Without an install the product name is not available, so a fixed name supplies the key to
    // look under.
    std::string key =
        uninstallKey(install != nullptr ? install->Information.ProductName : std::string("ZELK Rosterkeep"));
    // Strips leading backslashes, as in "\Software\X" to "Software\X"; a key without them stays as
    // it is.
    key.erase(0, key.find_first_not_of('\\'));
    const SettingsStore machine = SettingsStore::forRoot(RegistryRoot::LocalMachine);
    j.key("files");
    j.beginArray();
    // The list comes from the uninstall record and is compared with the disk, so a file that was
    // recorded but is absent shows up with "exists" false.
    for (const std::string& file : recordedFiles(machine, key)) {
        j.beginObject();
        j.field("path", file);
        const auto native = installer().drives.toNative(file);
        j.field("native", native ? native->string() : std::string());
        std::error_code error;
        // The native path is tested first, since an empty optional must not be dereferenced. The
        // overload with an error code returns false on failure where the other one would throw.
        j.field("exists", native && std::filesystem::exists(*native, error));
        j.endObject();
    }
    j.endArray();
    j.key("uninstallRecord");
    j.beginObject();
    j.field("exists", machine.keyExists(key));
    // The record's own values come first, then one level of subkeys; anything nested deeper is not
    // written.
    writeRegistryValues(j, machine, key);
    j.key("subkeys");
    j.beginObject();
    for (const std::string& name : machine.subkeyNames(key)) {
        j.key(name);
        j.beginObject();
        writeRegistryValues(j, machine, key + "\\" + name);
        j.endObject();
    }
    j.endObject();
    j.endObject();
}

} // namespace quil
