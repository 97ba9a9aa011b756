// SPDX-License-Identifier: MIT
#include "installer/HeadlessApplication.h"

#include "installer/Install.h"

namespace quil {

// Stands in for a screen by logging requests in calls, documents and programs. The hooked install
// is borrowed, and activate uses it once, so hooking has to come before the first activation.
void HeadlessApplication::hookMainForm(TCustomInstall& install)
{
    calls.emplace_back("hookMainForm");
    m_hooked = &install;
}

void HeadlessApplication::unhookMainForm()
{
    calls.emplace_back("unhookMainForm");
    m_hooked = nullptr;
}

void HeadlessApplication::maximizeMainForm()
{
    calls.emplace_back("maximizeMainForm");
}

void HeadlessApplication::moveMainFormOffScreen()
{
    calls.emplace_back("moveMainFormOffScreen");
}

void HeadlessApplication::terminate(int code)
{
    calls.emplace_back("terminate " + std::to_string(code));
    // The first code wins: terminate(3) followed by terminate(0) leaves exitCode at 3, though both
    // calls are logged.
    if (!exitCode) {
        exitCode = code;
    }
}

void HeadlessApplication::openDocument(const std::filesystem::path& file)
{
    calls.emplace_back("openDocument");
    documents.push_back(file);
}

LaunchResult HeadlessApplication::startProgram(const std::vector<std::string>& argv,
                                               const std::filesystem::path& folder)
{
    programs.push_back(argv);
    return launchDetached(argv, folder);
}

void HeadlessApplication::activate()
{
    if (m_activated) {
        return;
    }
    // Set before the hook runs, so a nested activate returns at once.
    m_activated = true;
    if (TCustomInstall* install = m_hooked) {
        install->HookMainForm();
    }
}

} // namespace quil
