// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ApplicationPort.h"

#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

namespace quil {

class TForm1;

// The application port on Qt: the installer's main form (TForm1) stands behind the wizard; its first
// activation is a queued call after it is shown.
class QtApplicationPort : public ApplicationPort
{
public:
    QtApplicationPort();
    ~QtApplicationPort() override;

    TForm1& mainForm()
    {
        return *m_window;
    }
    // Shows the main form; its first activation runs the hooked handling.
    void showMainForm();

    bool hasMainForm() const override
    {
        return true;
    }
    void hookMainForm(TCustomInstall& install) override;
    void unhookMainForm() override;
    void maximizeMainForm() override;
    void moveMainFormOffScreen() override;
    // Queued: the step that asks finishes first; the first code asked for is the program's.
    void terminate(int exitCode) override;
    void openDocument(const std::filesystem::path& file) override;
    LaunchResult startProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder) override;

    std::optional<int> exitCode() const noexcept
    {
        return m_exitCode;
    }
    // A failure that came out of the first activation, or null.
    std::exception_ptr failure() const noexcept
    {
        return m_failure;
    }

private:
    void firstActivation();

    std::unique_ptr<TForm1> m_window;
    TCustomInstall* m_hooked = nullptr;
    bool m_activated = false;
    std::optional<int> m_exitCode;
    std::exception_ptr m_failure;
};

} // namespace quil
