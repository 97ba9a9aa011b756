// SPDX-License-Identifier: MIT
#pragma once

#include "installer/FileContainer.h"

#include <string>
#include <vector>

namespace quil {

// How a group shows itself on the wizard's pages; assignment copies.
struct TInstallGroupDialogOptions
{
    bool AllowChangeDir = true;
    bool AllowExcludeInclude = true;
    std::vector<std::string> Description;
    bool DisplayDirectory = true;
    std::string SmallIcon; // encoded image bytes
    bool ShowRegardlessOfInclude = true;
};

// A group of files with dialog options; only the install or another group may contain it.
class TCustomInstallGroup : public TFileContainer
{
public:
    static constexpr int kRegisteredType = 500;

    explicit TCustomInstallGroup(ConfigurationForm* owner);
    std::string_view className() const override
    {
        return "TCustomInstallGroup";
    }
    int RegisteredType() const override
    {
        return kRegisteredType;
    }
    // IEInstallGroup for another container; none becomes the TInstall.
    void SetContainer(TInstallContainer* container) override;

    TInstallGroupDialogOptions DialogOptions;
};

class TInstallGroup : public TCustomInstallGroup
{
public:
    using TCustomInstallGroup::TCustomInstallGroup;
    std::string_view className() const override
    {
        return "TInstallGroup";
    }
};

} // namespace quil
