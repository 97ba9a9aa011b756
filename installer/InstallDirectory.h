// SPDX-License-Identifier: MIT
#pragma once

#include "installer/FileContainer.h"

namespace quil {

// The files of one destination directory.
class TInstallDirectory : public TFileContainer
{
public:
    static constexpr int kRegisteredType = 1000;

    explicit TInstallDirectory(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TInstallDirectory";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    // From the last child file to the first, frees each whose source file does not exist.
    void RemoveMissingFiles();
};

} // namespace quil
