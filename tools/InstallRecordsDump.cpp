// SPDX-License-Identifier: MIT
#include "tools/InstallRecordsDump.h"

#include "installer/Registry.h"
#include "installer/RestartWork.h"
#include "installer/RunRecord.h"
#include "installer/UninstallRecord.h"
#include "platform/Autostart.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/PendingReplacements.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace quil {
using tools::JsonWriter;
namespace {

// Prints the installer's stored records as JSON sections, each a key with its own container, so
// the caller must have an object open. One local-machine store is opened for the whole dump and
// handed by reference to the helpers, which walk its keys; the autostart entry is read from a file
// instead. Key constants lose their leading backslashes before they are joined with subkey names.
// The restart work takes a separate path that runs the work and prints its steps.
std::string keyOf(std::string_view path)
{
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

// Adds exactly one separator without checking for one, so the key must not end in a backslash.
std::string join(std::string_view key, std::string_view name)
{
    return std::string(key) + "\\" + std::string(name);
}

// The arguments of an Exec value made of double-quoted arguments (as the installer writes them).
std::optional<std::vector<std::string>> execArguments(std::string_view exec)
{
    // Each turn of the outer loop takes one quoted argument: "/opt/a b" "50%%" gives /opt/a b and
    // 50%. An empty value gives an empty list, not nullopt.
    std::vector<std::string> argv;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        // Text outside quotes rejects the whole value, including the arguments already read.
        if (exec[i] != '"') {
            return std::nullopt;
        }
        std::string arg;
        // Starts past the opening quote and has no end condition of its own: it stops at the
        // closing quote, or fails when the text runs out first.
        for (++i;; ++i) {
            if (i >= exec.size()) {
                return std::nullopt;
            }
            // Tested before the quote, so that \" adds a quote to the argument instead of ending
            // it.
            if (exec[i] == '\\' && i + 1 < exec.size()) {
                arg.push_back(exec[++i]);
            } else if (exec[i] == '"') {
                // The break skips the loop's own increment; without this step the closing quote
                // would be taken as the opening of another argument.
                ++i;
                break;
            } else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                arg.push_back('%');
                ++i;
            } else {
                arg.push_back(exec[i]);
            }
        }
        argv.push_back(std::move(arg));
    }
    return argv;
}

void dumpAutostart(JsonWriter& j)
{
    const fs::path file = autostartEntryPath(std::string(kContinuationEntry));
    j.key("autostart");
    j.beginObject();
    // Stays unset when the read throws, so a missing entry and an unreadable one both show as
    // present false, without further fields.
    std::optional<std::string> text;
    try {
        const Bytes bytes = readFile(file, 1 << 16);
        text = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const std::exception&) {
    }
    j.field("present", text.has_value());
    if (text) {
        std::size_t start = 0;
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            // A last line without a newline runs to the end of the text; start then passes the
            // size and the loop ends.
            end = end == std::string::npos ? text->size() : end;
            const std::string_view line(text->data() + start, end - start);
            start = end + 1;
            if (line.starts_with("Exec=")) {
                j.key("argv");
                j.beginArray();
                // The desktop file's escapes are undone first, because the Exec quoting lies
                // beneath them. A value that does not parse prints as an empty array.
                for (const std::string& arg :
                     execArguments(unescapeDesktopValue(line.substr(5))).value_or(std::vector<std::string>{})) {
                    j.value(arg);
                }
                j.endArray();
            } else if (line.starts_with("TryExec=")) {
                j.field("tryExec", unescapeDesktopValue(line.substr(8)));
            }
        }
    }
    j.endObject();
}

// "subkeys": each direct subkey of the key with its values.
void writeSubkeys(JsonWriter& j, const SettingsStore& store, const std::string& key)
{
    j.key("subkeys");
    j.beginArray();
    for (const std::string& sub : store.subkeyNames(key)) {
        j.beginObject();
        j.field("name", sub);
        writeRegistryValues(j, store, join(key, sub));
        j.endObject();
    }
    j.endArray();
}

// Goes two levels down: a product's own values, then those of its direct subkeys.
void dumpUninstall(JsonWriter& j, const SettingsStore& store)
{
    const std::string root = keyOf(kUninstallKeys);
    j.key("uninstall");
    j.beginArray();
    for (const std::string& product : store.subkeyNames(root)) {
        const std::string key = join(root, product);
        j.beginObject();
        j.field("product", product);
        writeRegistryValues(j, store, key);
        writeSubkeys(j, store, key);
        j.endObject();
    }
    j.endArray();
}

} // namespace

void writeRegistryValues(JsonWriter& j, const SettingsStore& store, std::string_view key)
{
    // Indexed by the numeric value of ValueType, so the names must keep the enum's order, and a
    // new type needs an entry here or the index runs past the end.
    static const char* const kTypes[] = {"string", "expand", "integer", "binary"};
    j.key("values");
    j.beginArray();
    for (const std::string& name : store.valueNames(key)) {
        const std::optional<RegistryValue> v = store.readTyped(key, name);
        if (!v) {
            // A name whose value cannot be read is left out of the array altogether.
            continue;
        }
        j.beginObject();
        j.field("name", name);
        j.field("type", kTypes[static_cast<int>(v->type)]);
        if (v->type == ValueType::Integer) {
            j.field("value", v->asInteger());
        } else if (v->type == ValueType::Binary) {
            std::string hex;
            for (char c : v->data) {
                char buf[3];
                // The cast keeps a byte such as 0xF0 from being sign-extended where char is
                // signed: it would format as FFFFFFF0 and be cut to FF. The buffer holds two
                // digits and the terminator.
                std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(c));
                hex += buf;
            }
            j.field("value", hex);
        } else {
            j.field("value", v->data);
        }
        j.endObject();
    }
    j.endArray();
}

void dumpRecords(JsonWriter& j)
{
    const SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
    const std::string records = keyOf(kRunRecordsKey);
    j.key("runRecords");
    j.beginArray();
    for (const std::string& name : store.subkeyNames(records)) {
        const std::string key = join(records, name);
        j.beginObject();
        j.field("key", name);
        writeRegistryValues(j, store, key);
        writeSubkeys(j, store, key);
        j.endObject();
    }
    j.endArray();

    j.key("runOnce");
    // The object gives the "values" key written by the helper a place of its own.
    j.beginObject();
    writeRegistryValues(j, store, keyOf(kRunOnceKey));
    j.endObject();

    j.key("pendingReplacements");
    j.beginArray();
    for (const std::string& number : store.subkeyNames(kPendingReplacementsKey)) {
        const std::string key = join(kPendingReplacementsKey, number);
        j.beginObject();
        j.field("number", number);
        j.field("source", store.readString(key, "Source"));
        j.field("target", store.readString(key, "Target"));
        j.endObject();
    }
    j.endArray();

    dumpAutostart(j);
    dumpUninstall(j, store);
}

void dumpRestartWork(JsonWriter& j)
{
    j.key("steps");
    j.beginArray();
    // The call does the work itself and is made once, before the first step is printed.
    for (const RestartWorkStep& step : RunRestartWork()) {
        j.beginObject();
        j.field("source", step.source);
        j.field("subject", step.subject);
        j.field("outcome", step.outcome);
        j.endObject();
    }
    j.endArray();
}

} // namespace quil
