// SPDX-License-Identifier: MIT
#pragma once

#include "installer/ui/KitWindow.h"

#include <vector>

class QStackedWidget;

namespace quil {

class TBaseFormContainer;
class WizardPage;

// The wizard's frame: a dialog whose DisplayPanel stacks the pages of one manager; the page shown is the
// model's Tabs, the title its caption.
class WizardFrame : public KitWindow
{
    Q_OBJECT

public:
    WizardFrame(TBaseFormContainer& frame, QtInstallerView& view);

    QStackedWidget& DisplayPanel() const
    {
        return *m_panel;
    }
    const std::vector<WizardPage*>& pages() const noexcept
    {
        return m_pages;
    }
    void sync() override;
    bool modelChanged() const override;

protected:
    KitWindow* keyTarget() override;

private:
    TBaseFormContainer& m_frame;
    QStackedWidget* m_panel;
    std::vector<WizardPage*> m_pages;
};

} // namespace quil
