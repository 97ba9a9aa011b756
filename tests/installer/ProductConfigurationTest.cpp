// SPDX-License-Identifier: MIT
#include "installer/ProductConfiguration.h"
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/InstallFile.h"
#include "installer/PsFileContainer.h"
#include "installer/ShellFolders.h"
#include "installer/StandardPathSpecifiers.h"
#include "installer/TTranslator.h"
#include "tests/installer/InstallTreeFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// The product's configuration dumped by installdump in a sandbox of the user's folders, piped through
// `filter`, against a checked file of tests/data/installer.
class ProductConfiguration : public InstallTreeTest
{
protected:
    void expectDump(const std::string& command, const std::string& filter, const std::string& golden)
    {
        const std::string env =
            "XDG_DATA_HOME=" + quoted(dir.path() / "data") + " XDG_CONFIG_HOME=" + quoted(dir.path() / "config") +
            " HOME=" + quoted(dir.path() / "home") + " QUIL_REGISTRY_DIR=" + quoted(dir.path() / "registry");
        int exitCode = -1;
        const std::string dump = runCommand(env + " " + QUIL_INSTALLDUMP + " " + command + " | " + filter, &exitCode);
        EXPECT_EQ(exitCode, 0);
        std::ifstream file(std::string(QUIL_TESTDATA_DIR) + "/installer/" + golden);
        std::stringstream expected;
        expected << file.rdbuf();
        EXPECT_EQ(dump, expected.str());
    }
};

TEST_F(ProductConfiguration, treeDumpEqualsTheCheckedTree)
{
    // The native forms depend on the sandbox; the Windows forms are what the configuration decides.
    expectDump("tree",
               "python3 -c 'import json,sys\n"
               "def strip(o): return {k: [strip(c) for c in v] if k == \"children\" else v for k, v in o.items() "
               "if not k.endswith(\"Native\")}\n"
               "print(json.dumps(strip(json.load(sys.stdin)[\"tree\"]), indent=1))'",
               "product_tree.json");
}

// The whole configuration as the dump prints it, with the sandbox's place (native and Windows form) as a
// token: classes, names, containers, child lists, stored values and the destinations of the user's folders.
TEST_F(ProductConfiguration, configurationDumpEqualsTheCheckedConfiguration)
{
    const std::string windows = *installer().drives.toWindows(dir.path());
    expectDump("config",
               "python3 -c 'import json,sys\n"
               "def token(o):\n"
               " if isinstance(o, dict): return {k: token(v) for k, v in o.items()}\n"
               " if isinstance(o, list): return [token(v) for v in o]\n"
               " if isinstance(o, str): return o.replace(sys.argv[1], \"<sandbox>\").replace(sys.argv[2], "
               "\"<SANDBOX>\")\n"
               " return o\n"
               "print(json.dumps(token(json.load(sys.stdin)), indent=1))' " +
                   quoted(dir.path()) + " " + quoted(fs::path(windows)),
               "product_config.json");
}

TEST_F(ProductConfiguration, installsIntoTheMainFolderAndItsTemplateFolder)
{
    BuildProductConfiguration(form());
    TCustomInstall* install = installer().install;
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->Information.ProductName, "ZELK Rosterkeep");
    EXPECT_EQ(install->GetDestinationDir(), "C:\\Program Files\\Quil1999");
    auto* data = dynamic_cast<TInstallFile*>(form().FindComponent("InstallFile5"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->destinationPath(), "C:\\Program Files\\Quil1999\\STATS1995Ind.Z99");
    auto* page = dynamic_cast<TInstallFile*>(form().FindComponent("InstallFile14"));
    EXPECT_EQ(page->destinationPath(), "C:\\Program Files\\Quil1999\\Template\\template.htm");
    EXPECT_EQ(installer().InstallFiles.size(), 19U);
    EXPECT_TRUE(dynamic_cast<HeadlessApplication&>(*installer().application).hooked());
    EXPECT_THROW(form().create<TInstall>(), IEInstall);

    // The shell folders the shortcuts use are the user's, below Z:.
    ScopedEnv dataHome("XDG_DATA_HOME", (dir.path() / "data").c_str());
    publishShellFolders();
    EXPECT_EQ(installer().StandardPathSpecifiers.find<TpsDesktopMenu>()->GetPath(nullptr),
              *installer().drives.toWindows(dir.path() / "home" / "Desktop"));
    EXPECT_EQ(installer().StandardPathSpecifiers.find<TpsProgramMenu>()->GetPath(nullptr),
              *installer().drives.toWindows(dir.path() / "data" / "applications"));
}

// Children are kept by registered type, the newest first within a type: the creation order of the
// configuration decides the order of the walk, the archive and the uninstall record.
TEST_F(ProductConfiguration, childListsFollowTheCreationOrder)
{
    BuildProductConfiguration(form());
    std::map<TInstallContainer*, std::vector<TInstallObject*>> created;
    std::vector<std::string> names;
    for (int i = 0; i < form().ComponentCount(); ++i) {
        Component* component = form().Components(i);
        names.push_back(component->Name());
        auto* object = dynamic_cast<TInstallObject*>(component);
        if (object != nullptr && object->Container() != nullptr) {
            created[object->Container()].push_back(object);
        }
    }
    for (auto& [container, children] : created) {
        std::reverse(children.begin(), children.end());
        std::stable_sort(children.begin(), children.end(), [](TInstallObject* a, TInstallObject* b) {
            return a->RegisteredType() < b->RegisteredType();
        });
        EXPECT_EQ(container->children(), children) << container->Name();
    }
    auto* data = dynamic_cast<TInstallContainer*>(form().FindComponent("Directory1"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->children().front()->Name(), "InstallFile19");
    EXPECT_EQ(data->children().back()->Name(), "InstallFile2");

    // Every container holds its stored specifier; none of the ones they made is left.
    const std::pair<std::string, std::string> specifiers[] = {
        {"Group", "psFileContainer1"},      {"Directory", "psFileContainer2"}, {"Group1", "psFileContainer"},
        {"Directory1", "psFileContainer3"}, {"Group2", "psFileContainer4"},    {"Directory2", "psFileContainer5"},
        {"Directory3", "psFileContainer6"},
    };
    for (const auto& [container, specifier] : specifiers) {
        auto* fileContainer = dynamic_cast<TFileContainer*>(form().FindComponent(container));
        ASSERT_NE(fileContainer, nullptr) << container;
        ASSERT_NE(fileContainer->pathSpecifier(), nullptr) << container;
        EXPECT_EQ(fileContainer->pathSpecifier()->Name(), specifier);
    }
    EXPECT_THAT(names, ::testing::Not(::testing::Contains(::testing::StartsWith("nameClash"))));
    EXPECT_EQ(names.front(), "MainTranslator");
    auto* translator = dynamic_cast<TTranslator*>(form().FindComponent("MainTranslator"));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(installer().translator, static_cast<Translator*>(translator));
}

} // namespace
} // namespace quil::test
