// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The font of an install language: its family and height (negative: character height in pixels).
struct LanguageFont
{
    std::string family;
    int height = 0;
};

// The run's translator: turns the kit's English texts into the install language.
class Translator
{
public:
    virtual ~Translator() = default;
    virtual std::string translate(std::string_view text) const = 0;
    virtual int targetLanguage() const = 0;
    virtual void setTargetLanguage(int language) = 0;
    // The font of the install language, or none.
    virtual std::optional<LanguageFont> languageFont() const = 0;
};

// The text in the install language; unchanged while the run has no translator.
std::string translateText(std::string_view text);

} // namespace quil
