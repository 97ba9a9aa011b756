// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ProgramManagerPeer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

// A program-group server kept in files, since no such server exists here: each group is a UTF-8 text
// file "<group>.grp" in one folder holding the listing the server answers, line 1 "<group>",<count>
// and one line per item "<name>","<command line>",<directory>,<icon path>,0,0,<icon index>,<hot key>.
// It runs CreateGroup, ShowGroup, AddItem and ReplaceItem; every other command fails. A group name that
// cannot be a file name in the folder is refused.
class ProgramManagerStandIn : public ProgramManagerPeer
{
public:
    explicit ProgramManagerStandIn(std::filesystem::path folder);

    bool connect(std::string_view service, std::string_view topic) override;
    std::optional<std::string> request(std::string_view item) override;
    bool execute(std::string_view command) override;

    // A group file's item lines (after its first line); malformed lines are kept as they are.
    static std::vector<std::string> itemLines(std::string_view groupFile);
    // The fields of a listing or command argument text, split at commas outside double quotes; the
    // quotes stay.
    static std::vector<std::string> splitFields(std::string_view text);
    // A command's name and its argument text ("[Name(args)]"), or none when it has not that shape.
    static std::optional<std::pair<std::string, std::string>> parseCommand(std::string_view command);

private:
    std::optional<std::filesystem::path> groupFile(std::string_view group) const;
    std::optional<std::vector<std::string>> readGroup(std::string_view group) const;
    bool writeGroup(std::string_view group, const std::vector<std::string>& items) const;

    bool createGroup(const std::string& args);
    bool showGroup(const std::string& args);
    bool addItem(const std::string& args);
    bool replaceItem(const std::string& args);

    std::filesystem::path m_folder;
    bool m_connected = false;
    std::string m_group;
    // Where the next added item goes after a ReplaceItem, in the selected group.
    std::optional<std::size_t> m_freedPlace;
};

} // namespace quil
