// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

class TCustomInstall;

// The registry key that names the kit's search path and root folder.
inline constexpr const char* kKitRegistryKey = "\\SOFTWARE\\Zuzivudu\\Build";
// The file that marks a kit folder, and the loader program it holds.
inline constexpr const char* kKitMarkerFile = "Y32V40.TXT";
inline constexpr const char* kLoaderProgram = "ZuzivuduLoadProgram.exe";

// The kit folder (Windows form): the first folder of the search path holding the marker file. The
// search path is QUILINST_KIT_PATH when set, else the key's "SearchPath"; ";" separates folders and
// "$(ROOT)" stands for the key's "RootDir". IENoZuzivuduPath when no folder qualifies.
std::string findKitFolder();

// setup.1 in `folder`: the installer program first (a new archive), then every pre-setup file.
void WriteSetupArchive(TCustomInstall& install, const std::string& folder, const std::string& installerPath);

// Builds the distribution into `folder` (Windows form): setup.1 and the loader as setup.exe (or the
// installer itself without a loading program), files.1 and, for net kinds, the remote list of files and
// the checksum list; with `selfExtracting` setup.exe gets setup.1, files.1 and its trailer appended.
void Build(TCustomInstall& install, const std::string& installerPath, const std::string& folder, bool selfExtracting);

// -b: builds into the folder named by the first line of BUILD.INF beside the installer. A failure is
// shown as a plain error box; the install's exit code is 0 after success and 1 after a failure.
void BuildFromBuildInf(TCustomInstall& install);

// The folder a BUILD.INF line names, in Windows form: a line beginning with "/" or "~" is a native path.
std::string buildFolderFromLine(const std::string& line);

} // namespace quil
