// SPDX-License-Identifier: MIT
#include "platform/ProgramManagerStandIn.h"

#include "core/TextLines.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace quil {
namespace {

// Answers program-group commands by reading and rewriting one text file per group. Commands are
// refused until connect() has found or made the folder; execute() then parses the bracketed text
// and dispatches it by name. CreateGroup and ShowGroup select the group that AddItem and
// ReplaceItem change, and each change reads the item lines, edits them and writes the whole file
// back. ReplaceItem only removes an item and remembers its position, so that the next AddItem can
// put its line there.
constexpr std::uint64_t kMaxGroupFile = 1 << 20;
constexpr std::size_t kMaxGroupName = 200;

// One leading and one trailing double quote removed.
std::string unquote(std::string_view text)
{
    // A lone quote is both front and back, so the length check leaves it unchanged and keeps
    // size() - 2 from wrapping.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return std::string(text.substr(1, text.size() - 2));
    }
    return std::string(text);
}

std::string itemNameOf(std::string_view line)
{
    const std::vector<std::string> fields = ProgramManagerStandIn::splitFields(line);
    return fields.empty() ? std::string() : unquote(fields.front());
}

} // namespace

ProgramManagerStandIn::ProgramManagerStandIn(fs::path folder) : m_folder(std::move(folder))
{
}

bool ProgramManagerStandIn::connect(std::string_view service, std::string_view topic)
{
    if (service != "PROGMAN" || topic != "PROGMAN" || m_folder.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // Errors from creating the folder are not decisive: the link stands if a directory is there
    // now.
    m_connected = fs::is_directory(m_folder, ec);
    return m_connected;
}

std::optional<std::string> ProgramManagerStandIn::request(std::string_view item)
{
    const std::optional<fs::path> file = groupFile(item);
    if (!m_connected || !file) {
        return std::nullopt;
    }
    try {
        const Bytes bytes = readFile(*file, kMaxGroupFile);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ProgramManagerStandIn::execute(std::string_view command)
{
    if (!m_connected) {
        return false;
    }
    const auto parsed = parseCommand(command);
    if (!parsed) {
        return false;
    }
    const auto& [name, args] = *parsed;
    if (name == "CreateGroup") {
        return createGroup(args);
    }
    if (name == "ShowGroup") {
        return showGroup(args);
    }
    if (name == "AddItem") {
        return addItem(args);
    }
    if (name == "ReplaceItem") {
        return replaceItem(args);
    }
    return false;
}

std::vector<std::string> ProgramManagerStandIn::itemLines(std::string_view groupFile)
{
    std::vector<std::string> lines;
    TextLines reader(groupFile);
    std::string_view line;
    reader.next(line); // the group's own line
    while (reader.next(line)) {
        if (!line.empty()) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ProgramManagerStandIn::splitFields(std::string_view text)
{
    // Starting with one field makes empty text yield one empty field. A comma at the end adds an
    // empty field too: "a,b",c, gives three, the first still holding its quotes and inner comma.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
            continue;
        }
        fields.back().push_back(c);
    }
    return fields;
}

std::optional<std::pair<std::string, std::string>> ProgramManagerStandIn::parseCommand(std::string_view command)
{
    if (command.size() < 4 || command.front() != '[' || !command.ends_with(")]")) {
        return std::nullopt;
    }
    const std::size_t open = command.find('(');
    if (open == std::string_view::npos || open < 2 || open > command.size() - 2) {
        return std::nullopt;
    }
    std::string name(command.substr(1, open - 1));
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return std::nullopt;
        }
    }
    // In [ShowGroup(A,1)] the size is 16 and open is 10, so the name is the 9 characters from
    // index 1 and the arguments are the 16 - 10 - 3 = 3 characters from index 11, "A,1".
    return std::pair{std::move(name), std::string(command.substr(open + 1, command.size() - open - 3))};
}

std::optional<fs::path> ProgramManagerStandIn::groupFile(std::string_view group) const
{
    // The explicit length 4 keeps the NUL in the set, where a plain literal would end at it. A
    // slash could lead out of the folder, and a line break would split the group's first line in
    // the file.
    if (group.empty() || group.size() > kMaxGroupName || group == "." || group == ".." ||
        group.find_first_of(std::string_view("/\0\n\r", 4)) != std::string_view::npos) {
        return std::nullopt;
    }
    return m_folder / (std::string(group) + ".grp");
}

std::optional<std::vector<std::string>> ProgramManagerStandIn::readGroup(std::string_view group) const
{
    const std::optional<fs::path> file = groupFile(group);
    if (!file) {
        return std::nullopt;
    }
    try {
        const Bytes bytes = readFile(*file, kMaxGroupFile);
        return itemLines({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ProgramManagerStandIn::writeGroup(std::string_view group, const std::vector<std::string>& items) const
{
    const std::optional<fs::path> file = groupFile(group);
    if (!file) {
        return false;
    }
    std::string text = "\"" + std::string(group) + "\"," + std::to_string(items.size()) + "\n";
    for (const std::string& item : items) {
        text += item + "\n";
    }
    // Reading passes the same limit to readFile, so a group that outgrows it is refused here and
    // the old file stays.
    if (text.size() > kMaxGroupFile) {
        return false;
    }
    try {
        writeFileAtomic(*file, {reinterpret_cast<const std::byte*>(text.data()), text.size()});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ProgramManagerStandIn::createGroup(const std::string& args)
{
    const std::vector<std::string> fields = splitFields(args);
    if (fields.size() != 1) {
        return false;
    }
    const std::string group = unquote(fields.front());
    if (!readGroup(group) && !writeGroup(group, {})) {
        return false;
    }
    // The freed place is an index into the previous group's items and means nothing in another
    // group; selecting the same group again keeps it.
    if (group != m_group) {
        m_freedPlace.reset();
    }
    m_group = group;
    return true;
}

bool ProgramManagerStandIn::showGroup(const std::string& args)
{
    const std::vector<std::string> fields = splitFields(args);
    if (fields.size() != 2) {
        return false;
    }
    const std::string group = unquote(fields.front());
    if (!readGroup(group)) {
        return false;
    }
    if (group != m_group) {
        m_freedPlace.reset();
    }
    m_group = group;
    return true;
}

bool ProgramManagerStandIn::addItem(const std::string& args)
{
    std::optional<std::vector<std::string>> items = readGroup(m_group);
    // Each item is one line of the file, so a line break in the arguments would turn it into two.
    if (m_group.empty() || !items || args.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    std::vector<std::string> fields = splitFields(args);
    // Fields up to index 7 are read below, so missing ones become empty. The arguments
    // run.exe,Editor give "Editor","run.exe",,,0,0,0, with the icon index defaulting to 0.
    fields.resize(std::max<std::size_t>(fields.size(), 8));
    // "<name>","<command line>",<directory>,<icon path>,0,0,<icon index>,<hot key>
    const std::string line = "\"" + fields[1] + "\",\"" + fields[0] + "\"," + fields[6] + "," + fields[2] + ",0,0," +
                             (fields[3].empty() ? std::string("0") : fields[3]) + "," + fields[7];
    std::size_t at = items->size();
    // The file is read afresh for each command and may have shrunk since the removal; an index
    // past the end would be invalid for insert, so the item is then appended.
    if (m_freedPlace && *m_freedPlace <= items->size()) {
        at = *m_freedPlace;
    }
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), line);
    if (!writeGroup(m_group, *items)) {
        return false;
    }
    // Cleared only after the write succeeds, so a failed add can be repeated into the same place.
    m_freedPlace.reset();
    return true;
}

bool ProgramManagerStandIn::replaceItem(const std::string& args)
{
    std::optional<std::vector<std::string>> items = readGroup(m_group);
    if (m_group.empty() || !items) {
        return false;
    }
    const std::string name = unquote(args);
    for (std::size_t i = 0; i < items->size(); ++i) {
        if (itemNameOf((*items)[i]) == name) {
            items->erase(items->begin() + static_cast<std::ptrdiff_t>(i));
            if (!writeGroup(m_group, *items)) {
                return false;
            }
            // Removing B from A, B, C stores 1, and the next added item goes in at index 1,
            // between A and C.
            m_freedPlace = i;
            return true;
        }
    }
    return false;
}

} // namespace quil
