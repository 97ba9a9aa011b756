// SPDX-License-Identifier: MIT
#include "installer/Registry.h"

#include "core/Error.h"
#include "installer/Exceptions.h"
#include "installer/Strings.h"

#include <bit>
#include <cstring>

namespace quil {
namespace {

// Puts a registry-style cursor over the settings store: a root, plus an optional current key
// against which relative paths are resolved. A caller's path first becomes a key counted from the
// root, and the store for the current root is fetched anew for each operation on it. Value calls
// use the current key as it stands, so a key has to be opened first unless the root itself is
// meant. The free routines build short-lived accessors of their own, select a root, open the path
// and do one job, turning failures into an exception, a default or false.
std::string joinKey(std::string_view base, std::string_view rest)
{
    std::string out(base);
    if (!out.empty() && !rest.empty()) {
        out.push_back('\\');
    }
    out += rest;
    return out;
}

std::string stripLeading(std::string_view path)
{
    // Several leading backslashes are all dropped, so "\\A\B" becomes "A\B". A path of backslashes
    // alone becomes empty, and an empty key stands for the root.
    while (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

} // namespace

RegistryRoot rootFromIndex(int index)
{
    return index >= 0 && index < kRegistryRootCount ? static_cast<RegistryRoot>(index) : RegistryRoot::CurrentUser;
}

int RootKeyToIndex(RegistryRoot root)
{
    return static_cast<int>(root);
}

TysflRegistry::TysflRegistry() = default;

void TysflRegistry::setRootKey(RegistryRoot root)
{
    // The current key is counted from the old root and would name another key under the new one,
    // so it is closed first. This happens even when the root stays the same.
    CloseKey();
    m_root = root;
}

void TysflRegistry::setRootIndex(int index)
{
    // Unlike rootFromIndex, a bad index does not select CurrentUser here: both the root and an
    // open key stay. On a fresh accessor the result is the same, because CurrentUser is its
    // default root.
    if (index >= 0 && index < kRegistryRootCount) {
        setRootKey(static_cast<RegistryRoot>(index));
    }
}

SettingsStore TysflRegistry::store() const
{
    return SettingsStore::forRoot(m_root);
}

std::string TysflRegistry::resolve(std::string_view path) const
{
    // With "Software\Quil" open, "Sub" gives "Software\Quil\Sub", "\Sub" gives "Sub", and an empty
    // path gives the open key itself.
    if (!path.empty() && path.front() == '\\') {
        return stripLeading(path);
    }
    return m_open ? joinKey(m_currentKey, path) : std::string(path);
}

bool TysflRegistry::OpenKey(std::string_view path, bool canCreate)
{
    // The key is worked out before any member changes, so a failed open leaves the previous
    // current key open.
    const std::string key = resolve(path);
    SettingsStore s = store();
    // An empty key is the root, which counts as present and is never created.
    if (!key.empty() && !s.keyExists(key)) {
        if (!canCreate) {
            return false;
        }
        try {
            s.createKey(key);
        } catch (const QuilError&) {
            return false;
        }
    }
    // The shown path has to be built while m_open still tells whether a key was open before this
    // call. With "A" open, opening "B" gives "A\B"; with none open it gives "B".
    const bool relative = path.empty() || path.front() != '\\';
    m_currentPath = relative && m_open ? joinKey(m_currentPath, path) : stripLeading(path);
    m_currentKey = key;
    m_open = true;
    return true;
}

void TysflRegistry::CloseKey()
{
    m_open = false;
    m_currentKey.clear();
    m_currentPath.clear();
}

bool TysflRegistry::KeyExists(std::string_view path) const
{
    const std::string key = resolve(path);
    return key.empty() || store().keyExists(key);
}

bool TysflRegistry::DeleteKey(std::string_view path)
{
    try {
        SettingsStore s = store();
        // An empty path deletes the open key. The accessor's own state is not touched, so the
        // deleted key stays current until another is opened or CloseKey is called.
        return s.deleteKey(resolve(path));
    } catch (const QuilError&) {
        return false;
    }
}

bool TysflRegistry::ValueExists(std::string_view name) const
{
    return store().valueExists(m_currentKey, name);
}

std::vector<std::string> TysflRegistry::GetValueNames() const
{
    return store().valueNames(m_currentKey);
}

std::vector<std::string> TysflRegistry::GetKeyNames() const
{
    return store().subkeyNames(m_currentKey);
}

std::string TysflRegistry::ReadString(std::string_view name) const
{
    const std::optional<RegistryValue> v = store().readTyped(m_currentKey, name);
    if (!v) {
        return {};
    }
    if (!v->isText()) {
        throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
    }
    return v->data;
}

std::int32_t TysflRegistry::ReadInteger(std::string_view name) const
{
    const std::optional<RegistryValue> v = store().readTyped(m_currentKey, name);
    // Missing and mistyped values raise the same exception here, whereas ReadString gives empty
    // text for a missing one. A caller that wants a default must ask ValueExists first or catch.
    if (!v || v->type != ValueType::Integer) {
        throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
    }
    return v->asInteger();
}

double TysflRegistry::ReadFloat(std::string_view name) const
{
    const std::optional<RegistryValue> v = store().readTyped(m_currentKey, name);
    if (!v || v->type != ValueType::Binary || v->data.size() != sizeof(double)) {
        throw ERegistryException("Invalid data type for '" + std::string(name) + "'");
    }
    std::uint64_t bits = 0;
    // The bytes are put together lowest first whatever the machine's byte order. The cast to
    // unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher bits.
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= std::uint64_t{static_cast<unsigned char>(v->data[i])} << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

void TysflRegistry::WriteString(std::string_view name, std::string_view value)
{
    store().writeValue(m_currentKey, name, RegistryValue::string(value));
}

void TysflRegistry::WriteExpandString(std::string_view name, std::string_view value)
{
    store().writeValue(m_currentKey, name, RegistryValue::string(value, ValueType::ExpandString));
}

void TysflRegistry::WriteInteger(std::string_view name, std::int32_t value)
{
    store().writeValue(m_currentKey, name, RegistryValue::integer(value));
}

void TysflRegistry::WriteFloat(std::string_view name, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string bytes(8, '\0');
    // Mirror of ReadFloat: 1.0 has the bits 0x3FF0000000000000 and is stored as six zero bytes,
    // then F0 and 3F.
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    store().writeValue(m_currentKey, name, RegistryValue::binary(bytes));
}

bool TysflRegistry::DeleteValue(std::string_view name)
{
    try {
        return store().deleteValue(m_currentKey, name);
    } catch (const QuilError&) {
        return false;
    }
}

bool TysflRegistry::OpenKeyPath(std::string_view path, bool mayCreate)
{
    // An empty path names the current key or the root, so creation is switched off for it: a
    // current key that has since been deleted gives false instead of being made again.
    return OpenKey(path, mayCreate && !path.empty());
}

bool TysflRegistry::KeyPathExists(std::string_view path) const
{
    return KeyExists(path);
}

bool TysflRegistry::DeleteKeyPath(std::string_view path)
{
    const std::string key = resolve(path);
    // The root resolves to an empty key and is refused, so this method cannot delete a whole root.
    if (key.empty() || !store().keyExists(key)) {
        return false;
    }
    const bool wasOpen = m_open;
    const std::string savedKey = m_currentKey;
    const std::string savedPath = m_currentPath;
    bool ok = true;
    try {
        for (const std::string& sub : store().subkeyNames(key)) {
            // The leading backslash makes the subkey path absolute, so the open key is not put in
            // front of it again. The call stands before "&& ok" so that the remaining subkeys are
            // still tried after one has failed.
            ok = DeleteKeyPath("\\" + joinKey(key, sub)) && ok;
        }
    } catch (...) {
        ok = false;
    }
    m_open = wasOpen;
    m_currentKey = savedKey;
    m_currentPath = savedPath;
    try {
        SettingsStore s = store();
        s.deleteKey(key);
    } catch (const QuilError&) {
        return false;
    }
    // Success is judged by looking again, not by the result of deleteKey. A failure below still
    // gives false, even if the key itself is gone.
    return ok && !store().keyExists(key);
}

void WriteRegString(int rootIndex, std::string_view keyPath, std::string_view name, std::string_view text)
{
    TysflRegistry reg;
    reg.setRootIndex(rootIndex);
    const auto fail = [&] {
        throw EIRCannotWriteValue(
            formatMessage("Cannot install into registry. Key: %s Ident: %s Value %s", {keyPath, name, text}));
    };
    // An empty keyPath opens the root without creating anything, so the value is then written
    // directly under the root.
    if (!reg.OpenKeyPath(keyPath, true)) {
        fail();
    }
    try {
        reg.WriteString(name, text);
    } catch (const QuilError&) {
        fail();
    }
}

void WriteRegInteger(int rootIndex, std::string_view keyPath, std::string_view name, std::int32_t value)
{
    TysflRegistry reg;
    reg.setRootIndex(rootIndex);
    if (!reg.OpenKeyPath(keyPath, true)) {
        throw EIRCannotWriteValue(std::string(keyPath));
    }
    try {
        reg.WriteInteger(name, value);
    } catch (const QuilError&) {
        throw EIRCannotWriteValue(std::string(keyPath));
    }
}

std::string ReadRegString(int rootIndex, std::string_view keyPath, std::string_view name, std::string_view defaultText)
{
    TysflRegistry reg;
    reg.setRootIndex(rootIndex);
    // The key must be open before ValueExists can look in it. That test is what lets the default
    // through, because ReadString would give empty text for a missing value.
    if (!reg.KeyPathExists(keyPath) || !reg.OpenKeyPath(keyPath, false) || !reg.ValueExists(name)) {
        return std::string(defaultText);
    }
    try {
        return reg.ReadString(name);
    } catch (const ERegistryException&) {
        return std::string(defaultText);
    }
}

std::int32_t ReadRegInteger(int rootIndex, std::string_view keyPath, std::string_view name, std::int32_t defaultValue)
{
    TysflRegistry reg;
    reg.setRootIndex(rootIndex);
    if (!reg.KeyPathExists(keyPath) || !reg.OpenKeyPath(keyPath, false) || !reg.ValueExists(name)) {
        return defaultValue;
    }
    try {
        return reg.ReadInteger(name);
    } catch (const ERegistryException&) {
        return defaultValue;
    }
}

void DeleteRegKeyTree(int rootIndex, std::string_view keyPath)
{
    try {
        std::vector<std::string> names;
        {
            TysflRegistry reg;
            reg.setRootIndex(rootIndex);
            // A key that is not there ends the recursion. An empty path opens the root, so all its
            // subkeys are then deleted, while the root itself stays because DeleteKeyPath refuses
            // it.
            if (!reg.OpenKeyPath(keyPath, false)) {
                return;
            }
            // The names are copied and the accessor is gone before the recursion starts, so no key
            // is held open while its subkeys are being deleted.
            names = reg.GetKeyNames();
            reg.CloseKey();
        }
        for (const std::string& name : names) {
            DeleteRegKeyTree(rootIndex, AddBackslash(keyPath) + name);
        }
        TysflRegistry reg;
        reg.setRootIndex(rootIndex);
        // The subkeys have been tried by now. This removes the key itself and, as DeleteKeyPath
        // walks the tree again, gives any subkey that is left a second try.
        reg.DeleteKeyPath(keyPath);
    } catch (...) {
        // never fails
    }
}

bool RegisterRunOnce(std::string_view name, std::string_view command, bool numbered)
{
    try {
        TysflRegistry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        if (!reg.OpenKeyPath(kRunOnceKey, true)) {
            return false;
        }
        std::string valueName(name);
        // If "Setup" and "Setup1" are taken, the loop stops at "Setup2". Without numbering it does
        // not run, and the write replaces a value of the same name.
        for (int n = 1; numbered && reg.ValueExists(valueName); ++n) {
            valueName = std::string(name) + std::to_string(n);
        }
        reg.WriteString(valueName, command);
        reg.LazyWrite = false;
        reg.CloseKey();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace quil
