// SPDX-License-Identifier: MIT
#include "installer/ProductConfiguration.h"
#include "installer/Exceptions.h"
#include "installer/HeadlessApplication.h"
#include "installer/InstallFile.h"
#include "installer/ShellFolders.h"
#include "installer/StandardPathSpecifiers.h"
#include "tests/installer/InstallTreeFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ProductConfiguration = InstallTreeTest;

TEST_F(ProductConfiguration, TreeDumpEqualsTheCheckedTree)
{
    const std::string env =
        "XDG_DATA_HOME=" + quoted(dir.path() / "data") + " XDG_CONFIG_HOME=" + quoted(dir.path() / "config") +
        " HOME=" + quoted(dir.path() / "home") + " QUIL_REGISTRY_DIR=" + quoted(dir.path() / "registry");
    // The native forms depend on the sandbox; the Windows forms are what the configuration decides.
    const std::string strip =
        "python3 -c 'import json,sys\n"
        "def strip(o): return {k: [strip(c) for c in v] if k == \"children\" else v for k, v in o.items() if not "
        "k.endswith(\"Native\")}\n"
        "print(json.dumps(strip(json.load(sys.stdin)[\"tree\"]), indent=1))'";
    int exitCode = -1;
    const std::string dump = runCommand(env + " " + QUIL_INSTALLDUMP + " tree | " + strip, &exitCode);
    EXPECT_EQ(exitCode, 0);
    std::ifstream golden(std::string(QUIL_TESTDATA_DIR) + "/installer/product_tree.json");
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(dump, expected.str());
}

TEST_F(ProductConfiguration, InstallsIntoTheMainFolderAndItsTemplateFolder)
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

} // namespace
} // namespace quil::test
