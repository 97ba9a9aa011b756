// SPDX-License-Identifier: MIT
#pragma once

#include "tools/JsonWriter.h"

#include <map>
#include <string>

namespace quil {

using tools::JsonWriter;

// installdump download: one download with progress on standard error. `options` holds --protocol,
// --host and optionally --dir, --user and --sha256; the password comes from QUILINST_NET_PASSWORD only.
// Without --sha256 no checksum is listed, so the download is refused as the installer refuses it.
void dumpDownload(JsonWriter& j, const std::map<std::string, std::string>& options, const std::string& remoteFile,
                  const std::string& destination);

} // namespace quil
