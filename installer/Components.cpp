// SPDX-License-Identifier: MIT
#include "installer/Components.h"

namespace quil {
namespace {

// Checks component names and finds a free one, trying the base name and then numbered forms of it
// through ComponentNames, so that it needs to know nothing of the form.
bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

bool isValidComponentName(std::string_view name)
{
    if (name.empty() || !isLetter(name.front())) {
        return false;
    }
    for (char c : name) {
        if (!isLetter(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

void SetUniqueComponentName(ComponentNames& component, std::string_view baseName)
{
    if (!isValidComponentName(baseName)) {
        throw EComponentError(std::string(baseName) + " is not a valid component name");
    }
    // Each other component can take one name at most, so one of these is free.
    const int tries = component.ownerComponentCount() + 1;
    std::string name(baseName);
    // With 3 components on the owner there are 4 tries: for the base name Button these are Button,
    // Button1, Button2 and Button3.
    for (int n = 1; n <= tries; ++n) {
        if (!component.nameTaken(name)) {
            component.setName(name);
            return;
        }
        name = std::string(baseName) + std::to_string(n);
    }
    // Reached when nameTaken refused every candidate.
    throw EComponentError("A component named " + std::string(baseName) + " already exists");
}

} // namespace quil
