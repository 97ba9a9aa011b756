// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace quil {

// A picture of a form: either one of the pictures the windows paint themselves, by name
// ("INSTALLTHEME1", "ZELKTHEME"), or encoded image bytes (PNG, BMP, ...). Empty when it holds neither.
class Picture
{
public:
    Picture() = default;

    static Picture builtIn(std::string_view name)
    {
        Picture picture;
        picture.m_name = std::string(name);
        return picture;
    }
    static Picture encoded(std::string bytes)
    {
        Picture picture;
        picture.m_bytes = std::move(bytes);
        return picture;
    }

    bool empty() const noexcept
    {
        return m_name.empty() && m_bytes.empty();
    }
    bool isBuiltIn() const noexcept
    {
        return !m_name.empty();
    }
    // The built-in picture's name, or empty.
    const std::string& name() const noexcept
    {
        return m_name;
    }
    // The encoded image, or empty.
    const std::string& bytes() const noexcept
    {
        return m_bytes;
    }
    void clear() noexcept
    {
        m_name.clear();
        m_bytes.clear();
    }
    bool operator==(const Picture&) const = default;

private:
    std::string m_name;
    std::string m_bytes;
};

// The kit's own theme picture, shown when a configuration names none.
inline constexpr std::string_view kDefaultThemePicture = "INSTALLTHEME1";

} // namespace quil
