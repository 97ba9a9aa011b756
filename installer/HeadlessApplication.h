// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ApplicationPort.h"

#include <optional>
#include <string>
#include <vector>

namespace quil {

// The application port without a screen: the default of the library and the tests' port. It records
// every call and runs the hooked activation when activate() is called.
class HeadlessApplication : public ApplicationPort
{
public:
    explicit HeadlessApplication(bool mainForm = true) : m_mainForm(mainForm)
    {
    }

    bool hasMainForm() const override
    {
        return m_mainForm;
    }
    void hookMainForm(TCustomInstall& install) override;
    void unhookMainForm() override;
    void maximizeMainForm() override;
    void moveMainFormOffScreen() override;
    void terminate(int exitCode) override;
    void openDocument(const std::filesystem::path& file) override;
    // Records the program, then starts it.
    LaunchResult startProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder) override;

    // The main form's first activation: runs the hooked handling once.
    void activate();

    // Record.
    std::vector<std::string> calls;
    std::vector<std::filesystem::path> documents;
    std::vector<std::vector<std::string>> programs; // the command lines of startProgram
    std::optional<int> exitCode;
    bool hooked() const noexcept
    {
        return m_hooked != nullptr;
    }

private:
    bool m_mainForm;
    TCustomInstall* m_hooked = nullptr;
    bool m_activated = false;
};

} // namespace quil
