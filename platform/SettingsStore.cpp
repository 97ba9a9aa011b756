// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include "core/Error.h"
#include "platform/FileSystem.h"
#include "platform/ZipArchive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The file format, one line each:
//   # comment               (the first line names the format)
//   [Key\Path]              a key; the values below belong to it
//   Name=Value              a value
// Bytes that would break a line or a field are written as %HH: controls, DEL and '%' everywhere, and
// '=', '[', ']', '#' and ';' in names, '[' and ']' in key paths. Lines that fit none of these are skipped.
constexpr std::string_view kHeader = "# Quil registry, format 1\n";
constexpr std::string_view kFileName = "registry.txt";
constexpr std::uint64_t kFileCap = 8u << 20;

struct Value
{
    std::string name;
    std::string data;
};

struct Key
{
    std::string path; // normalised: components joined by single backslashes
    std::vector<Value> values;
};

struct Registry
{
    std::vector<Key> keys;
};

std::string normaliseKey(std::string_view key)
{
    std::string out;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t end = std::min(key.find('\\', start), key.size());
        if (end > start) {
            if (!out.empty()) {
                out.push_back('\\');
            }
            out.append(key.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// `path` lies below `parent` (both normalised).
bool isBelow(std::string_view path, std::string_view parent)
{
    if (parent.empty()) {
        return !path.empty();
    }
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           equalsNoCase(path.substr(0, parent.size()), parent);
}

Key* findKey(Registry& reg, std::string_view normalised)
{
    for (Key& k : reg.keys) {
        if (equalsNoCase(k.path, normalised)) {
            return &k;
        }
    }
    return nullptr;
}

const Key* findKey(const Registry& reg, std::string_view normalised)
{
    return findKey(const_cast<Registry&>(reg), normalised);
}

Key& keyFor(Registry& reg, std::string_view normalised)
{
    if (Key* k = findKey(reg, normalised)) {
        return *k;
    }
    reg.keys.push_back({std::string(normalised), {}});
    return reg.keys.back();
}

Value* findValue(Key& key, std::string_view name)
{
    for (Value& v : key.values) {
        if (equalsNoCase(v.name, name)) {
            return &v;
        }
    }
    return nullptr;
}

void setValue(Key& key, std::string_view name, std::string_view data)
{
    if (Value* v = findValue(key, name)) {
        v->data = data; // the name keeps the case it was created with
    } else {
        key.values.push_back({std::string(name), std::string(data)});
    }
}

void escape(std::string& out, std::string_view text, std::string_view special)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F || ch == '%' || special.find(ch) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        } else {
            out.push_back(ch);
        }
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A '%' not followed by two hex digits stays as it is.
std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// What a line holds besides its fields: a control byte the writer would have escaped.
bool hasRawControl(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

struct Parsed
{
    Registry registry;
    std::size_t values = 0;  // value lines taken
    std::size_t damaged = 0; // lines that fit no form of the file
};

Parsed parseCounting(std::string_view text)
{
    Parsed out;
    Registry& reg = out.registry;
    Key* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (hasRawControl(line)) {
            // Binary bytes: nothing this file's writer makes. A key line lost this way drops its values.
            ++out.damaged;
            if (line.front() == '[') {
                current = nullptr;
            }
            continue;
        }
        if (line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // A broken key line drops the values under it rather than giving them to the key before.
            const bool whole = line.size() >= 2 && line.back() == ']';
            current = whole ? &keyFor(reg, normaliseKey(unescape(line.substr(1, line.size() - 2)))) : nullptr;
            out.damaged += whole ? 0 : 1;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos) {
            ++out.damaged;
            continue;
        }
        setValue(*current, unescape(line.substr(0, eq)), unescape(line.substr(eq + 1)));
        ++out.values;
    }
    return out;
}

std::string serialise(const Registry& reg)
{
    std::string out(kHeader);
    for (const Key& k : reg.keys) {
        out.push_back('[');
        escape(out, k.path, "[]");
        out.append("]\n");
        for (const Value& v : k.values) {
            escape(out, v.name, "=[]#;");
            out.push_back('=');
            escape(out, v.data, {});
            out.push_back('\n');
        }
    }
    return out;
}

struct Loaded
{
    Registry registry;
    bool readable = true;    // false: the file exists but could not be read
    std::string why;         // why it could not be read
    std::size_t values = 0;  // values read
    std::size_t damaged = 0; // lines that did not parse
};

Loaded load(const fs::path& file)
{
    Loaded out;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        out.readable = false;
        out.why = ec.message();
        return out;
    }
    if (!fs::exists(st)) {
        return out;
    }
    if (!fs::is_regular_file(st)) {
        out.readable = false;
        out.why = fs::is_directory(st) ? "a folder is in its place" : "it is not a file";
        return out;
    }
    try {
        const Bytes bytes = readFile(file, kFileCap);
        Parsed parsed = parseCounting({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        out.registry = std::move(parsed.registry);
        out.values = parsed.values;
        out.damaged = parsed.damaged;
    } catch (const QuilError& e) {
        out.readable = false;
        out.why = e.what();
    }
    return out;
}

// Today as yyyy-mm-dd, by the machine's clock.
std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Copies a damaged file to <file>.damaged-<date>, or -2, -3, ... after that when the name is taken;
// an earlier copy is never overwritten. The path of the copy.
fs::path keepDamagedCopy(const fs::path& file)
{
    const std::string base = file.string() + ".damaged-" + todayText();
    for (int n = 1; n < 1000; ++n) {
        const fs::path copy = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(copy, ec))) {
            continue;
        }
        // A hard link takes no room and fails when the name exists; a copy where links fail.
        if (::link(file.c_str(), copy.c_str()) == 0) {
            return copy;
        }
        if (errno != EEXIST && fs::copy_file(file, copy, fs::copy_options::none, ec)) {
            return copy;
        }
    }
    raise(ErrorCode::Io, "cannot keep a copy of the damaged " + file.string());
}

void save(const fs::path& file, const Registry& reg)
{
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        require(!ec, ErrorCode::Io, "cannot create " + folder.string() + ": " + ec.message());
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    const std::string text = serialise(reg);
    writeFileAtomic(file, {reinterpret_cast<const std::byte*>(text.data()), text.size()},
                    fs::perms::owner_read | fs::perms::owner_write);
}

template <typename Change> bool modify(const fs::path& file, Change change)
{
    Loaded loaded = load(file);
    require(loaded.readable, ErrorCode::Io, "cannot read " + file.string() + ", so it is not replaced");
    if (!change(loaded.registry)) {
        return false;
    }
    if (loaded.damaged > 0) {
        keepDamagedCopy(file); // what did not parse is never lost to a write
    }
    save(file, loaded.registry);
    return true;
}

std::string envOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

} // namespace

SettingsStore::SettingsStore(fs::path file) : m_file(std::move(file))
{
}

SettingsFileCheck SettingsStore::recoverDamagedFile()
{
    SettingsFileCheck out;
    const Loaded loaded = load(m_file);
    if (!loaded.readable) {
        out.state = SettingsFileCheck::State::Unreadable;
        out.why = loaded.why;
        return out;
    }
    if (loaded.damaged == 0) {
        return out;
    }
    out.state = SettingsFileCheck::State::Damaged;
    out.damagedCopy = keepDamagedCopy(m_file);
    out.valuesKept = loaded.values;
    out.linesDropped = loaded.damaged;
    save(m_file, loaded.registry);
    return out;
}

fs::path SettingsStore::defaultFile()
{
    if (const std::string dir = envOrEmpty("QUIL_REGISTRY_DIR"); !dir.empty()) {
        return fs::path(dir) / kFileName;
    }
    fs::path base;
    if (const std::string xdg = envOrEmpty("XDG_CONFIG_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const std::string home = envOrEmpty("HOME"); !home.empty()) {
        base = fs::path(home) / ".config";
    } else {
        base = fs::current_path();
    }
    return base / "quil" / kFileName;
}

SettingsStore SettingsStore::forUser()
{
    return SettingsStore(defaultFile());
}

std::optional<std::string> SettingsStore::readValue(std::string_view key, std::string_view name) const
{
    Loaded loaded = load(m_file);
    Key* k = findKey(loaded.registry, normaliseKey(key));
    if (k == nullptr) {
        return std::nullopt;
    }
    const Value* v = findValue(*k, name);
    return v != nullptr ? std::optional<std::string>(v->data) : std::nullopt;
}

std::string SettingsStore::readString(std::string_view key, std::string_view name) const
{
    return readValue(key, name).value_or(std::string());
}

bool SettingsStore::valueExists(std::string_view key, std::string_view name) const
{
    return readValue(key, name).has_value();
}

bool SettingsStore::keyExists(std::string_view key) const
{
    const Loaded loaded = load(m_file);
    const std::string path = normaliseKey(key);
    return std::any_of(loaded.registry.keys.begin(), loaded.registry.keys.end(),
                       [&](const Key& k) { return equalsNoCase(k.path, path) || isBelow(k.path, path); });
}

std::vector<std::string> SettingsStore::valueNames(std::string_view key) const
{
    const Loaded loaded = load(m_file);
    std::vector<std::string> out;
    if (const Key* k = findKey(loaded.registry, normaliseKey(key))) {
        for (const Value& v : k->values) {
            out.push_back(v.name);
        }
    }
    return out;
}

std::vector<std::string> SettingsStore::subkeyNames(std::string_view key) const
{
    const Loaded loaded = load(m_file);
    const std::string parent = normaliseKey(key);
    std::vector<std::string> out;
    for (const Key& k : loaded.registry.keys) {
        if (!isBelow(k.path, parent)) {
            continue;
        }
        const std::size_t from = parent.empty() ? 0 : parent.size() + 1;
        const std::string child = k.path.substr(from, k.path.find('\\', from) - from);
        if (std::none_of(out.begin(), out.end(), [&](const std::string& s) { return equalsNoCase(s, child); })) {
            out.push_back(child);
        }
    }
    return out;
}

void SettingsStore::writeString(std::string_view key, std::string_view name, std::string_view value)
{
    writeStrings(key, {{std::string(name), std::string(value)}});
}

void SettingsStore::writeStrings(std::string_view key, const std::vector<NamedValue>& values)
{
    const std::string path = normaliseKey(key);
    modify(m_file, [&](Registry& reg) {
        Key& k = keyFor(reg, path);
        for (const NamedValue& v : values) {
            setValue(k, v.first, v.second);
        }
        return true;
    });
}

void SettingsStore::createKey(std::string_view key)
{
    const std::string path = normaliseKey(key);
    modify(m_file, [&](Registry& reg) {
        if (findKey(reg, path) != nullptr) {
            return false;
        }
        keyFor(reg, path);
        return true;
    });
}

bool SettingsStore::deleteValue(std::string_view key, std::string_view name)
{
    const std::string path = normaliseKey(key);
    return modify(m_file, [&](Registry& reg) {
        Key* k = findKey(reg, path);
        if (k == nullptr) {
            return false;
        }
        const auto before = k->values.size();
        std::erase_if(k->values, [&](const Value& v) { return equalsNoCase(v.name, name); });
        return k->values.size() != before;
    });
}

bool SettingsStore::deleteKey(std::string_view key)
{
    const std::string path = normaliseKey(key);
    if (path.empty()) {
        return false; // the root is not a key one can delete
    }
    return modify(m_file, [&](Registry& reg) {
        return std::erase_if(reg.keys,
                             [&](const Key& k) { return equalsNoCase(k.path, path) || isBelow(k.path, path); }) > 0;
    });
}

} // namespace quil
