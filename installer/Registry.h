// SPDX-License-Identifier: MIT
#pragma once

#include "platform/SettingsStore.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// A registry read of the wrong type, or of an integer that is not there.
class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The root of a root-key index 0..5; any other index gives HKEY_CURRENT_USER.
RegistryRoot rootFromIndex(int index);
int RootKeyToIndex(RegistryRoot root);

// The registry accessor: a root, a current key with its path, and the values of the settings store.
// A path beginning with '\' is absolute (counted from the root); any other is relative to the current
// key when one is open, else to the root. Every write is durable at once, so LazyWrite is only kept.
class TysflRegistry
{
public:
    TysflRegistry();

    RegistryRoot RootKey() const noexcept
    {
        return m_root;
    }
    void setRootKey(RegistryRoot root);
    // An index outside 0..5 leaves the root as it is.
    void setRootIndex(int index);
    bool LazyWrite = true;

    bool hasCurrentKey() const noexcept
    {
        return m_open;
    }
    // The path of the current key, as the installer shows it.
    const std::string& CurrentPath() const noexcept
    {
        return m_currentPath;
    }

    // Opens a key, creating it when allowed and missing; on success it becomes the current key.
    bool OpenKey(std::string_view path, bool canCreate);
    void CloseKey();
    bool KeyExists(std::string_view path) const;
    bool DeleteKey(std::string_view path);

    // Values of the current key (of the root when none is open).
    bool ValueExists(std::string_view name) const;
    std::vector<std::string> GetValueNames() const;
    std::vector<std::string> GetKeyNames() const;
    // A missing value reads as empty text; a value of another type raises ERegistryException.
    std::string ReadString(std::string_view name) const;
    // A missing value or one of another type raises ERegistryException.
    std::int32_t ReadInteger(std::string_view name) const;
    double ReadFloat(std::string_view name) const;
    // Writes throw QuilError(Io) when the store refuses.
    void WriteString(std::string_view name, std::string_view value);
    void WriteExpandString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, std::int32_t value);
    void WriteFloat(std::string_view name, double value);
    bool DeleteValue(std::string_view name);

    // The installer's own key-path operations.
    bool OpenKeyPath(std::string_view path, bool mayCreate);
    bool KeyPathExists(std::string_view path) const;
    // Deletes the key with its subkeys, deepest first; true when the key existed and is gone. The
    // current key is restored afterwards, also after an error.
    bool DeleteKeyPath(std::string_view path);

    // The key path (normalised, from the root) that `path` names.
    std::string resolve(std::string_view path) const;

private:
    SettingsStore store() const;

    RegistryRoot m_root = RegistryRoot::CurrentUser;
    bool m_open = false;
    std::string m_currentKey;  // from the root, no leading backslash
    std::string m_currentPath; // as the accessor reports it
};

// The registry routines: each makes its own accessor on the root of the index.
// Raises EIRCannotWriteValue "Cannot install into registry. Key: %s Ident: %s Value %s".
void WriteRegString(int rootIndex, std::string_view keyPath, std::string_view name, std::string_view text);
// Raises EIRCannotWriteValue with the key path as its message.
void WriteRegInteger(int rootIndex, std::string_view keyPath, std::string_view name, std::int32_t value);
std::string ReadRegString(int rootIndex, std::string_view keyPath, std::string_view name, std::string_view defaultText);
std::int32_t ReadRegInteger(int rootIndex, std::string_view keyPath, std::string_view name, std::int32_t defaultValue);
// Never fails.
void DeleteRegKeyTree(int rootIndex, std::string_view keyPath);

inline constexpr std::string_view kRunOnceKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Stores a command under HKEY_LOCAL_MACHINE's RunOnce key (it is only stored: nothing runs it now).
// Numbered: the first free of name, name1, name2, ...; else the name itself, replacing. False on any failure.
bool RegisterRunOnce(std::string_view name, std::string_view command, bool numbered);

} // namespace quil
