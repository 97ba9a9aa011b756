// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include "core/AsciiCase.h"
#include "core/Error.h"
#include "core/TextLines.h"
#include "platform/FileSystem.h"
#include "platform/XdgDirs.h"
#include "platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace quil {
namespace {

// The file format, one line each:
//   # comment               (the first line names the format)
//   [Key\Path]              a key; the values below belong to it
//   Name=Value              a value
// Bytes that would break a line or a field are written as %HH: controls, DEL and '%' everywhere, and
// '=', '[', ']', '#' and ';' in names, '[' and ']' in key paths. Lines that fit none of these are skipped.
// A value of another type than text starts with a tag that no escaped text can start with (a text's '%'
// is always written %25): "%expand:" then the text, "%dword:" then 8 hex digits, "%hex:" then the bytes
// as hex pairs.
constexpr std::string_view kHeader = "# Quil registry, format 1\n";
constexpr std::string_view kFileName = "registry.txt";
constexpr std::string_view kExpandTag = "%expand:";
constexpr std::string_view kDwordTag = "%dword:";
constexpr std::string_view kHexTag = "%hex:";
constexpr std::uint64_t kFileCap = 8u << 20;

struct Value
{
    std::string name;
    RegistryValue value;
};

// Keys and values keep their file order; the indexes (by upper-case name) make look-ups constant time,
// so reading a file is linear in its size.
struct Key
{
    std::string path; // normalised: components joined by single backslashes
    std::vector<Value> values;
    std::unordered_map<std::string, std::size_t> valueIndex;

    void reindex()
    {
        valueIndex.clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            valueIndex.emplace(upperAscii(values[i].name), i);
        }
    }
};

struct Registry
{
    std::vector<Key> keys;
    std::unordered_map<std::string, std::size_t> keyIndex;

    void reindex()
    {
        keyIndex.clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keyIndex.emplace(upperAscii(keys[i].path), i);
        }
    }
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
    const auto it = reg.keyIndex.find(upperAscii(normalised));
    return it != reg.keyIndex.end() ? &reg.keys[it->second] : nullptr;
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
    reg.keyIndex.emplace(upperAscii(normalised), reg.keys.size());
    reg.keys.push_back({std::string(normalised), {}, {}});
    return reg.keys.back();
}

Value* findValue(Key& key, std::string_view name)
{
    const auto it = key.valueIndex.find(upperAscii(name));
    return it != key.valueIndex.end() ? &key.values[it->second] : nullptr;
}

const Value* findValue(const Key& key, std::string_view name)
{
    return findValue(const_cast<Key&>(key), name);
}

void setValue(Key& key, std::string_view name, RegistryValue value)
{
    if (Value* v = findValue(key, name)) {
        v->value = std::move(value); // the name keeps the case it was created with
    } else {
        key.valueIndex.emplace(upperAscii(name), key.values.size());
        key.values.push_back({std::string(name), std::move(value)});
    }
}

// The bytes a field writes as %HH: controls, DEL and '%' in every field, and its own special bytes.
using EscapeSet = std::array<bool, 256>;

constexpr EscapeSet escapeSet(std::string_view special)
{
    EscapeSet set{};
    for (int b = 0; b < 0x20; ++b) {
        set[static_cast<std::size_t>(b)] = true;
    }
    set[0x7F] = true;
    set['%'] = true;
    for (char ch : special) {
        set[static_cast<unsigned char>(ch)] = true;
    }
    return set;
}

constexpr EscapeSet kValueEscapes = escapeSet({});
constexpr EscapeSet kKeyEscapes = escapeSet("[]");
constexpr EscapeSet kNameEscapes = escapeSet("=[]#;");

void escape(std::string& out, std::string_view text, const EscapeSet& escaped)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t plain = 0; // the start of the bytes not yet written, which need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (escaped[b]) {
            out.append(text.substr(plain, i - plain));
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
            plain = i + 1;
        }
    }
    out.append(text.substr(plain));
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

std::string hexBytes(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

// Hex pairs to bytes; none when a character is no hex digit or a pair is cut.
std::optional<std::string> unhexBytes(std::string_view text)
{
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// A typed value whose data is broken is read as the text it is.
RegistryValue parseValue(std::string_view text)
{
    if (text.starts_with(kExpandTag)) {
        return RegistryValue::string(unescape(text.substr(kExpandTag.size())), ValueType::ExpandString);
    }
    if (text.starts_with(kDwordTag) && text.size() == kDwordTag.size() + 8) {
        if (const std::optional<std::string> bytes = unhexBytes(text.substr(kDwordTag.size()))) {
            std::uint32_t v = 0;
            for (char ch : *bytes) {
                v = (v << 8) | static_cast<unsigned char>(ch);
            }
            return RegistryValue::integer(static_cast<std::int32_t>(v));
        }
    }
    if (text.starts_with(kHexTag)) {
        if (const std::optional<std::string> bytes = unhexBytes(text.substr(kHexTag.size()))) {
            return RegistryValue::binary(*bytes);
        }
    }
    return RegistryValue::string(unescape(text));
}

void serialiseValue(std::string& out, const RegistryValue& value)
{
    switch (value.type) {
    case ValueType::String:
        escape(out, value.data, kValueEscapes);
        return;
    case ValueType::ExpandString:
        out.append(kExpandTag);
        escape(out, value.data, kValueEscapes);
        return;
    case ValueType::Integer: {
        const auto v = static_cast<std::uint32_t>(value.asInteger());
        const char be[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                            static_cast<char>(v)};
        out.append(kDwordTag);
        out.append(hexBytes(std::string_view(be, 4)));
        return;
    }
    case ValueType::Binary:
        out.append(kHexTag);
        out.append(hexBytes(value.data));
        return;
    }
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
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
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
        setValue(*current, unescape(line.substr(0, eq)), parseValue(line.substr(eq + 1)));
        ++out.values;
    }
    return out;
}

std::string serialise(const Registry& reg)
{
    std::string out(kHeader);
    for (const Key& k : reg.keys) {
        out.push_back('[');
        escape(out, k.path, kKeyEscapes);
        out.append("]\n");
        for (const Value& v : k.values) {
            escape(out, v.name, kNameEscapes);
            out.push_back('=');
            serialiseValue(out, v.value);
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

// A parse of one version of a file; `stamp` is none when the parse may not be kept (no file, an
// unreadable one, or a version that cannot be told from the next).
struct Snapshot
{
    std::shared_ptr<const Loaded> loaded;
    std::optional<FileStamp> stamp;
};

// The parses this process keeps, each with the stamp of the version it was read from, so that a read of
// an unchanged file costs one stat. Any change, by this store, another process or a hand, gives the
// file another stamp, and the next read parses it again. A few files at most: the least recent goes.
class SnapshotCache
{
public:
    std::shared_ptr<const Loaded> find(const fs::path& file, const FileStamp& stamp)
    {
        const std::lock_guard guard(m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry& e) { return e.stamp == stamp && e.file == file.native(); });
        if (it == m_entries.end()) {
            return nullptr;
        }
        std::rotate(it, it + 1, m_entries.end());
        return m_entries.back().loaded;
    }
    void keep(const fs::path& file, const FileStamp& stamp, std::shared_ptr<const Loaded> loaded)
    {
        const std::lock_guard guard(m_mutex);
        dropLocked(file);
        if (m_entries.size() == kKept) {
            m_entries.erase(m_entries.begin());
        }
        m_entries.push_back({file.native(), stamp, std::move(loaded)});
    }
    void drop(const fs::path& file)
    {
        const std::lock_guard guard(m_mutex);
        dropLocked(file);
    }

private:
    static constexpr std::size_t kKept = 8;
    struct Entry
    {
        std::string file;
        FileStamp stamp;
        std::shared_ptr<const Loaded> loaded;
    };
    void dropLocked(const fs::path& file)
    {
        std::erase_if(m_entries, [&](const Entry& e) { return e.file == file.native(); });
    }
    std::mutex m_mutex;
    std::vector<Entry> m_entries; // the most recently used last
};

SnapshotCache& snapshots()
{
    static SnapshotCache cache;
    return cache;
}

// The file as it is now: the kept parse while its stamp is unchanged, else read and parsed anew. The
// stamp is taken before the read, so a change during or after it gives the file another stamp.
Snapshot load(const fs::path& file)
{
    const std::optional<FileStamp> stamp = fileStamp(file);
    if (stamp) {
        if (std::shared_ptr<const Loaded> kept = snapshots().find(file, *stamp)) {
            return {std::move(kept), stamp};
        }
    }
    auto out = std::make_shared<Loaded>();
    if (!stamp) {
        std::error_code ec;
        const fs::file_status st = fs::status(file, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            out->readable = false;
            out->why = ec.message();
            return {out, std::nullopt};
        }
        if (!fs::exists(st)) {
            return {out, std::nullopt};
        }
        if (!fs::is_regular_file(st)) {
            out->readable = false;
            out->why = fs::is_directory(st) ? "a folder is in its place" : "it is not a file";
            return {out, std::nullopt};
        }
    }
    try {
        const Bytes bytes = readFile(file, kFileCap);
        Parsed parsed = parseCounting({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        out->registry = std::move(parsed.registry);
        out->values = parsed.values;
        out->damaged = parsed.damaged;
    } catch (const QuilError& e) {
        out->readable = false;
        out->why = e.what();
        return {out, std::nullopt};
    }
    if (stamp) {
        snapshots().keep(file, *stamp, out);
    }
    return {out, stamp};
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

// Replaces the file; the stamp of the new file when it is the one written, for keeping its parse.
std::optional<FileStamp> save(const fs::path& file, const Registry& reg)
{
    std::optional<FileStamp> placed;
    port<RegistryFiles>().save(file, serialise(reg), &placed);
    return placed;
}

void ensureFolder(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        require(!ec, ErrorCode::Io, "cannot create " + folder.string() + ": " + ec.message());
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
}

// An exclusive advisory lock on "<file>.lock" for the length of one read-change-replace.
class FileLock
{
public:
    explicit FileLock(const fs::path& file)
    {
        const fs::path lock = file.string() + ".lock";
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        require(m_fd >= 0, ErrorCode::Io, "cannot lock " + file.string() + ": " + std::strerror(errno));
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                raise(ErrorCode::Io, "cannot lock " + file.string() + ": " + std::strerror(errno));
            }
        }
    }
    ~FileLock()
    {
        ::close(m_fd); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

template <typename Change>
bool modify(const fs::path& file, std::string_view normalisedKey, Change change, bool wholeTree = false)
{
    port<RegistryFiles>().beforeChange(file, normalisedKey, wholeTree);
    ensureFolder(file);
    const FileLock lock(file);
    Snapshot current = load(file);
    require(current.loaded->readable, ErrorCode::Io, "cannot read " + file.string() + ", so it is not replaced");
    // The change is made on the kept parse itself when no reader holds it, else on a copy; until the new
    // file is in place, no parse of it is kept.
    snapshots().drop(file);
    std::shared_ptr<Loaded> changed = current.loaded.use_count() == 1
                                          ? std::const_pointer_cast<Loaded>(std::move(current.loaded))
                                          : std::make_shared<Loaded>(*current.loaded);
    if (!change(changed->registry)) {
        if (current.stamp) {
            snapshots().keep(file, *current.stamp, std::move(changed));
        }
        return false;
    }
    if (changed->damaged > 0) {
        keepDamagedCopy(file); // what did not parse is never lost to a write
    }
    const std::optional<FileStamp> placed = save(file, changed->registry);
    changed->damaged = 0;
    if (placed) {
        snapshots().keep(file, *placed, std::move(changed));
    }
    return true;
}

std::string envOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

constexpr std::string_view kRootFileNames[kRegistryRootCount] = {
    "registry-hkcr.txt", "registry-hkcc.txt", kFileName, "registry-hkdd.txt", "registry-hklm.txt", "registry-hku.txt",
};

} // namespace

RegistryValue RegistryValue::string(std::string_view text, ValueType type)
{
    return {type, std::string(text)};
}

RegistryValue RegistryValue::integer(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return {ValueType::Integer, bytes};
}

RegistryValue RegistryValue::binary(std::string_view bytes)
{
    return {ValueType::Binary, std::string(bytes)};
}

std::int32_t RegistryValue::asInteger() const
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

SettingsStore::SettingsStore(fs::path file) : m_file(std::move(file))
{
}

SettingsFileCheck SettingsStore::recoverDamagedFile()
{
    SettingsFileCheck out;
    const Snapshot snapshot = load(m_file);
    const Loaded& loaded = *snapshot.loaded;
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
    return xdgConfigHome() / "quil" / kFileName;
}

fs::path SettingsStore::defaultFile(RegistryRoot root)
{
    return defaultFile().parent_path() / kRootFileNames[static_cast<int>(root)];
}

SettingsStore SettingsStore::forUser()
{
    return SettingsStore(defaultFile());
}

SettingsStore SettingsStore::forRoot(RegistryRoot root)
{
    return SettingsStore(defaultFile(root));
}

std::optional<RegistryValue> SettingsStore::readTyped(std::string_view key, std::string_view name) const
{
    const Snapshot snapshot = load(m_file);
    const Key* k = findKey(snapshot.loaded->registry, normaliseKey(key));
    if (k == nullptr) {
        return std::nullopt;
    }
    const Value* v = findValue(*k, name);
    return v != nullptr ? std::optional<RegistryValue>(v->value) : std::nullopt;
}

std::optional<std::string> SettingsStore::readValue(std::string_view key, std::string_view name) const
{
    std::optional<RegistryValue> v = readTyped(key, name);
    if (!v || !v->isText()) {
        return std::nullopt;
    }
    return std::move(v->data);
}

std::string SettingsStore::readString(std::string_view key, std::string_view name) const
{
    return readValue(key, name).value_or(std::string());
}

bool SettingsStore::valueExists(std::string_view key, std::string_view name) const
{
    return readTyped(key, name).has_value();
}

bool SettingsStore::keyExists(std::string_view key) const
{
    const Snapshot snapshot = load(m_file);
    const Loaded& loaded = *snapshot.loaded;
    const std::string path = normaliseKey(key);
    return std::any_of(loaded.registry.keys.begin(), loaded.registry.keys.end(),
                       [&](const Key& k) { return equalsNoCase(k.path, path) || isBelow(k.path, path); });
}

std::vector<std::string> SettingsStore::valueNames(std::string_view key) const
{
    const Snapshot snapshot = load(m_file);
    const Loaded& loaded = *snapshot.loaded;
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
    const Snapshot snapshot = load(m_file);
    const Loaded& loaded = *snapshot.loaded;
    const std::string parent = normaliseKey(key);
    std::unordered_map<std::string, std::string> seen; // upper-case name -> the first spelling
    for (const Key& k : loaded.registry.keys) {
        if (!isBelow(k.path, parent)) {
            continue;
        }
        const std::size_t from = parent.empty() ? 0 : parent.size() + 1;
        const std::string child = k.path.substr(from, k.path.find('\\', from) - from);
        seen.emplace(upperAscii(child), child);
    }
    std::vector<std::pair<std::string, std::string>> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> out;
    for (auto& [upper, name] : sorted) {
        out.push_back(std::move(name));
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
    modify(m_file, path, [&](Registry& reg) {
        Key& k = keyFor(reg, path);
        for (const NamedValue& v : values) {
            setValue(k, v.first, RegistryValue::string(v.second));
        }
        return true;
    });
}

void SettingsStore::updateStrings(std::string_view key,
                                  const std::function<std::vector<NamedValue>(const ValueReader&)>& change)
{
    const std::string path = normaliseKey(key);
    modify(m_file, path, [&](Registry& reg) {
        const Key* current = findKey(reg, path);
        const ValueReader read = [&](std::string_view name) -> std::optional<RegistryValue> {
            const Value* v = current != nullptr ? findValue(*current, name) : nullptr;
            return v != nullptr ? std::optional<RegistryValue>(v->value) : std::nullopt;
        };
        const std::vector<NamedValue> values = change(read);
        if (values.empty()) {
            return false;
        }
        Key& k = keyFor(reg, path);
        for (const NamedValue& v : values) {
            setValue(k, v.first, RegistryValue::string(v.second));
        }
        return true;
    });
}

void SettingsStore::writeValue(std::string_view key, std::string_view name, const RegistryValue& value)
{
    const std::string path = normaliseKey(key);
    modify(m_file, path, [&](Registry& reg) {
        setValue(keyFor(reg, path), name, value);
        return true;
    });
}

void SettingsStore::createKey(std::string_view key)
{
    const std::string path = normaliseKey(key);
    modify(m_file, path, [&](Registry& reg) {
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
    return modify(m_file, path, [&](Registry& reg) {
        Key* k = findKey(reg, path);
        if (k == nullptr) {
            return false;
        }
        const auto before = k->values.size();
        std::erase_if(k->values, [&](const Value& v) { return equalsNoCase(v.name, name); });
        k->reindex();
        return k->values.size() != before;
    });
}

bool SettingsStore::deleteKey(std::string_view key)
{
    const std::string path = normaliseKey(key);
    if (path.empty()) {
        return false; // the root is not a key one can delete
    }
    return modify(
        m_file, path,
        [&](Registry& reg) {
            const bool removed = std::erase_if(reg.keys, [&](const Key& k) {
                                     return equalsNoCase(k.path, path) || isBelow(k.path, path);
                                 }) > 0;
            reg.reindex();
            return removed;
        },
        true);
}

void RegistryFiles::beforeChange(const fs::path&, std::string_view, bool)
{
}

void RegistryFiles::save(const fs::path& file, std::string_view text, std::optional<FileStamp>* placed)
{
    writeFileAtomic(file, {reinterpret_cast<const std::byte*>(text.data()), text.size()},
                    fs::perms::owner_read | fs::perms::owner_write, placed);
}

template <> RegistryFiles& defaultPort<RegistryFiles>()
{
    static RegistryFiles files;
    return files;
}

std::string normaliseRegistryKey(std::string_view key)
{
    return normaliseKey(key);
}

bool registryKeyAtOrBelow(std::string_view path, std::string_view parent)
{
    return equalsNoCase(path, parent) || isBelow(path, parent);
}

} // namespace quil
