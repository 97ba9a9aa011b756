// SPDX-License-Identifier: MIT
#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/TTranslator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace quil::test {
namespace {

using Raise = std::function<void()>;

// Checks the exception hierarchy by throwing each class and trying it against each handler, and
// then checks which messages pass through the translator. raising() builds a thrower, caughtAs()
// turns "was it caught as T" into a bool, and the lineage table is crossed with the catchers
// table, so a new class needs an entry in both. The translator tests work on the shared
// installer() state: they reset it first, and the pointer they set there must be cleared before
// the translator it points to is gone.
template <typename T> bool caughtAs(const Raise& raise)
{
    try {
        raise();
    } catch (const T&) {
        return true;
    } catch (...) {
        // Swallowing other exceptions turns a mismatch into an ordinary false, so the remaining
        // combinations still run.
        return false;
    }
    // Reached when raise() returns without throwing, which counts as not caught.
    return false;
}

// Picks the constructor at compile time. The branch must be "if constexpr", because for a class
// without a default constructor the call T() would not compile even if it were never reached.
template <typename T> Raise raising()
{
    if constexpr (std::is_default_constructible_v<T>) {
        return [] { throw T(); };
    } else {
        return [] { throw T("text"); };
    }
}

// Every class of the kit, by name, and how to ask whether a failure is caught as it.
const std::map<std::string, bool (*)(const Raise&)>& catchers()
{
    // Built once on the first call and shared afterwards. Each entry is a plain function pointer
    // to one instance of caughtAs, and the map walks them in name order.
    static const std::map<std::string, bool (*)(const Raise&)> table = {
        {"Exception", caughtAs<std::exception>},
        {"EAI", caughtAs<EAI>},
        {"EAIUserAbort", caughtAs<EAIUserAbort>},
        {"EAICannotExpandContainerDirMV", caughtAs<EAICannotExpandContainerDirMV>},
        {"EAICannotExpandInstallDirMV", caughtAs<EAICannotExpandInstallDirMV>},
        {"ECustomZuzivuduAbnormal", caughtAs<ECustomZuzivuduAbnormal>},
        {"EZuzivuduAbnormal", caughtAs<EZuzivuduAbnormal>},
        {"EDizaCompress", caughtAs<EDizaCompress>},
        {"EycDiskFull", caughtAs<EycDiskFull>},
        {"EycAborted", caughtAs<EycAborted>},
        {"EAPIRoutines", caughtAs<EAPIRoutines>},
        {"IException", caughtAs<IException>},
        {"IEInstall", caughtAs<IEInstall>},
        {"IEInstallNetLocNil", caughtAs<IEInstallNetLocNil>},
        {"IEInstallContainer", caughtAs<IEInstallContainer>},
        {"IEInstallGroup", caughtAs<IEInstallGroup>},
        {"IEContainerList", caughtAs<IEContainerList>},
        {"IECustomInstallFileList", caughtAs<IECustomInstallFileList>},
        {"IEFileRelated", caughtAs<IEFileRelated>},
        {"IEFileRel_NoNetLocation", caughtAs<IEFileRel_NoNetLocation>},
        {"IEFileContainer", caughtAs<IEFileContainer>},
        {"IEfcDuplicateFile", caughtAs<IEfcDuplicateFile>},
        {"IECustomInstallFile", caughtAs<IECustomInstallFile>},
        {"IEUninstallEXE", caughtAs<IEUninstallEXE>},
        {"IEPathSpecifier", caughtAs<IEPathSpecifier>},
        {"IEPathSpecifierList", caughtAs<IEPathSpecifierList>},
        {"IEPathSpecifierClassList", caughtAs<IEPathSpecifierClassList>},
        {"IEInstallShellLink", caughtAs<IEInstallShellLink>},
        {"IEShellLinkGroup", caughtAs<IEShellLinkGroup>},
        {"IEInstallShellLinkList", caughtAs<IEInstallShellLinkList>},
        {"IENoZuzivuduPath", caughtAs<IENoZuzivuduPath>},
    };
    return table;
}

// Each class with the chain of its bases as the kit's table gives them.
struct Lineage
{
    // Must be spelled exactly like the key in catchers(), since the two are compared as text.
    std::string name;
    // Throws a fresh object at each call, so one row can be tried against all the handlers.
    Raise raise;
    // Holds the whole chain up to "Exception" and not just the direct parent, because a handler
    // for any ancestor catches the class.
    std::set<std::string> bases;
};

// These sets are shared by the rows below. The compression set extends the first by EDizaCompress,
// while the component set branches off at ECustomZuzivuduAbnormal and goes through IException, so
// a component failure is not an EZuzivuduAbnormal.
const std::set<std::string> kAbnormal = {"Exception", "ECustomZuzivuduAbnormal", "EZuzivuduAbnormal"};
const std::set<std::string> kCompress = {"Exception", "ECustomZuzivuduAbnormal", "EZuzivuduAbnormal", "EDizaCompress"};
const std::set<std::string> kComponent = {"Exception", "ECustomZuzivuduAbnormal", "IException"};

// Takes the set by value, so the shared constants stay unchanged: with(kComponent, {"IEInstall"})
// returns four names and kComponent keeps its three.
std::set<std::string> with(std::set<std::string> bases, std::initializer_list<std::string> more)
{
    bases.insert(more);
    return bases;
}

// Tries 30 classes against 31 handlers, so an extra base is noticed as well as a missing one.
TEST(Exceptions, eachClassIsCaughtAsItsBasesAndNeverAsASibling)
{
    const std::vector<Lineage> table = {
        {"EAI", raising<EAI>(), {"Exception"}},
        {"EAIUserAbort", raising<EAIUserAbort>(), {"Exception", "EAI"}},
        {"EAICannotExpandContainerDirMV", raising<EAICannotExpandContainerDirMV>(), {"Exception", "EAI"}},
        {"EAICannotExpandInstallDirMV", raising<EAICannotExpandInstallDirMV>(), {"Exception", "EAI"}},
        {"ECustomZuzivuduAbnormal", raising<ECustomZuzivuduAbnormal>(), {"Exception"}},
        {"EZuzivuduAbnormal", raising<EZuzivuduAbnormal>(), {"Exception", "ECustomZuzivuduAbnormal"}},
        {"EDizaCompress", raising<EDizaCompress>(), kAbnormal},
        {"EycDiskFull", raising<EycDiskFull>(), kCompress},
        {"EycAborted", raising<EycAborted>(), kCompress},
        {"EAPIRoutines", raising<EAPIRoutines>(), kAbnormal},
        {"IException", raising<IException>(), {"Exception", "ECustomZuzivuduAbnormal"}},
        {"IEInstall", raising<IEInstall>(), kComponent},
        {"IEInstallNetLocNil", raising<IEInstallNetLocNil>(), with(kComponent, {"IEInstall"})},
        {"IEInstallContainer", raising<IEInstallContainer>(), kComponent},
        {"IEInstallGroup", raising<IEInstallGroup>(), kComponent},
        {"IEContainerList", raising<IEContainerList>(), kComponent},
        {"IECustomInstallFileList", raising<IECustomInstallFileList>(), kComponent},
        {"IEFileRelated", raising<IEFileRelated>(), kComponent},
        {"IEFileRel_NoNetLocation", raising<IEFileRel_NoNetLocation>(), with(kComponent, {"IEFileRelated"})},
        {"IEFileContainer", raising<IEFileContainer>(), kComponent},
        {"IEfcDuplicateFile", raising<IEfcDuplicateFile>(), with(kComponent, {"IEFileContainer"})},
        {"IECustomInstallFile", raising<IECustomInstallFile>(), kComponent},
        {"IEUninstallEXE", raising<IEUninstallEXE>(), kComponent},
        {"IEPathSpecifier", raising<IEPathSpecifier>(), kComponent},
        {"IEPathSpecifierList", raising<IEPathSpecifierList>(), kComponent},
        {"IEPathSpecifierClassList", raising<IEPathSpecifierClassList>(), kComponent},
        {"IEInstallShellLink", raising<IEInstallShellLink>(), kComponent},
        {"IEShellLinkGroup", raising<IEShellLinkGroup>(), kComponent},
        {"IEInstallShellLinkList", raising<IEInstallShellLinkList>(), kComponent},
        {"IENoZuzivuduPath", raising<IENoZuzivuduPath>(), kComponent},
    };
    // The one extra catcher is "Exception", which stands for std::exception and is a base without
    // a row of its own.
    ASSERT_EQ(table.size() + 1, catchers().size()); // every class has its row
    for (const Lineage& row : table) {
        for (const auto& [name, catches] : catchers()) {
            // For EycDiskFull this is true for five names, itself and its four bases, and false
            // for the other 26, among them its sibling EycAborted.
            const bool expected = name == row.name || row.bases.count(name) > 0;
            EXPECT_EQ(catches(row.raise), expected) << row.name << " caught as " << name;
        }
    }
}

// A translator that knows one English text of each family.
class OneTextTranslator : public Translator
{
public:
    std::string translate(std::string_view text) const override
    {
        // The map compares std::string keys without a transparent comparator, so the view must
        // become a string before the search.
        const auto it = m_texts.find(std::string(text));
        // An unknown text comes back unchanged, so a lookup made with the wrong text shows up as
        // English.
        return it != m_texts.end() ? it->second : std::string(text);
    }
    int targetLanguage() const override
    {
        return 0;
    }
    void setTargetLanguage(int) override
    {
    }
    std::optional<LanguageFont> languageFont() const override
    {
        return std::nullopt;
    }

private:
    // The keys still contain their %s, so a text that has already been filled in finds no entry
    // here.
    std::map<std::string, std::string> m_texts = {
        {"Could not find the file %s", "Fichier %s introuvable"},
        {"The disk is full", "Disque plein"},
        {"Cannot expand %s", "Impossible de traiter %s"},
        {std::string(kUserAbortText), "Abandon"},
    };
};

// The table holds a translation for each text used here, so English output means that the
// translator was not asked, not that an entry was lacking.
TEST(Exceptions, onlyComponentMessagesAreTranslatedAndBeforeTheyAreFilled)
{
    installer().reset();
    OneTextTranslator translator;
    // The shared state keeps a bare pointer to this local object, so it must be cleared before the
    // test returns.
    installer().translator = &translator;
    // Filling first would ask for "Could not find the file Players.z99", which the translator lacks.
    EXPECT_STREQ(IEFileRelated("Could not find the file %s", {"Players.z99"}).what(),
                 "Fichier Players.z99 introuvable");
    // The argument is itself "%s" and comes out as plain text, which shows that an inserted value
    // is not expanded again.
    EXPECT_STREQ(IException("Could not find the file %s", {"%s"}).what(), "Fichier %s introuvable");
    EXPECT_STREQ(EDizaCompress("The disk is full").what(), "The disk is full");
    EXPECT_STREQ(EycDiskFull().what(), "The disk is full");
    // Built from a text alone, this message keeps its %s unfilled as well as untranslated.
    EXPECT_STREQ(EAI("Cannot expand %s").what(), "Cannot expand %s");
    EXPECT_STREQ(EAIUserAbort().what(), "Installation aborted by the user");
    // With no translator set, component messages are still filled in, but in English.
    installer().translator = nullptr;
    EXPECT_STREQ(IEFileRelated("Could not find the file %s", {"Players.z99"}).what(),
                 "Could not find the file Players.z99");
}

// Follows the translator component through its life: creating it installs it as the shared
// translator, and destroying it withdraws it.
TEST(Translator, keepsTheEnglishTextsAndGivesEveryLanguageTheDialogFont)
{
    installer().reset();
    ConfigurationForm form;
    auto& translator = form.create<TTranslator>();
    EXPECT_EQ(installer().translator, &translator);
    EXPECT_EQ(translator.translate("Welcome to %s"), "Welcome to %s");
    EXPECT_EQ(translator.TargetLanguage(), TDizaLanguage::ylUser);
    for (const TDizaLanguage language : {TDizaLanguage::ylUser, TDizaLanguage::ylEnglish}) {
        translator.SetTargetLanguage(language);
        // Stops the test here if there is no font, because the next lines dereference the
        // optional.
        ASSERT_TRUE(translator.languageFont().has_value());
        EXPECT_EQ(translator.languageFont()->family, "MS Sans Serif");
        EXPECT_EQ(translator.languageFont()->height, -11);
    }
    // The run record's stored value selects the language again; an unknown one is the person's own.
    translator.setTargetLanguage(1);
    EXPECT_EQ(translator.TargetLanguage(), TDizaLanguage::ylEnglish);
    // Two accessors differ just in the case of their first letter: TargetLanguage() gives the
    // enumeration and targetLanguage() the stored number.
    EXPECT_EQ(translator.targetLanguage(), 1);
    // No language has the number 7, so the setter falls back to ylUser instead of keeping the
    // value or failing.
    translator.setTargetLanguage(7);
    EXPECT_EQ(translator.TargetLanguage(), TDizaLanguage::ylUser);
    form.destroyComponent(&translator);
    // If destruction left the pointer in place, the next component message would call a destroyed
    // object.
    EXPECT_EQ(installer().translator, nullptr);
}

} // namespace
} // namespace quil::test
