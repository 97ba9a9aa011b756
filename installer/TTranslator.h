// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"
#include "installer/KitForm.h"
#include "installer/Translation.h"

#include <array>
#include <cstdint>

namespace quil {

// The install languages (TDizaLanguage): the person's own and English, the only language the texts exist in.
inline constexpr int kDizaLanguageCount = 2;

// The family the configuration names for the wizard's texts (a Windows font: the views take the desktop's
// default family at the same pixel size).
inline constexpr std::string_view kDialogFontFamily = "MS Sans Serif";

// The configuration's translator: the kit's English texts stay as they are, and every language has the
// dialog font for the kit's windows (the configuration form keeps its own). While it lives on a form it
// is the run's translator.
class TTranslator : public Component, public Translator
{
public:
    explicit TTranslator(ConfigurationForm* owner);
    ~TTranslator() override;

    std::string_view className() const override
    {
        return "TTranslator";
    }

    std::string translate(std::string_view text) const override;
    int targetLanguage() const override;
    // A value outside the languages (an old run record's) selects the person's own.
    void setTargetLanguage(int language) override;
    std::optional<LanguageFont> languageFont() const override;

    TDizaLanguage TargetLanguage() const noexcept
    {
        return m_target;
    }
    void SetTargetLanguage(TDizaLanguage language) noexcept
    {
        m_target = language;
    }
    // The font of one language.
    LanguageFont& Font(TDizaLanguage language);
    const LanguageFont& Font(TDizaLanguage language) const;

private:
    TDizaLanguage m_target = TDizaLanguage::ylUser;
    std::array<LanguageFont, kDizaLanguageCount> m_fonts;
};

} // namespace quil
