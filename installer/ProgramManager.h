// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Exceptions.h"
#include "platform/ProgramManagerPeer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// The Program Manager failures; each text is translated before its fields are filled in.
class EAIPMError : public EAI
{
public:
    EAIPMError();
    std::string Group;
    std::string Item;
    std::string Command;

protected:
    explicit EAIPMError(const std::string& message);
};

class EAIPMCannotOpen : public EAIPMError
{
public:
    EAIPMCannotOpen();
};

class EAIPMCannotOpenGroup : public EAIPMError
{
public:
    explicit EAIPMCannotOpenGroup(std::string_view group);
};

class EAIPMCannotCreateGroup : public EAIPMError
{
public:
    explicit EAIPMCannotCreateGroup(std::string_view group);
};

class EAIPMCannotAddItem : public EAIPMError
{
public:
    EAIPMCannotAddItem(std::string_view item, std::string_view group, std::string_view command);
};

class EAIPMCannotReplaceItem : public EAIPMError
{
public:
    EAIPMCannotReplaceItem(std::string_view item, std::string_view group);
};

// The client of the program-group server for the whole run: connects on first use and keeps the selected
// group's listing. Commands longer than 255 characters, and unquoted parts holding one of , " [ ] ( ),
// are refused before they are sent, with the failure of that command.
class TProgramManager
{
public:
    // Without a peer, the first connection makes the stand-in in the Windows folder's "Progman".
    explicit TProgramManager(std::unique_ptr<ProgramManagerPeer> peer = nullptr);
    ~TProgramManager();
    TProgramManager(const TProgramManager&) = delete;
    TProgramManager& operator=(const TProgramManager&) = delete;

    // EAIPMCannotOpen when the link cannot be opened; once per run.
    void Connect();
    bool Connected() const noexcept
    {
        return m_connected;
    }
    void SelectGroup(std::string_view name);
    void CreateGroup(std::string_view name);
    const std::string& SelectedGroup() const noexcept
    {
        return m_group;
    }
    const std::vector<std::string>& Listing() const noexcept
    {
        return m_listing;
    }
    int ItemCount() const;
    // Field n of listing line index (1..ItemCount), one leading and one trailing quote removed.
    std::string ItemField(int index, int n) const;
    std::string ItemName(int index) const;
    std::string ItemCommandLine(int index) const;
    // The first index whose ItemName equals the name exactly, or -1.
    int FindItem(std::string_view name) const;
    void AddItem(std::string_view commandLine, std::string_view name, std::string_view iconPath, int iconIndex,
                 std::string_view directory, std::string_view hotKey);
    void ReplaceItem(std::string_view name);

private:
    ProgramManagerPeer& peer();
    // "[ShowGroup(<group>,8)]"; EAIPMCannotOpenGroup.
    void showGroup(const std::string& group);
    std::unique_ptr<ProgramManagerPeer> m_peer;
    bool m_connected = false;
    std::string m_group;
    std::vector<std::string> m_listing;
};

// The run's client (made on first use).
TProgramManager& programManager();

} // namespace quil
