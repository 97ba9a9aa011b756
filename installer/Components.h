// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quil {

// A component name refused by its owner.
class EComponentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What naming asks of a component and its owner.
class ComponentNames
{
public:
    virtual ~ComponentNames() = default;
    // Another component of the same owner carries `name`, compared without regard to case.
    virtual bool nameTaken(std::string_view name) const = 0;
    virtual void setName(std::string name) = 0;
    // How many components the owner holds.
    virtual int ownerComponentCount() const = 0;
};

// An ASCII letter or '_', then letters, digits or '_'.
bool isValidComponentName(std::string_view name);

// Sets the base name, or when another component has it base1, base2, ...; an invalid base name is
// refused at once with EComponentError "<name> is not a valid component name".
void SetUniqueComponentName(ComponentNames& component, std::string_view baseName);

} // namespace quil
