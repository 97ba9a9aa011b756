// SPDX-License-Identifier: MIT
#include "installer/PathSpecifierList.h"

#include "installer/Exceptions.h"

#include <algorithm>

namespace quil {

namespace {
// Keeps two ordered lists of plain pointers, one of specifiers and one of their classes; null is
// refused on entry, and removing an entry never deletes the object.
constexpr std::string_view kNilEntry = "Tried to add a nil object to the path specifier list";
}

void TPathSpecifierList::Add(TCustomPathSpecifier* specifier)
{
    if (specifier == nullptr) {
        throw IEPathSpecifierList(kNilEntry);
    }
    m_items.push_back(specifier);
}

void TPathSpecifierList::Remove(TCustomPathSpecifier* specifier)
{
    // Drops each occurrence of the pointer and keeps the others in order; an absent pointer
    // changes nothing.
    m_items.erase(std::remove(m_items.begin(), m_items.end(), specifier), m_items.end());
}

TCustomPathSpecifier* TPathSpecifierList::Items(int index) const
{
    // A negative index turns into a huge unsigned value, so at() throws std::out_of_range for it
    // too.
    return m_items.at(static_cast<std::size_t>(index));
}

TCustomPathSpecifier* TPathSpecifierList::FindByClass(const PathSpecifierClass& cls) const
{
    for (TCustomPathSpecifier* s : m_items) {
        if (cls.isInstance(s)) {
            return s;
        }
    }
    // No return follows because notFound is noreturn and throws.
    notFound();
}

void TPathSpecifierList::notFound()
{
    throw IEPathSpecifier("Could not find the path specifier");
}

void TPathSpecifierClassList::Add(const PathSpecifierClass* cls)
{
    if (cls == nullptr) {
        throw IEPathSpecifierClassList(kNilEntry);
    }
    m_items.push_back(cls);
}

const PathSpecifierClass& TPathSpecifierClassList::Items(int index) const
{
    return *m_items.at(static_cast<std::size_t>(index));
}

} // namespace quil
