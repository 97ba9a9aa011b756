// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

namespace quil {

// A port is an interface through which logic reaches something above it or outside the program (the
// screen, the main window, the report windows, the installer's application). Every port has a complete
// default, defined once by the port's own source file as a specialisation of defaultPort; code asks for
// the port in use with port<T>(), and a program or a test puts its own implementation in for a scope
// with ScopedPort<T>.
template <typename Port> Port& defaultPort();

namespace detail {

// The implementation installed innermost, or null for the default.
template <typename Port> inline Port* installedPort = nullptr;

} // namespace detail

// The implementation of the port in use: the one installed innermost, else the default.
template <typename Port> Port& port()
{
    Port* installed = detail::installedPort<Port>;
    return installed != nullptr ? *installed : defaultPort<Port>();
}

// Installs an implementation of a port for the lifetime of a scope and puts the previous one back.
// Scopes nest; the implementation must outlive the scope.
template <typename Port> class ScopedPort
{
public:
    explicit ScopedPort(Port& implementation) : m_previous(std::exchange(detail::installedPort<Port>, &implementation))
    {
    }
    ~ScopedPort()
    {
        detail::installedPort<Port> = m_previous;
    }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    Port* m_previous;
};

} // namespace quil
