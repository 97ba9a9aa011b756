// SPDX-License-Identifier: MIT
#include "owner/TeamIdentity.h"

#include "core/Cp1252.h"
#include "owner/RegistryKeys.h"
#include "owner/SettingsTable.h"
#include "platform/SettingsStore.h"

#include <charconv>
#include <limits>

namespace quil {
namespace {

// Keeps a league's remembered team number and password in the settings store, under value names
// built from the league file's name. Reading and writing share the section, the name builder and
// the scramble, which undoes itself, so one function serves both directions. The key is looked up
// again for each read and write, so a stored password comes back intact only while the key in use
// stays the same.
std::string scrambleBytes(std::string_view text, std::string_view key)
{
    std::string out(text);
    if (key.empty()) {
        return out;
    }
    // k runs from the key's length down to 1 and then wraps: with the key "AB", characters 0, 1
    // and 2 meet 'B', 'A' and 'B'.
    std::size_t k = key.size();
    for (char& c : out) {
        const char kc = key[k - 1];
        // Equal bytes would give NUL, so they stay as they are. Otherwise 0x61 with key byte 0x42
        // becomes 0x23, and 0x23 with 0x42 becomes 0x61 again.
        if (c != kc) {
            c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(kc));
        }
        k = k == 1 ? key.size() : k - 1;
    }
    return out;
}

} // namespace

std::string scramble(std::string_view text, std::string_view key)
{
    return cp1252ToUtf8(scrambleBytes(utf8ToCp1252(text), utf8ToCp1252(key)));
}

std::string scrambleKey(const SettingsStore& store)
{
    const std::string key =
        store.readString(registrySection(settings::ScrambleKey.section), settings::ScrambleKey.name);
    if (key.empty() || key.find('\0') != std::string::npos) {
        return std::string(kDefaultScrambleKey);
    }
    return key;
}

std::string leagueValueName(std::string_view leagueFileName, std::string_view extension)
{
    std::string_view base = leagueFileName;
    if (const std::size_t slash = base.rfind('/'); slash != std::string_view::npos) {
        base.remove_prefix(slash + 1);
    }
    // The folder is already cut off, so a dot in a folder name does not count. Only the last
    // extension goes: "my.league.x" with ".TID" gives "my.league.TID".
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos) {
        base = base.substr(0, dot);
    }
    std::string name(base);
    name.append(extension);
    return name;
}

std::int16_t parseTeamId(std::string_view text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus. The length test keeps a lone "+" from being read past
    // its end, and the last test keeps "+-5" from passing as -5.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') {
        ++first; // a leading plus is still a decimal integer
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be used up, so "12a" gives 0. The range is tested on the int, before the
    // cast could turn 40000 into -25536.
    if (ec != std::errc() || end != last || first == last || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

void readTeamIdentity(const SettingsStore& store, std::string_view leagueFileName, SystemSettings& settings)
{
    const std::string section = registrySection(settings::LeagueTeamId.section);
    settings.TeamID =
        parseTeamId(store.readString(section, leagueValueName(leagueFileName, settings::LeagueTeamId.name)));
    settings.TeamPassword =
        scramble(store.readString(section, leagueValueName(leagueFileName, settings::LeagueTeamPassword.name)),
                 scrambleKey(store));
}

void writeTeamIdentity(SettingsStore& store, std::string_view leagueFileName, const SystemSettings& settings)
{
    store.writeStrings(registrySection(settings::LeagueTeamId.section),
                       {{leagueValueName(leagueFileName, settings::LeagueTeamId.name), std::to_string(settings.TeamID)},
                        {leagueValueName(leagueFileName, settings::LeagueTeamPassword.name),
                         scramble(settings.TeamPassword, scrambleKey(store))}});
}

} // namespace quil
