// SPDX-License-Identifier: MIT
#pragma once

// What the window tests use to read a widget: its text as std::string, and a child found by object name.

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace quil::test {

inline std::string str(const QString& s)
{
    return s.toStdString();
}

// The child named `name`; a failure (and nullptr) when the window has none.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace quil::test
