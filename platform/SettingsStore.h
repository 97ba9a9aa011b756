// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil {

// What the settings store found in its file when asked to recover it.
struct SettingsFileCheck
{
    enum class State {
        Sound,      // missing, empty or wholly readable: nothing was done
        Damaged,    // lines that did not parse: the file was kept aside and rewritten with what parsed
        Unreadable, // the file exists but cannot be read at all; it is never replaced
    };
    State state = State::Sound;
    std::filesystem::path damagedCopy; // Damaged: where the file as it was is kept
    std::size_t valuesKept = 0;        // Damaged: the values that parsed, now in the new file
    std::size_t linesDropped = 0;      // Damaged: the lines that did not parse
    std::string why;                   // Unreadable: the reason
};

// The six registry roots, by the index the installer's configuration gives them. Each root is one file
// in the store's folder; HKEY_CURRENT_USER is the owner program's registry.txt.
enum class RegistryRoot : std::uint8_t {
    ClassesRoot = 0,
    CurrentConfig = 1,
    CurrentUser = 2,
    DynData = 3,
    LocalMachine = 4,
    Users = 5,
};
inline constexpr int kRegistryRootCount = 6;

// The type of a stored value. Floats are stored as 8-byte binary values.
enum class ValueType : std::uint8_t { String, ExpandString, Integer, Binary };

struct RegistryValue
{
    ValueType type = ValueType::String;
    std::string data; // the text, the bytes, or for an integer its 4 little-endian bytes

    static RegistryValue string(std::string_view text, ValueType type = ValueType::String);
    static RegistryValue integer(std::int32_t value);
    static RegistryValue binary(std::string_view bytes);
    bool isText() const noexcept
    {
        return type == ValueType::String || type == ValueType::ExpandString;
    }
    std::int32_t asInteger() const;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The per-user registry: keys named by paths such as "Software\Brackwater Software\Quillan1999\QuillanMain",
// each holding named text values. Key and value names are compared without regard to case and keep the
// case they were created with. Values may hold any byte.
//
// Every operation goes to the file: reads load it, writes load it, change it and replace it atomically
// (mode 0600). The store keeps the parse of a file while its size, inode and nanosecond modification and
// change times stay as they were, so a read of an unchanged file is one stat; any other writer gives
// the file another stamp. So several stores on the same file (the main window's and the data module's) never
// overwrite each other's values. A missing file is an empty registry; a file that cannot be read, or
// holds lines that make no sense, never fails a read: what cannot be read is absent. A file that exists
// but cannot be read is never overwritten: writes fail with QuilError(Io) instead. Each change holds an
// advisory lock on a lock file beside the registry file, so two processes never lose each other's
// values. Values are typed; a file holding only text values keeps the format it always had. A write
// to a file with lines that do not parse first keeps a copy of it (as recoverDamagedFile does), so
// that nothing the store cannot read is ever lost.
class SettingsStore
{
public:
    using NamedValue = std::pair<std::string, std::string>;

    explicit SettingsStore(std::filesystem::path file);

    // The user's registry file: $QUIL_REGISTRY_DIR/registry.txt when that is set, else
    // $XDG_CONFIG_HOME/quil/registry.txt, else ~/.config/quil/registry.txt.
    static std::filesystem::path defaultFile();
    // The file of one root, beside the user's registry file.
    static std::filesystem::path defaultFile(RegistryRoot root);
    static SettingsStore forUser();
    static SettingsStore forRoot(RegistryRoot root);

    const std::filesystem::path& file() const
    {
        return m_file;
    }

    // At start-up: a file with lines that do not parse (binary garbage, a cut key line) is kept as
    // <file>.damaged-<yyyy-mm-dd> (-2, -3, ... when that name is taken; never overwriting one) and
    // replaced by a file holding the values that did parse. Throws QuilError(Io) when the copy or the
    // new file cannot be written.
    SettingsFileCheck recoverDamagedFile();

    // Null when the value (or its key) does not exist, holds no text, or the file cannot be read.
    std::optional<std::string> readValue(std::string_view key, std::string_view name) const;
    // The value's text; empty when absent.
    std::string readString(std::string_view key, std::string_view name) const;
    bool valueExists(std::string_view key, std::string_view name) const;
    bool keyExists(std::string_view key) const;
    // In the order they were created.
    std::vector<std::string> valueNames(std::string_view key) const;
    // The names of the key's direct subkeys, in order without regard to case.
    std::vector<std::string> subkeyNames(std::string_view key) const;
    // A value of any type.
    std::optional<RegistryValue> readTyped(std::string_view key, std::string_view name) const;

    // Writes create the key as needed. They throw QuilError(Io) when the file cannot be written.
    void writeString(std::string_view key, std::string_view name, std::string_view value);
    // Several values of one key in one replacement of the file, in the order given.
    void writeStrings(std::string_view key, const std::vector<NamedValue>& values);
    // Reads and writes text values of one key in one change of the file, under its lock: `change` reads
    // the key's values as they are through the reader it is given and returns the values to write, in
    // order; when it returns none, nothing is written.
    using ValueReader = std::function<std::optional<RegistryValue>(std::string_view name)>;
    void updateStrings(std::string_view key, const std::function<std::vector<NamedValue>(const ValueReader&)>& change);
    void writeValue(std::string_view key, std::string_view name, const RegistryValue& value);
    void createKey(std::string_view key);
    // True when something was removed.
    bool deleteValue(std::string_view key, std::string_view name);
    // Removes the key with its values and all its subkeys.
    bool deleteKey(std::string_view key);

private:
    std::filesystem::path m_file;
};

// Where the store's changes meet the file system: each change is announced with its key before the file
// is touched, and each new text of a registry file is written through it. The default lets every change
// through and replaces the file atomically (mode 0600); a test installs one that refuses (QuilError(Io)).
class RegistryFiles
{
public:
    virtual ~RegistryFiles() = default;
    // Before a change of `file` at the normalised key (with its subkeys when `wholeTree`).
    virtual void beforeChange(const std::filesystem::path& file, std::string_view normalisedKey, bool wholeTree);
    // Replaces `file` with `text`; `placed` receives the stamp of the file written.
    virtual void save(const std::filesystem::path& file, std::string_view text, std::optional<FileStamp>* placed);
};

template <> RegistryFiles& defaultPort<RegistryFiles>();

// A key path in the store's form: no empty parts ("A\\B\" is "A\B").
std::string normaliseRegistryKey(std::string_view key);
// `path` is `parent` or lies below it (both normalised; compared without regard to case).
bool registryKeyAtOrBelow(std::string_view path, std::string_view parent);

} // namespace quil
