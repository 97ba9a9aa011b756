// SPDX-License-Identifier: MIT
#include "installer/ui/BaseZuzivuduForm.h"
#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "installer/Translation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace quil::test {
namespace {

// Checks that a form is listed in openKitForms only while it exists, and that prepareForm passes
// its texts and font through the installer's translator. The translator here puts brackets round
// its input, so a text shows how many times it was translated. Both tests work on the state behind
// installer(), so each resets it before making a form.
class BracketTranslator : public Translator
{
public:
    std::string translate(std::string_view text) const override
    {
        return "[" + std::string(text) + "]";
    }
    int targetLanguage() const override
    {
        return 7;
    }
    void setTargetLanguage(int) override
    {
    }
    std::optional<LanguageFont> languageFont() const override
    {
        return LanguageFont{"MS Sans Serif", -15};
    }
};

// Compares addresses and never reads through form, so it can also be asked about a form already
// destroyed.
bool isOpen(const TBaseZuzivuduForm* form)
{
    const auto& forms = installer().openKitForms;
    return std::find(forms.begin(), forms.end(), static_cast<const void*>(form)) != forms.end();
}

TEST(BaseZuzivuduForm, isAnOpenKitFormWhileItLives)
{
    int argc = 1;
    char name[] = "installer_ui_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    installer().reset();
    auto form = std::make_unique<TBaseZuzivuduForm>();
    // form.reset() empties the owning pointer, so the address is kept for the second check.
    const TBaseZuzivuduForm* seen = form.get();
    EXPECT_TRUE(isOpen(seen));
    form.reset();
    EXPECT_FALSE(isOpen(seen));
}

TEST(BaseZuzivuduForm, prepareTranslatesTextsAndSetsTheLanguageFont)
{
    int argc = 1;
    char name[] = "installer_ui_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    installer().reset();
    ScopedRecordingUi recording;
    BracketTranslator translator;
    installer().translator = &translator;
    TBaseZuzivuduForm form;
    form.setWindowTitle(QStringLiteral("Setup"));
    auto* next = new QPushButton(QStringLiteral("Next"), &form);
    form.prepareForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("[Setup]"));
    EXPECT_EQ(next->text(), QStringLiteral("[Next]"));
    // The size is the language's; the family stays the desktop's.
    EXPECT_EQ(form.font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // The translator's size of -15 ends up as 15 pixels, without the sign.
    EXPECT_EQ(form.font().pixelSize(), 15);
    EXPECT_GT(recording->eventsProcessed, 0);

    // Without the flags nothing changes.
    form.translateTexts = false;
    form.prepareForm();
    // A second translation would have made this [[Setup]].
    EXPECT_EQ(form.windowTitle(), QStringLiteral("[Setup]"));
    // The translator is local to this test, so the installer must not keep its address.
    installer().translator = nullptr;
}

} // namespace
} // namespace quil::test
