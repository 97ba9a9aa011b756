// SPDX-License-Identifier: MIT
#include "installer/ui/WizardFrame.h"

#include "installer/WizardPages.h"
#include "installer/ui/WizardPage.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quil {

WizardFrame::WizardFrame(TBaseFormContainer& frame, QtInstallerView& view)
    : KitWindow(frame, view), m_frame(frame), m_panel(new QStackedWidget(this))
{
    m_panel->setObjectName(QStringLiteral("DisplayPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    for (int i = 0; i < frame.PageCount(); ++i) {
        auto* page = new WizardPage(frame.Pages(i), view, m_panel);
        m_panel->addWidget(page);
        m_pages.push_back(page);
    }
}

void WizardFrame::sync()
{
    KitWindow::sync();
    if (model() == nullptr) {
        return;
    }
    // The page entered comes to the front before it is synced, so that the focus its entry gives a
    // control moves at once (not at the person's next action, their first key in the folder box), also
    // where the page gave it the same control on an earlier visit.
    if (m_frame.Tabs >= 0 && m_frame.Tabs < m_panel->count() && m_panel->currentIndex() != m_frame.Tabs) {
        m_panel->setCurrentIndex(m_frame.Tabs);
        m_pages[static_cast<std::size_t>(m_frame.Tabs)]->refocus();
    }
    for (WizardPage* page : m_pages) {
        page->sync();
    }
}

bool WizardFrame::modelChanged() const
{
    const bool newTab = m_frame.Tabs >= 0 && m_frame.Tabs < m_panel->count() && m_panel->currentIndex() != m_frame.Tabs;
    return KitWindow::modelChanged() || newTab ||
           std::any_of(m_pages.begin(), m_pages.end(), [](const WizardPage* page) { return page->modelChanged(); });
}

KitWindow* WizardFrame::keyTarget()
{
    if (model() == nullptr || m_frame.Tabs < 0 || m_frame.Tabs >= static_cast<int>(m_pages.size())) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(m_frame.Tabs)];
}

} // namespace quil
