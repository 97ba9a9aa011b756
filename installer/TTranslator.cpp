// SPDX-License-Identifier: MIT
#include "installer/TTranslator.h"

#include "installer/InstallerState.h"

namespace quil {

// Hands each text back unchanged and keeps one font per language, all starting as the dialog font
// with a height of 11 pixels. The constructor registers the object as the run's translator only
// when it has an owner form, and the destructor withdraws it only if it is still the registered
// one, so a translator registered later stays in place.
TTranslator::TTranslator(ConfigurationForm* owner) : Component(owner)
{
    m_fonts.fill(LanguageFont{std::string(kDialogFontFamily), -11});
    if (owner != nullptr) {
        installer().translator = this;
    }
}

TTranslator::~TTranslator()
{
    if (installer().translator == this) {
        installer().translator = nullptr;
    }
}

std::string TTranslator::translate(std::string_view text) const
{
    return std::string(text);
}

int TTranslator::targetLanguage() const
{
    return static_cast<int>(m_target);
}

void TTranslator::setTargetLanguage(int language)
{
    // Only the number of ylEnglish selects English, so m_target stays a valid index into m_fonts
    // whatever number comes in.
    m_target =
        language == static_cast<int>(TDizaLanguage::ylEnglish) ? TDizaLanguage::ylEnglish : TDizaLanguage::ylUser;
}

std::optional<LanguageFont> TTranslator::languageFont() const
{
    return Font(m_target);
}

LanguageFont& TTranslator::Font(TDizaLanguage language)
{
    return m_fonts[static_cast<std::size_t>(language)];
}

const LanguageFont& TTranslator::Font(TDizaLanguage language) const
{
    return m_fonts[static_cast<std::size_t>(language)];
}

} // namespace quil
