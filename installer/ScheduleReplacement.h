// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace quil {

// The last step of replacing a file in use: the new file already lies beside the target (both Windows
// forms). The TInstall's Reboot is set; on platform 1 the rename goes into WININIT.INI's [Rename]
// section; elsewhere it joins the pending replacements, and when the registry refuses that, a
// replacement batch is registered under RunOnce and named in the run record's Unfinished list.
// Raises IECustomInstallFile (naming `fileObject`) when no way of replacing it later can be recorded.
void ScheduleReplacement(const std::string& target, const std::string& newFile, std::string_view fileObject);

// Writes "short target = short folder\new name" into WININIT.INI's [Rename] section. Throws QuilError.
void writeWininitRename(const std::string& target, const std::string& newFile);

} // namespace quil
