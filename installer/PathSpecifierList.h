// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

namespace quil {

class ConfigurationForm;
class TCustomPathSpecifier;

// One registered path specifier class: its name, the name its instances get, how to make one and which
// specifiers are of it (or of a class derived from it).
struct PathSpecifierClass
{
    std::string_view className;
    std::string_view defaultName;
    TCustomPathSpecifier* (*make)(ConfigurationForm* owner);
    bool (*isInstance)(const TCustomPathSpecifier* specifier);
};

// A list of path specifier instances.
class TPathSpecifierList
{
public:
    // IEPathSpecifierList "Tried to add a nil object to the path specifier list" for null.
    void Add(TCustomPathSpecifier* specifier);
    void Remove(TCustomPathSpecifier* specifier);
    int Count() const noexcept
    {
        return static_cast<int>(m_items.size());
    }
    TCustomPathSpecifier* Items(int index) const;
    void Clear()
    {
        m_items.clear();
    }
    // The first instance of the class or a class derived from it; none: IEPathSpecifier "Could not find
    // the path specifier".
    TCustomPathSpecifier* FindByClass(const PathSpecifierClass& cls) const;
    template <typename T> T* FindByClass() const
    {
        for (TCustomPathSpecifier* s : m_items) {
            if (auto* match = dynamic_cast<T*>(s)) {
                return match;
            }
        }
        notFound();
    }
    // The first instance of T, or null.
    template <typename T> T* find() const
    {
        for (TCustomPathSpecifier* s : m_items) {
            if (auto* match = dynamic_cast<T*>(s)) {
                return match;
            }
        }
        return nullptr;
    }

private:
    [[noreturn]] static void notFound();
    std::vector<TCustomPathSpecifier*> m_items;
};

// The registered classes, in registration order.
class TPathSpecifierClassList
{
public:
    // IEPathSpecifierClassList "Tried to add a nil object to the path specifier list" for null.
    void Add(const PathSpecifierClass* cls);
    int Count() const noexcept
    {
        return static_cast<int>(m_items.size());
    }
    const PathSpecifierClass& Items(int index) const;
    void Clear()
    {
        m_items.clear();
    }

private:
    std::vector<const PathSpecifierClass*> m_items;
};

} // namespace quil
