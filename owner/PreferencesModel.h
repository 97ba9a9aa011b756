// SPDX-License-Identifier: MIT
#pragma once

// The "Setup Preferences" dialog without widgets: the copy of the settings that Cancel puts back, the
// lists and the start values of the controls, the folder and auto-open choices (which change the settings
// at once) and OK's steps. The dialog binds its widgets to it.

#include "league/ProgramState.h"

#include <string>
#include <string_view>
#include <vector>

namespace quil {

inline constexpr std::string_view kPreferencesCaption = "Setup Preferences";
inline constexpr int kPreferencesHelpContext = 500;
inline constexpr std::string_view kNoTeamItem = "(none)";
inline constexpr std::string_view kSelectLeagueFileTitle = "Select ZELK League File";
// "The folder\r" + path + "\rdoes not exist.  Create it?"
inline constexpr std::string_view kFolderMissingText = "The folder\r";
inline constexpr std::string_view kFolderMissingQuestion = "\rdoes not exist.  Create it?";
// + path + "\r" + reason
inline constexpr std::string_view kCreateFolderFailedText = "Unable to Create the Folder:\r";
inline constexpr std::string_view kLeagueExtension = ".ZZ9";

// The three folder buttons, each over its field of the settings.
enum class PreferencesFolder { League, OwnerFiles, Reports };

// The folder dialog's title for a folder button: the button's own label.
std::string_view preferencesFolderTitle(PreferencesFolder folder);

// The auto-open league's file name for a chosen path: an extension of ".zz9" in any case is kept as
// chosen, any other is replaced by ".ZZ9", and a name without one gets ".ZZ9".
std::string autoOpenLeagueName(std::string_view path);

// The values of the controls that are only read on OK.
struct PreferencesChoices
{
    int team = 0; // list position in the team list; 0 is "(none)"
    std::string password;
    bool useLastSeason = false;
    bool autoOpenFile = false;
    bool lastLeague = false;
    int reportType = 0;
    int fanTeamFormat = 0;
    bool hideNoTeam = false;

    friend bool operator==(const PreferencesChoices&, const PreferencesChoices&) = default;
};

class PreferencesModel
{
public:
    // Takes the copy of the settings.
    PreferencesModel();

    // "(none)" then, for slot 1..teams in use, "number. name (owner)": list position i is slot i.
    static std::vector<std::string> teamItems();
    // The seven captions of the team-name formats.
    static std::vector<std::string> fanTeamFormatItems();

    // The controls as the settings fill them (out-of-range positions show the first item).
    PreferencesChoices initialChoices() const;

    // The auto-open file button: the shared open dialog; on a file the settings' name changes at once.
    // True when it changed.
    bool chooseAutoOpenFile();
    // A folder button: a missing folder is replaced by the program folder first; on an answer the folder
    // is made to exist (asked first) and becomes the field with one trailing "/". True when it changed.
    bool chooseFolder(PreferencesFolder folder);
    static std::string& folderField(PreferencesFolder folder);

    // OK: recomputes what depends on the settings and stores the choices, in the dialog's order.
    void accept(const PreferencesChoices& choices);
    // Cancel: every field of the settings as it was when the dialog opened.
    void cancel();

    // The hidden gesture on the password label: the stored password in a plain box.
    static void revealStoredPassword();

private:
    SystemSettings m_saved;
};

} // namespace quil
