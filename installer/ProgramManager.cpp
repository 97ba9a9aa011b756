// SPDX-License-Identifier: MIT
#include "installer/ProgramManager.h"

#include "core/TextLines.h"
#include "installer/ApiRoutines.h"
#include "installer/InstallerState.h"
#include "installer/Strings.h"
#include "installer/Translation.h"
#include "platform/ProgramManagerStandIn.h"

namespace quil {
namespace {

// Drives a program-group server by text, requesting a group's listing and executing bracketed
// commands. Connect opens the link on first use, SelectGroup fills the shared group name and
// listing, and the item readers work on that stored listing without asking the server. Item
// changes follow one path: build the command, check it, show the group, execute, then select the
// group again to refresh the listing. Refusals and failures surface as exceptions derived from
// EAIPMError, whereas adding or replacing with no group selected does nothing.
constexpr std::string_view kService = "PROGMAN";
constexpr std::string_view kTopic = "PROGMAN";
constexpr std::size_t kMaxCommand = 255;
// These characters separate or enclose arguments in a command, so an unquoted part containing one
// would change how the command is split.
constexpr std::string_view kSpecial = ",\"[]()";

std::string filled(std::string_view english, std::initializer_list<MessageArg> args)
{
    const std::string translated = translateText(english);
    try {
        return formatMessage(translated, args);
    } catch (const std::logic_error&) {
        // A translation that does not take the arguments: the English text serves.
        return formatMessage(english, args);
    }
}

// One leading double quote (when the text is longer than one character) and one trailing one removed.
std::string unquoted(std::string text)
{
    // The size test leaves a lone quote to the second step, which removes it, so the result is
    // empty.
    if (text.size() > 1 && text.front() == '"') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    return text;
}

bool plainPart(std::string_view part)
{
    return part.find_first_of(kSpecial) == std::string_view::npos;
}

// A part the caller put in double quotes: the quotes and nothing but text without quotes between them.
bool quotedPart(std::string_view part)
{
    return part.size() >= 2 && part.front() == '"' && part.back() == '"' &&
           part.substr(1, part.size() - 2).find('"') == std::string_view::npos;
}

bool fieldPart(std::string_view part)
{
    // Quotes let a part carry separators: "C:\A,B" passes with its quotes and is refused without
    // them.
    return part.empty() || quotedPart(part) || plainPart(part);
}

// A command line: a quoted program followed by unquoted parameters, or unquoted text alone.
bool commandLinePart(std::string_view commandLine)
{
    if (!commandLine.empty() && commandLine.front() == '"') {
        // For "C:\My App\a.exe" /s the closing quote is found and only the rest, /s, has to be
        // plain; without a closing quote the text is refused.
        const std::size_t close = commandLine.find('"', 1);
        return close != std::string_view::npos && plainPart(commandLine.substr(close + 1));
    }
    return plainPart(commandLine);
}

} // namespace

EAIPMError::EAIPMError()
    : EAI(translateText("The TProgramManager object was unable to communicate with Program Manager"))
{
}

EAIPMError::EAIPMError(const std::string& message) : EAI(message)
{
}

EAIPMCannotOpen::EAIPMCannotOpen()
    : EAIPMError(translateText("The TProgramManager object was unable to establish a link with Program Manager"))
{
}

EAIPMCannotOpenGroup::EAIPMCannotOpenGroup(std::string_view group)
    : EAIPMError(translateText("The TProgramManager object was unable to open the following program group: ") +
                 std::string(group))
{
    Group = std::string(group);
}

EAIPMCannotCreateGroup::EAIPMCannotCreateGroup(std::string_view group)
    : EAIPMError(translateText("The TProgramManager object was unable to create the following program group: ") +
                 std::string(group))
{
    Group = std::string(group);
}

EAIPMCannotAddItem::EAIPMCannotAddItem(std::string_view item, std::string_view group, std::string_view command)
    : EAIPMError(filled("The TProgramManager object was unable to add the following program item: %s to the "
                        "following group: %s. The arguments passed to  Program Manager were: %s",
                        {item, group, command}))
{
    // The raw parts stay beside the translated text, so a handler can read them without parsing
    // it.
    Group = std::string(group);
    Item = std::string(item);
    Command = std::string(command);
}

EAIPMCannotReplaceItem::EAIPMCannotReplaceItem(std::string_view item, std::string_view group)
    : EAIPMError(filled("The TProgramManager object was unable to replace the following program item: %s to the "
                        "following group: %s",
                        {item, group}))
{
    Group = std::string(group);
    Item = std::string(item);
}

TProgramManager::TProgramManager(std::unique_ptr<ProgramManagerPeer> peer) : m_peer(std::move(peer))
{
}

TProgramManager::~TProgramManager() = default;

ProgramManagerPeer& TProgramManager::peer()
{
    if (m_peer == nullptr) {
        const std::string folder = AddBackslash(GetWindowsDir()) + "Progman";
        m_peer = std::make_unique<ProgramManagerStandIn>(
            installer().drives.toNative(folder).value_or(std::filesystem::path()));
    }
    return *m_peer;
}

void TProgramManager::Connect()
{
    if (m_connected) {
        return;
    }
    if (!peer().connect(kService, kTopic)) {
        throw EAIPMCannotOpen();
    }
    // Set only after success, so a failed attempt is tried again by the next call. Once it is set,
    // m_peer exists, and the other methods use it directly after Connect.
    m_connected = true;
}

void TProgramManager::SelectGroup(std::string_view name)
{
    Connect();
    // Both are cleared before the request, so a request without an answer leaves nothing selected.
    // The name must therefore not be a view into m_group or m_listing.
    m_group.clear();
    m_listing.clear();
    if (std::optional<std::string> text = m_peer->request(name)) {
        TextLines reader(*text);
        for (std::string_view line; reader.next(line);) {
            m_listing.emplace_back(line);
        }
        m_group = std::string(name);
    }
}

void TProgramManager::CreateGroup(std::string_view name)
{
    Connect();
    if (name.empty()) {
        return;
    }
    const std::string command = "[CreateGroup(\"" + std::string(name) + "\")]";
    // The name stands in quotes, so commas and brackets are allowed and only a quote is refused.
    // The fixed text takes 17 characters, which leaves 238 for the name. A failed test stops the
    // chain before anything is sent.
    if (command.size() > kMaxCommand || name.find('"') != std::string_view::npos || !m_peer->execute(command)) {
        throw EAIPMCannotCreateGroup(name);
    }
    SelectGroup(name);
}

int TProgramManager::ItemCount() const
{
    return m_listing.size() < 2 ? 0 : static_cast<int>(m_listing.size()) - 1;
}

std::string TProgramManager::ItemField(int index, int n) const
{
    if (index <= 0 || index > ItemCount()) {
        return {};
    }
    return unquoted(GetField(m_listing[static_cast<std::size_t>(index)], n, ','));
}

std::string TProgramManager::ItemName(int index) const
{
    // ItemField has already removed one pair of quotes; this removes a second, so ""Tool"" becomes
    // Tool.
    return unquoted(ItemField(index, 1));
}

std::string TProgramManager::ItemCommandLine(int index) const
{
    return unquoted(ItemField(index, 2));
}

int TProgramManager::FindItem(std::string_view name) const
{
    for (int i = 1; i <= ItemCount(); ++i) {
        if (ItemName(i) == name) {
            return i;
        }
    }
    return -1;
}

void TProgramManager::AddItem(std::string_view commandLine, std::string_view name, std::string_view iconPath,
                              int iconIndex, std::string_view directory, std::string_view hotKey)
{
    Connect();
    if (m_group.empty()) {
        return;
    }
    // A copy is needed: SelectGroup clears m_group before it reads its argument, so passing
    // m_group itself would lose the name.
    const std::string group = m_group;
    // The commas fix the position of each argument, even an empty one. Program C:\a.exe named Tool
    // with icon index 0 and the rest empty gives [AddItem(C:\a.exe,Tool,,0,,,,)].
    const std::string command = "[AddItem(" + std::string(commandLine) + "," + std::string(name) + "," +
                                std::string(iconPath) + "," + std::to_string(iconIndex) + ",,," +
                                std::string(directory) + "," + std::string(hotKey) + ")]";
    // Both commands are checked before either is sent.
    const bool sendable = command.size() <= kMaxCommand && commandLinePart(commandLine) && plainPart(name) &&
                          plainPart(iconPath) && fieldPart(directory) && plainPart(hotKey);
    if (!sendable) {
        throw EAIPMCannotAddItem(name, group, command);
    }
    // The command carries no group name, so the group has to be shown first; if that fails,
    // EAIPMCannotOpenGroup is thrown and the item is not sent.
    showGroup(group);
    if (!m_peer->execute(command)) {
        throw EAIPMCannotAddItem(name, group, command);
    }
    SelectGroup(group);
}

void TProgramManager::ReplaceItem(std::string_view name)
{
    Connect();
    if (m_group.empty()) {
        return;
    }
    const std::string group = m_group;
    // Only the name is sent, so the new content has to come through a separate AddItem.
    const std::string command = "[ReplaceItem(\"" + std::string(name) + "\")]";
    if (command.size() > kMaxCommand || name.find('"') != std::string_view::npos) {
        throw EAIPMCannotReplaceItem(name, group);
    }
    showGroup(group);
    if (!m_peer->execute(command)) {
        throw EAIPMCannotReplaceItem(name, group);
    }
    SelectGroup(group);
}

void TProgramManager::showGroup(const std::string& group)
{
    // The group is sent without quotes, so its name has to be plain.
    const std::string command = "[ShowGroup(" + group + ",8)]";
    if (command.size() > kMaxCommand || !plainPart(group) || !m_peer->execute(command)) {
        throw EAIPMCannotOpenGroup(group);
    }
}

TProgramManager& programManager()
{
    // A reference to the holder in the installer state, so the new client is stored there and
    // later calls return the same one.
    std::unique_ptr<TProgramManager>& manager = installer().programManager;
    if (manager == nullptr) {
        manager = std::make_unique<TProgramManager>();
    }
    return *manager;
}

} // namespace quil
