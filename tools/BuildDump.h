// SPDX-License-Identifier: MIT
#pragma once

#include "tools/JsonWriter.h"

#include <filesystem>

namespace quil {
using tools::JsonWriter;

// installdump trailer: the self-extracting trailer's fields and whether they pass the installer's checks.
void dumpTrailer(JsonWriter& j, const std::filesystem::path& file);
// installdump filelist: the records of a remote list of files, or the installer's read failure.
void dumpFileList(JsonWriter& j, const std::filesystem::path& file);

} // namespace quil
