// SPDX-License-Identifier: MIT
#pragma once

#include "installer/InstallFile.h"

namespace quil {

// The product's uninstall program: installed like any file, it names itself under the product's uninstall
// key ("DisplayName", "UninstallString") and writes no file entry for itself.
class TUninstallEXE : public TCustomInstallFile
{
public:
    explicit TUninstallEXE(ConfigurationForm* owner);
    // The TInstall no longer adds an uninstall program when it is made.
    ~TUninstallEXE() override;

    std::string_view className() const override
    {
        return "TUninstallEXE";
    }
    // IEUninstallEXE without a TInstall.
    void WriteUninstallInfo(const std::string& key) override;
};

} // namespace quil
