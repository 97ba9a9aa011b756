// SPDX-License-Identifier: MIT
#include "installer/UninstallRecord.h"

#include "core/Error.h"
#include "installer/Exceptions.h"
#include "platform/SettingsStore.h"

#include <charconv>
#include <optional>

namespace quil {
namespace {

// Writes a product's uninstall record through the settings store. File and ActiveX entries share
// one path: addEntry reads the subkey's "Entries" counter, works out the next number and hands
// over the entry and the new counter in a single update. File entries move on to the next "Files"
// subkey when one refuses, while ActiveX entries have a single subkey and fail at once. Failures
// of the store come out as EIRCannotWriteValue, naming the key, the value's name and its text.
constexpr std::string_view kCannotWrite = "Cannot install into registry. Key: %s Ident: %s Value %s";

EIRCannotWriteValue cannotWrite(std::string_view key, std::string_view name, std::string_view value)
{
    return EIRCannotWriteValue(formatMessage(kCannotWrite, {key, name, value}));
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // A character that is no blank exists here, so the search from the end succeeds too: for " 12
    // " first is 1, the last is 2 and the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The next entry number of a subkey: "Entries" (0 when missing) + 1; none when it is no decimal number.
std::optional<long> nextEntry(const std::optional<RegistryValue>& entries)
{
    if (!entries) {
        return 1;
    }
    if (!entries->isText()) {
        return std::nullopt;
    }
    const std::string_view text = trimmed(entries->data);
    long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be one number in range: "12" gives 13, while "12a", "-1" and "999999999"
    // give none. The next number therefore never exceeds 999999999.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || n < 0 || n >= 999'999'999) {
        return std::nullopt;
    }
    return n + 1;
}

// The entry a subkey's "Entries" gives: "File<n>" with n, or the failure to raise when it is no number.
struct NextEntry
{
    std::string name;
    long number = 0;
    // When this is set, name and number hold nothing usable, so it has to be tested before them.
    std::optional<EIRCannotWriteValue> failure;
};

NextEntry nextEntry(std::string_view subkey, const std::optional<RegistryValue>& entries)
{
    const std::optional<long> n = nextEntry(entries);
    if (!n) {
        // A missing "Entries" counts as 0 and gives 1, so entries holds a value whenever this line
        // is reached.
        return {{}, 0, cannotWrite(subkey, "Entries", entries->isText() ? entries->data : std::string())};
    }
    return {"File" + std::to_string(*n), *n, std::nullopt};
}

// Adds "File<n>" and "Entries" = n under one subkey: one read and one replacement of the file, under its
// lock, so two installs never take the same number.
void addEntry(std::string_view subkey, std::string_view value)
{
    SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
    // Lives outside the callback, because the handler and the check after the update both need
    // what was found there.
    std::optional<NextEntry> next;
    try {
        store.updateStrings(subkey, [&](const SettingsStore::ValueReader& read) {
            next = nextEntry(subkey, read("Entries"));
            if (next->failure) {
                // Nothing is handed over to be written; the failure is raised once updateStrings
                // has returned.
                return std::vector<SettingsStore::NamedValue>{};
            }
            return std::vector<SettingsStore::NamedValue>{{next->name, std::string(value)},
                                                          {"Entries", std::to_string(next->number)}};
        });
    } catch (const QuilError&) {
        if (!next) { // refused before the values were read
            next = nextEntry(subkey, store.readTyped(subkey, "Entries"));
        }
        // An unusable counter is reported ahead of the store's own failure, since it names the
        // value that has to be put right.
        throw next->failure ? *next->failure : cannotWrite(subkey, next->name, value);
    }
    if (next->failure) {
        throw *next->failure;
    }
}

} // namespace

std::string uninstallKey(std::string_view productName)
{
    return std::string(kUninstallKeys) + std::string(productName);
}

void addUninstallFileEntry(std::string_view key, std::string_view windowsPath)
{
    // The loop has no end test of its own: it leaves by the return, or at i = 15 by raising the
    // last failure again.
    for (int i = 0;; ++i) {
        const std::string subkey = std::string(key) + "\\Files" + (i == 0 ? std::string() : std::to_string(i));
        try {
            addEntry(subkey, windowsPath);
            return;
        } catch (const EIRCannotWriteValue&) {
            if (i + 1 == kUninstallFileKeys) {
                throw;
            }
        }
    }
}

void addUninstallActiveXEntry(std::string_view key, std::string_view windowsPath, bool program)
{
    addEntry(std::string(key) + "\\ActiveX", std::string(windowsPath) + (program ? ";1" : ";0"));
}

void writeUninstallProgram(std::string_view key, std::string_view productName, std::string_view programPath)
{
    const std::string product(trimmed(productName));
    // The quotes keep a path with blanks together: "C:\My App\Un.exe" and the product Demo give
    // "C:\My App\Un.exe" Demo, with the quotes part of the text.
    const std::string command = "\"" + std::string(programPath) + "\" " + product;
    try {
        SettingsStore store = SettingsStore::forRoot(RegistryRoot::LocalMachine);
        store.writeStrings(key, {{"DisplayName", product}, {"UninstallString", command}});
    } catch (const QuilError&) {
        // Both values go out in one call, so the message names "UninstallString" whichever of them
        // failed.
        throw cannotWrite(key, "UninstallString", command);
    }
}

} // namespace quil
