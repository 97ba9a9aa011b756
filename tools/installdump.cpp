// SPDX-License-Identifier: MIT
// installdump: runs the installer's archive, version and registry code headless and prints JSON.
//
//   installdump [--drive X=DIR]... headers ARCHIVE [--offset N]
//   installdump compress ARCHIVE [--append] [--level none|fastest|default|max] [--id N] FILE...
//   installdump extract ARCHIVE DIR [--offset N] [--overwrite MODE] [--as NAME] ENTRY...
//   installdump spread ARCHIVE DIR [--offset N] [--disk-size BYTES]
//   installdump version FILE
//   installdump decide SOURCE TARGET MODE | decide --info VERSION DATE TARGET MODE
//   installdump reg ROOT [KEY]
//   installdump tree
//   installdump config
//   installdump install --source DIR [--answers BUTTON,...] [--dest TEXT]
//   installdump paths [--switch TEXT]... [--expand TEXT]
//   installdump records
//   installdump restart-work
//   installdump trailer FILE
//   installdump filelist FILE
//   installdump download --protocol ftp|http|https --host H [--dir D] [--user U] [--sha256 HEX] NAME DEST
//
// download takes the password from QUILINST_NET_PASSWORD only, never from an argument.
//
// Native paths enter through Z: (a path already of the form "X:..." is taken as it is). A failure prints
// {"error": message} and exits with 1.
#include "core/SerialDate.h"
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/DizaCompress.h"
#include "installer/Install.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/MetaVariables.h"
#include "installer/OverwriteDecision.h"
#include "installer/PathSpecifier.h"
#include "installer/ProductConfiguration.h"
#include "installer/Registry.h"
#include "installer/ShellFolders.h"
#include "installer/VersionInfo.h"
#include "platform/OutputFile.h"
#include "platform/SettingsStore.h"
#include "tools/BuildDump.h"
#include "tools/ConfigurationDump.h"
#include "tools/InstallNetDump.h"
#include "tools/InstallRecordsDump.h"
#include "tools/JsonWriter.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using quil::tools::JsonWriter;

namespace quil {
namespace {

// Turns one command line into one call of the installer's code and prints the result as a JSON
// object. main mounts the drives, parse splits the remaining arguments into options and words, and
// run picks the command and fills the writer. Commands share the installer() state, so the drives
// have to be mounted before a path is resolved, and the tree and paths commands replace the
// configuration held there. Wrong usage and failures of the installer code both travel as
// exceptions to main, which prints the error instead of the partial document.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one command: options (with their values) and positional words.
struct Args
{
    // Keyed by the name with its dashes, as in "--offset". A repeated option keeps its last value;
    // --switch is collected apart because each of its values counts.
    std::map<std::string, std::string> options;
    std::vector<std::string> words;
    std::vector<std::string> switches; // every --switch, in order
    bool has(const std::string& name) const
    {
        return options.count(name) > 0;
    }
    // The fallback stands in only for an option that was not given; one given with an empty value
    // returns the empty text.
    std::string option(const std::string& name, const std::string& fallback = {}) const
    {
        const auto it = options.find(name);
        return it != options.end() ? it->second : fallback;
    }
};

// Splits argv from index `from` on. Names in `flags` take no value; any other argument starting
// with "--" consumes the next one, even if that starts with dashes too. With "--append" as the
// flag, "a.lzh --append --id 7 b.txt" gives the words a.lzh and b.txt, --append = "1" and --id =
// "7".
Args parse(int argc, char** argv, int from, const std::vector<std::string>& flags)
{
    Args out;
    for (int i = from; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            const bool flag = std::find(flags.begin(), flags.end(), a) != flags.end();
            // A --switch at the very end has no value, fails this test and falls through to the
            // throw below.
            if (a == "--switch" && i + 1 < argc) {
                out.switches.emplace_back(argv[++i]);
            } else if (flag) {
                out.options[a] = "1";
            } else if (i + 1 < argc) {
                out.options[a] = argv[++i];
            } else {
                throw UsageError("missing value for " + a);
            }
        } else {
            out.words.push_back(a);
        }
    }
    return out;
}

// Brings an argument into the drive-letter form the installer code takes. A relative path is
// resolved against the current directory, and "." and ".." are folded by text alone, so
// /tmp/a/../b.txt becomes Z:\tmp\b.txt.
std::string windowsPath(const std::string& arg)
{
    // Only a letter and a colon are looked for, so "C:" alone also passes unchanged. The cast is
    // needed because std::isalpha is undefined for negative char values.
    if (arg.size() >= 2 && std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':') {
        return arg;
    }
    std::string native = fs::absolute(arg).lexically_normal().string();
    for (char& c : native) {
        c = c == '/' ? '\\' : c;
    }
    return "Z:" + native;
}

// Formats a serial date in the machine's local time zone, so the text can differ between machines
// where the raw number does not. A serial that fromSerialDate cannot convert gives an empty text.
std::string dateText(double serial)
{
    const std::optional<std::int64_t> t = fromSerialDate(serial);
    if (!t) {
        return "";
    }
    const auto tt = static_cast<std::time_t>(*t);
    std::tm local{};
    ::localtime_r(&tt, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// Maps the command line's mode word to the enumeration. The match is exact and case-sensitive, and
// an unknown word throws rather than falling back to a default.
TOverwriteType overwriteMode(const std::string& name)
{
    static const std::map<std::string, TOverwriteType> modes = {
        {"always", TOverwriteType::owAlways},           {"never", TOverwriteType::owNever},
        {"version", TOverwriteType::owVersion},         {"date", TOverwriteType::owDate},
        {"versiondate", TOverwriteType::owVersionDate},
    };
    const auto it = modes.find(name);
    if (it == modes.end()) {
        throw UsageError("unknown overwrite mode " + name);
    }
    return it->second;
}

// Writes one member's header into the object the caller has opened. The date goes out both as the
// raw serial and as text, so a serial without a text form can still be seen.
void headerFields(JsonWriter& j, const TFileHeader& h)
{
    j.field("sequence", h.Sequence());
    j.field("date", h.FileDate());
    j.field("dateText", dateText(h.FileDate()));
    j.field("lastDisk", static_cast<int>(h.LastDisk()));
    j.field("dataEnd", h.DataEnd());
    j.field("sourcePath", h.SourcePath());
    j.field("nextHeader", h.NextHeader());
    j.field("uncompressedSize", h.UncompressedSize());
    j.field("dataStart", h.DataStart());
    j.field("archiveSize", h.ArchiveSize());
    j.field("firstDisk", static_cast<int>(h.FirstDisk()));
    j.field("uniqueID", h.UniqueID());
    j.field("fileVersion", h.FileVersion());
}

// Serves both the headers command and compress, which ends by listing the archive it has just
// written. ReadHeaders has to come first, since the count, the layout and the members are taken
// from what it read.
void headers(TDizaCompress& archive, JsonWriter& j)
{
    archive.ReadHeaders();
    j.field("count", archive.FileCount());
    j.field("layout", static_cast<int>(archive.headers().layout));
    j.key("members");
    j.beginArray();
    for (int i = 0; i < archive.FileCount(); ++i) {
        j.beginObject();
        headerFields(j, archive.headers().GetFileHeaders(i));
        j.endObject();
    }
    j.endArray();
}

// A path the tree computes, or the failure that computing it raised.
template <typename Fn> void pathField(JsonWriter& j, const std::string& name, Fn compute, bool withNative)
{
    // A failure is recorded under name + "Error" and the dump goes on, so one path that cannot be
    // computed does not cost the rest of the output. If the native lookup throws after the path
    // was written, both keys appear.
    try {
        const std::string path = compute();
        j.field(name, path);
        if (withNative) {
            const auto native = installer().drives.toNative(path);
            // A path for which the drive map has no native counterpart is written as an empty
            // text, not left out.
            j.field(name + "Native", native ? native->string() : std::string());
        }
    } catch (const std::exception& e) {
        j.field(name + "Error", std::string(e.what()));
    }
}

// Writes an object and, by calling itself, all its descendants depth first. The dynamic casts
// decide which extra keys an object gets: files add an ID and a source, and TFileRelated objects
// add an archive path.
void dumpObject(JsonWriter& j, TInstallObject& object)
{
    j.beginObject();
    j.field("name", object.Name());
    j.field("class", std::string(object.className()));
    // Stays 0 when RegisteredType throws, so an object without a usable type is still listed.
    int type = 0;
    try {
        type = object.RegisteredType();
    } catch (const std::exception&) {
    }
    j.field("registeredType", type);
    j.field("include", object.Include);
    j.key("installTypes");
    j.beginArray();
    static const char* const kTypes[] = {"itFull", "itDefault", "itCompact", "itCustom"};
    // The loop index is cast to TInstallType, so the names in kTypes must stay in the order of the
    // enumeration's values.
    for (int t = 0; t < 4; ++t) {
        if (object.InstallTypes().contains(static_cast<TInstallType>(t))) {
            j.value(kTypes[t]);
        }
    }
    j.endArray();
    auto* file = dynamic_cast<TCustomInstallFile*>(&object);
    // A file object is asked for its destinationPath, while any other object can only give its
    // destination directory; both go under the same key.
    if (file != nullptr) {
        pathField(
            j, "destination", [file] { return file->destinationPath(); }, true);
    } else {
        pathField(
            j, "destination", [&object] { return object.GetDestinationDir(); }, true);
    }
    if (auto* related = dynamic_cast<TFileRelated*>(&object)) {
        pathField(
            j, "archive", [related] { return related->GetArchivePath(); }, false);
    }
    if (file != nullptr) {
        j.field("uniqueID", file->UniqueID());
        j.field("source", file->IncludeFromDir() + "\\" + file->FileName());
    }
    j.key("children");
    j.beginArray();
    for (TInstallObject* child : object.children()) {
        dumpObject(j, *child);
    }
    j.endArray();
    j.endObject();
}

// The product's configuration, loaded with an empty command line; nothing is installed.
void dumpTree(JsonWriter& j)
{
    // The command line lives in the shared installer state, so it is emptied before the
    // configuration is built.
    installer().commandLine.clear();
    installer().configuration = std::make_unique<ConfigurationForm>();
    BuildProductConfiguration(*installer().configuration);
    // Read only after BuildProductConfiguration has run on the new form; a null pointer here is
    // reported as an error before the tree is begun.
    TCustomInstall* install = installer().install;
    if (install == nullptr) {
        throw std::runtime_error("the configuration holds no TInstall");
    }
    j.key("tree");
    dumpObject(j, *install);
}

// Every standard specifier's path for a bare TInstall started with the switches, the shell folders and
// an expansion.
void dumpPaths(JsonWriter& j, const std::vector<std::string>& switches, const std::optional<std::string>& expand)
{
    // The switches have to be in place before startUp runs, or the install object would start
    // without them.
    installer().commandLine = switches;
    installer().configuration = std::make_unique<ConfigurationForm>();
    auto& install = installer().configuration->create<TInstall>();
    install.setName("Install1");
    install.startUp();
    j.key("specifiers");
    j.beginArray();
    for (int i = 0; i < installer().PathSpecifierClasses.Count(); ++i) {
        const PathSpecifierClass& cls = installer().PathSpecifierClasses.Items(i);
        TCustomPathSpecifier* specifier = installer().StandardPathSpecifiers.FindByClass(cls);
        j.beginObject();
        j.field("name", std::string(cls.defaultName));
        // Each specifier is computed on its own through pathField, so one that throws leaves a
        // "pathError" in its entry and the loop continues.
        pathField(
            j, "path", [&] { return specifier->GetPath(&install); }, true);
        j.endObject();
    }
    j.endArray();
    j.key("shellFolders");
    j.beginObject();
    pathField(
        j, "StartMenu", [] { return GetStartMenuDir(); }, true);
    pathField(
        j, "Programs", [] { return GetProgramsMenuDir(); }, true);
    pathField(
        j, "Desktop", [] { return GetDesktopDir(); }, true);
    pathField(
        j, "Startup", [] { return GetStartupDir(); }, true);
    pathField(
        j, "ProgramFiles", [] { return GetProgramFilesDir(); }, true);
    pathField(
        j, "CommonFiles", [] { return GetCommonFilesDir(); }, true);
    j.endObject();
    // Tests whether the option was given, not whether it has text: an empty --expand still writes
    // "expanded".
    if (expand) {
        j.field("expanded", ExpandMetaVariables(*expand, &install));
    }
}

// Runs exactly one command and writes its keys into the object main has opened. Option values are
// converted where they are used, so a malformed number throws from std::stoi, std::stoll,
// std::stoull or std::stod and ends the command as an error.
void run(const std::string& command, const Args& a, JsonWriter& j)
{
    // Checks a minimum only, which guards the a.words[...] accesses that follow; surplus words are
    // not rejected.
    const auto need = [&](std::size_t n) {
        if (a.words.size() < n) {
            throw UsageError(command + " needs " + std::to_string(n) + " arguments");
        }
    };
    if (command == "headers") {
        need(1);
        TDizaCompress archive;
        archive.setCompressedFile(windowsPath(a.words[0]));
        archive.Offset = std::stoll(a.option("--offset", "0"));
        headers(archive, j);
    } else if (command == "compress") {
        need(2);
        static const std::map<std::string, TCompressionLevel> levels = {
            {"none", TCompressionLevel::colNone},
            {"fastest", TCompressionLevel::colFastest},
            {"default", TCompressionLevel::colDefault},
            {"max", TCompressionLevel::colMax},
        };
        TDizaCompress archive;
        archive.setCompressedFile(windowsPath(a.words[0]));
        // With no --level the search is for "max", so only a level that was given and is not in
        // the table reaches the throw.
        const auto level = levels.find(a.option("--level", "max"));
        if (level == levels.end()) {
            throw UsageError("unknown level " + a.option("--level"));
        }
        archive.CompressionLevel = level->second;
        std::vector<std::string> files;
        // Word 0 is the archive, so the files start at 1: the words "a.lzh x y" compress x and y.
        for (std::size_t i = 1; i < a.words.size(); ++i) {
            files.push_back(windowsPath(a.words[i]));
        }
        archive.setFilesToProcess(files);
        archive.Compress(a.has("--append"), std::stoi(a.option("--id", "0")));
        headers(archive, j);
    } else if (command == "extract") {
        need(3);
        TDizaCompress archive;
        archive.setCompressedFile(windowsPath(a.words[0]));
        archive.Offset = std::stoll(a.option("--offset", "0"));
        archive.ExtractDirectory = windowsPath(a.words[1]);
        archive.Overwrite = overwriteMode(a.option("--overwrite", "always"));
        archive.TargetName = a.option("--as");
        // Entry names are passed as typed, without windowsPath, because they name members of the
        // archive and not files on disk. need(3) guarantees at least one.
        archive.setFilesToProcess({a.words.begin() + 2, a.words.end()});
        std::vector<std::string> done;
        // Set before Extract, which reports through it. Only reports marked Done are kept, so
        // progress reports of an unfinished file add no name.
        archive.OnStatus = [&](TDizaCompress&, const TlzhFileStats& s) {
            if (s.Done) {
                done.push_back(s.FileName);
            }
        };
        archive.Extract();
        j.key("done");
        j.beginArray();
        for (const std::string& name : done) {
            j.value(name);
        }
        j.endArray();
    } else if (command == "spread") {
        need(2);
        TDizaCompress archive;
        archive.setCompressedFile(windowsPath(a.words[0]));
        archive.Offset = std::stoll(a.option("--offset", "0"));
        const std::string folder = windowsPath(a.words[1]);
        // Stays empty without --disk-size. Declared outside the if so that the limit is still in
        // force while SpreadToDisks writes.
        std::optional<ScopedWriteQuota> quota;
        if (a.has("--disk-size")) {
            quota.emplace(*installer().drives.toNative(folder), std::stoull(a.option("--disk-size")));
        }
        // Starts at 1 because the first disk counts even if the handler is never called. The
        // handler keeps the highest number it is told: after calls with 2 and 3 the result is 3.
        int disks = 1;
        archive.OnNewDisk = [&](TDizaCompress&, int disk, std::string&) {
            disks = std::max(disks, disk);
            if (quota) {
                quota->reset(); // the next disk is empty
            }
        };
        archive.SpreadToDisks(folder, "files.1");
        j.field("disks", disks);
    } else if (command == "version") {
        need(1);
        // A reference to the installer's shared version resource; the file name must be set before
        // the resource and its fields are queried.
        TVersionResource& v = *installer().versionResource;
        v.setFileName(windowsPath(a.words[0]));
        j.field("resource", v.hasResource());
        const TVersionInfo& i = v.VersionInfo();
        // Pointers into the version info, so the strings are not copied into the table. The
        // table's order is the order of the keys in the output.
        const std::pair<const char*, const std::string*> fields[] = {
            {"Comment", &i.Comment},
            {"CompanyName", &i.CompanyName},
            {"FileDescription", &i.FileDescription},
            {"FileVersion", &i.FileVersion},
            {"InternalName", &i.InternalName},
            {"LegalCopyright", &i.LegalCopyright},
            {"LegalTradeMarks", &i.LegalTradeMarks},
            {"OriginalFileName", &i.OriginalFileName},
            {"PrivateBuild", &i.PrivateBuild},
            {"ProductName", &i.ProductName},
            {"ProductVersion", &i.ProductVersion},
            {"SpecialBuild", &i.SpecialBuild},
            {"FileOS", &i.FileOS},
            {"FileType", &i.FileType},
            {"FileSubType", &i.FileSubType},
        };
        for (const auto& [name, value] : fields) {
            j.field(name, *value);
        }
        // The key is left out when the resource gives no primary language, so 0 is not printed in
        // its place.
        if (v.primaryLanguage()) {
            j.field("primaryLanguage", static_cast<int>(*v.primaryLanguage()));
        }
    } else if (command == "decide") {
        Decision d = Decision::Error;
        if (a.has("--info")) {
            // --info takes VERSION; the date is the first word, then TARGET and MODE.
            need(3);
            // parse has already taken VERSION as the value of --info, so "--info 1.2 36526
            // C:\a.dll date" leaves the words 36526, C:\a.dll and date. The date is a serial
            // number, read with std::stod, not a calendar text.
            d = IsFileNewerByInfo(*installer().versionResource, a.option("--info"), windowsPath(a.words[1]),
                                  overwriteMode(a.words[2]), std::stod(a.words[0]));
        } else {
            need(3);
            // Here both sides are files, so source and target go through windowsPath and no
            // version or date comes from the command line.
            d = IsFileNewerByName(*installer().versionResource, windowsPath(a.words[0]), windowsPath(a.words[1]),
                                  overwriteMode(a.words[2]));
        }
        j.field("decision", static_cast<int>(d));
    } else if (command == "reg") {
        need(1);
        const int index = std::stoi(a.words[0]);
        // Has to precede the cast below, which would otherwise produce a RegistryRoot outside the
        // enumeration's roots.
        if (index < 0 || index >= kRegistryRootCount) {
            throw UsageError("a root is 0..5");
        }
        const SettingsStore store = SettingsStore::forRoot(static_cast<RegistryRoot>(index));
        // Without a KEY word the empty key stands for the root itself, which the "exists" field
        // below reports as present without asking the store.
        const std::string key = a.words.size() > 1 ? a.words[1] : std::string();
        j.field("file", store.file().string());
        j.field("exists", key.empty() || store.keyExists(key));
        writeRegistryValues(j, store, key);
        j.key("subkeys");
        j.beginArray();
        for (const std::string& name : store.subkeyNames(key)) {
            j.value(name);
        }
        j.endArray();
    } else if (command == "records") {
        dumpRecords(j);
    } else if (command == "restart-work") {
        dumpRestartWork(j);
    } else if (command == "tree") {
        dumpTree(j);
    } else if (command == "config") {
        dumpConfiguration(j);
    } else if (command == "install") {
        if (!a.has("--source")) {
            throw UsageError("install needs --source DIR");
        }
        std::vector<std::string> answers;
        // Splits at commas and keeps empty parts in between: "Yes,,No" gives three answers, the
        // second empty. With no --answers the stream is empty and so is the list.
        std::istringstream list(a.option("--answers"));
        for (std::string answer; std::getline(list, answer, ',');) {
            answers.push_back(answer);
        }
        // A missing --dest is passed as nullopt, which keeps it apart from a --dest given with an
        // empty text.
        runConfiguredInstall(j, windowsPath(a.option("--source")), answers,
                             a.has("--dest") ? std::optional<std::string>(a.option("--dest")) : std::nullopt);
    } else if (command == "trailer") {
        need(1);
        // The file name is passed on as typed here and for filelist, not turned into a drive path
        // as for most other commands.
        dumpTrailer(j, a.words[0]);
    } else if (command == "filelist") {
        need(1);
        dumpFileList(j, a.words[0]);
    } else if (command == "paths") {
        dumpPaths(j, a.switches, a.has("--expand") ? std::optional<std::string>(a.option("--expand")) : std::nullopt);
    } else if (command == "download") {
        need(2);
        // Gets the whole option map, so the network options are looked up by their dashed names
        // there and not checked here.
        dumpDownload(j, a.options, a.words[0], a.words[1]);
    } else {
        throw UsageError("unknown command " + command);
    }
}

} // namespace
} // namespace quil

// Drives the run: installs the recording UI, mounts the drives, runs one command and prints its
// document. Exits with 0 on success and 1 on any standard exception, wrong usage included.
int main(int argc, char** argv)
{
    using namespace quil;
    RecordingUi recording; // nothing is shown
    // Declared after the recorder it refers to, so it is destroyed first and the port does not
    // outlive its target.
    const ScopedPort<UiPort> installedUi(recording);
    // The document is kept until the command has succeeded, so a failure prints only the error.
    std::ostringstream document;
    try {
        JsonWriter j(document);
        j.beginObject();
        int first = 1;
        // Drive options count only in front of the command; after it, parse would treat --drive as
        // an ordinary option and mount nothing. A --drive without a value ends the loop and is
        // then taken as the command name, which run rejects.
        while (first + 1 < argc && std::string(argv[first]) == "--drive") {
            const std::string mountText = argv[first + 1];
            // The shortest valid form has three characters: in "C=/" the letter is at 0, the
            // equals sign at 1 and the directory starts at 2.
            if (mountText.size() < 3 || mountText[1] != '=') {
                throw UsageError("--drive takes X=DIR");
            }
            installer().drives.mount(mountText[0], fs::absolute(mountText.substr(2)));
            first += 2;
        }
        if (first >= argc) {
            throw UsageError("usage: installdump [--drive X=DIR]... COMMAND ...");
        }
        const std::string command = argv[first];
        // Only --append is declared as valueless, so a new option without a value must be added to
        // this list or it will swallow the next argument.
        run(command, parse(argc, argv, first + 1, {"--append"}), j);
        j.endObject();
    } catch (const std::exception& e) {
        {
            // Writes straight to standard output with a writer of its own, since the one above may
            // have been stopped in the middle of an object or array.
            JsonWriter err(std::cout);
            err.beginObject();
            err.field("error", std::string(e.what()));
            err.endObject();
        }
        return 1;
    }
    // Reached only when the command returned normally and its object was closed, so standard
    // output gets a whole document or, from the handler, just the error.
    std::cout << document.str();
    return 0;
}
