// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "installer/SelfExtractTrailer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quil {

class TCustomInstall;

// The 56 trailer bytes for the given ranges.
Bytes encodeSelfExtractTrailer(const SelfExtractInfo& info);

// Turns the loader copy at `setupExe` into a self-extracting setup: appends setup.1, then files.1 when it
// exists, then the trailer (last, so a setup.exe never points at bytes it does not hold). Positions are
// 32-bit: a result that would reach 2 GB is refused before anything is appended.
void MakeSelfExtractingExe(const std::string& setupExe, const std::string& setup1, const std::string& files1);

// -f: copies the self-extracting distribution onto the disk set of the A: drive: setup.exe (the loader),
// setup.1, then files.1 spread over as many disks as needed. QUILINST_DISK_SIZE (bytes) sets each
// disk's capacity. A failure is shown as a plain error box; the install's exit code is 0 after success
// and 1 after a failure.
void TransferToFloppies(TCustomInstall& install, const std::string& drive);

// Where a loader finds the installer's archive setup.1: its own range when the loader carries a sound
// trailer, else a "setup.1" beside it (found without regard to case).
struct SetupArchive
{
    std::filesystem::path file;
    std::int64_t offset = 0;
    bool selfExtracting = false;
};
std::optional<SetupArchive> findSetupArchive(const std::filesystem::path& loader);

// The trailer of a self-extracting setup when it can be used: its ranges are sound (see
// parseSelfExtractTrailer), the setup.1 range begins an install archive holding at least one member (the
// installer), and a files.1 range begins an install archive. The one check of both the loader and the
// dump tool.
std::optional<SelfExtractInfo> readSetupTrailer(const std::filesystem::path& file);

} // namespace quil
