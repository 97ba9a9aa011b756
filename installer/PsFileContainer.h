// SPDX-License-Identifier: MIT
#pragma once

#include "installer/PathSpecifier.h"

namespace quil {

class TFileContainer;

// The specifier that names a file container's destination, for the objects that install into it.
class TpsFileContainer : public TCustomPathSpecifier
{
public:
    explicit TpsFileContainer(ConfigurationForm* owner);
    ~TpsFileContainer() override;
    std::string_view className() const override
    {
        return "TpsFileContainer";
    }
    TFileContainer* FileContainer() const noexcept
    {
        return m_fileContainer;
    }
    // A container that has an automatic specifier frees it in favour of this one.
    void SetFileContainer(TFileContainer* container);
    // A name another component holds makes that component "nameClash" + a running number first.
    void setName(std::string_view name) override;
    void Notification(Component* removed) override;

    void CheckTarget(Component* object) override;
    std::string GetDescription() override;
    std::string GetShortName() override;
    std::string GetPath(Component* object) override;

private:
    TFileContainer* m_fileContainer = nullptr;
};

} // namespace quil
