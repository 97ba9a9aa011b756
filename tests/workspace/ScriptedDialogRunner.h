// SPDX-License-Identifier: MIT
#pragma once

#include "core/ScopedPort.h"
#include "workspace/DialogRunner.h"

#include <functional>
#include <utility>

namespace quil::test {

// Runs every modal window with a script for the lifetime of a scope.
class ScriptedDialogRunner : public DialogRunner
{
public:
    explicit ScriptedDialogRunner(std::function<int(QDialog&)> script) : m_script(std::move(script)), m_installed(*this)
    {
    }
    int runDialog(QDialog& dialog) override
    {
        return m_script(dialog);
    }

private:
    std::function<int(QDialog&)> m_script;
    ScopedPort<DialogRunner> m_installed;
};

} // namespace quil::test
