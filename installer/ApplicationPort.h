// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"
#include "platform/ProcessLaunch.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quil {

class TCustomInstall;

// What the install driver needs of the application and its main form.
class ApplicationPort
{
public:
    virtual ~ApplicationPort() = default;
    virtual bool hasMainForm() const = 0;
    // At the main form's first activation the port runs the form's own handling, then
    // install.HookMainForm().
    virtual void hookMainForm(TCustomInstall& install) = 0;
    virtual void unhookMainForm() = 0;
    // Maximizes and repaints the main form.
    virtual void maximizeMainForm() = 0;
    // Left = -2 x width, top = -2 x height.
    virtual void moveMainFormOffScreen() = 0;
    // Ends the application with this exit code once the current step has finished.
    virtual void terminate(int exitCode) = 0;
    // Opens a document with the desktop's default handler.
    virtual void openDocument(const std::filesystem::path& file) = 0;
    // Starts a program directly, never through a shell, in `folder`, and does not wait for it
    // (launchDetached).
    virtual LaunchResult startProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder) = 0;
};

// The default is the run's headless application (InstallerState::application); QuilInst installs its own
// with ScopedPort<ApplicationPort>.
template <> ApplicationPort& defaultPort<ApplicationPort>();

} // namespace quil
