// SPDX-License-Identifier: MIT
// The port template: the default, and installs for a scope that nest.
#include "core/ScopedPort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace quil {
namespace {

// Checks that a port gives its default until a ScopedPort installs another object, and that
// leaving a scope brings back what was installed before it. GreetingPort is both the interface and
// the default, and NamedGreeting tells the installed objects apart.
class GreetingPort
{
public:
    virtual ~GreetingPort() = default;
    virtual std::string greeting()
    {
        return "default";
    }
};

class NamedGreeting : public GreetingPort
{
public:
    explicit NamedGreeting(std::string name) : m_name(std::move(name))
    {
    }
    std::string greeting() override
    {
        return m_name;
    }

private:
    std::string m_name;
};

} // namespace

// Stands outside the unnamed namespace because a specialization can't be declared in a namespace
// nested inside its template's own.
template <> GreetingPort& defaultPort<GreetingPort>()
{
    static GreetingPort headless;
    return headless;
}

namespace {

TEST(ScopedPort, installsForAScopeAndNests)
{
    EXPECT_EQ(port<GreetingPort>().greeting(), "default");
    // Both objects are declared outside the scopes, so they outlive their installation.
    NamedGreeting outer("outer");
    NamedGreeting inner("inner");
    {
        const ScopedPort<GreetingPort> installedOuter(outer);
        EXPECT_EQ(port<GreetingPort>().greeting(), "outer");
        {
            const ScopedPort<GreetingPort> installedInner(inner);
            EXPECT_EQ(port<GreetingPort>().greeting(), "inner");
        }
        EXPECT_EQ(port<GreetingPort>().greeting(), "outer");
    }
    EXPECT_EQ(port<GreetingPort>().greeting(), "default");
}

} // namespace
} // namespace quil
