// SPDX-License-Identifier: MIT
#include "tests/installer/RecordsFixture.h"

#include "installer/Exceptions.h"
#include "installer/RestartCommand.h"
#include "platform/SettingsStore.h"
#include "tests/support/RefusingRegistry.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

// Checks how an interrupted installation is set up to continue after a reboot. restartCommand()
// turns a RestartStart into a command text with Windows paths and an argument list that begins
// with the native program path. registerRestart() stores the text in the machine's RunOnce key and
// the list in an autostart desktop entry. The tests compare both records with restartCommand()'s
// own result, so the two forms have to carry the same pieces.
class RestartCommandTest : public RecordsTest
{
protected:
    RestartStart start(const std::string& program) const
    {
        RestartStart s;
        s.installerProgram = native(program);
        s.sourceFolder = "Z:\\dist";
        return s;
    }
};

TEST_F(RestartCommandTest, commandsArePiecedTogetherAsTheLoaderStartedTheInstaller)
{
    // An archive path supplies both -e and -s: Z:\dl\Setup.exe becomes -eSetup.exe and -sZ:\dl,
    // which displaces the Z:\dist set by start(). cleanup adds the closing -c.
    RestartStart selfExtract = start("tmp/QuilInst");
    selfExtract.selfExtractArchive = "Z:\\dl\\Setup.exe";
    selfExtract.cleanup = true;

    // Three different second parameters have to end in the same command, because -s comes from
    // sourceFolder here and not from the parameter.
    RestartStart loaderFirst = start("tmp/QuilInst");
    loaderFirst.secondParameter = "-c";
    RestartStart loaderSecond = start("tmp/QuilInst");
    loaderSecond.secondParameter = "-sZ:\\dist";
    RestartStart loaderSubfolder = start("tmp/QuilInst");
    loaderSubfolder.secondParameter = "x";
    // Without the loading program, -s names the folder the installer itself lies in, so Z:\dist
    // does not appear in the expected text.
    RestartStart noLoader = start("Program Files/Q Inst/QuilInst");
    noLoader.useLoadingProgram = false;

    const struct
    {
        // A reference, so the RestartStart objects above must outlive the table.
        const RestartStart& start;
        const char* command;
    } rows[] = {
        {selfExtract, R"("C:\tmp\QuilInst" -r "-eSetup.exe" "-sZ:\dl" -c)"},
        {loaderFirst, R"("C:\tmp\QuilInst" -r "-sZ:\dist")"},
        {loaderSecond, R"("C:\tmp\QuilInst" -r "-sZ:\dist")"},
        {loaderSubfolder, R"("C:\tmp\QuilInst" -r "-sZ:\dist")"},
        {noLoader, R"("C:\Program Files\Q Inst\QuilInst" -r "-sC:\Program Files\Q Inst")"},
    };
    for (const auto& row : rows) {
        const RestartCommand c = restartCommand(row.start);
        EXPECT_EQ(c.command, row.command);
        EXPECT_EQ(c.argv.front(), row.start.installerProgram.string());
    }
    // The list holds the pieces without the quotes that the command text puts round them.
    EXPECT_EQ(restartCommand(selfExtract).argv,
              (std::vector<std::string>{native("tmp/QuilInst").string(), "-r", "-eSetup.exe", "-sZ:\\dl", "-c"}));
}

TEST_F(RestartCommandTest, theAutostartEntryStartsTheSamePiecesWhateverThePathHolds)
{
    // The space, quote, dollar, percent and backslash each mean something to a shell or to a
    // desktop entry's Exec line, so a missed escape changes the parsed arguments.
    RestartStart s = start("odd dir/a \"q\" $HOME 100% b\\s/QuilInst");
    s.sourceFolder = "Z:\\my dist\\$x %y";
    fs::create_directories(s.installerProgram.parent_path());
    writeText(s.installerProgram, "#!/bin/sh\n");
    fs::permissions(s.installerProgram, fs::perms::owner_all);
    registerRestart(s, "ZELK Rosterkeep");

    const auto reg = machine();
    EXPECT_EQ(reg.at("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce>ZuzivuduUnfinished"),
              "string:" + restartCommand(s).command);
    int status = -1;
    const std::string validation = runCommand("desktop-file-validate " + quoted(autostartFile()) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << validation;
    const std::string parsed = runCommand(script("desktop_exec.py") + " " + quoted(autostartFile()));
    // Builds the argument list as the JSON text the script prints, escaping just quotes and
    // backslashes. The list is still empty while the text ends in "[", so the first argument gets
    // no comma: a and b give ["a", "b".
    std::string expected = "\"argv\": [";
    for (const std::string& arg : restartCommand(s).argv) {
        std::string json = "\"";
        for (char c : arg) {
            json += (c == '"' || c == '\\') ? std::string{'\\', c} : std::string{c};
        }
        expected += (expected.back() == '[' ? "" : ", ") + json + "\"";
    }
    EXPECT_NE(parsed.find(expected + "]"), std::string::npos) << parsed << "\n" << expected;
    EXPECT_NE(parsed.find("\"Name\": \"ZELK Rosterkeep setup\""), std::string::npos) << parsed;
}

TEST_F(RestartCommandTest, aRefusedRunOnceKeyFailsWithItsText)
{
    test::RefusingRegistry fault;
    fault.refuseBelow(SettingsStore::defaultFile(RegistryRoot::LocalMachine),
                      "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    try {
        registerRestart(start("tmp/QuilInst"), "P");
        ADD_FAILURE();
    } catch (const IEInstall& e) {
        EXPECT_STREQ(e.what(), "Cannot register the install to be run on reboot in the RunOnce key in the registry");
    }
    // A refused registry write must leave no autostart entry behind, or the setup would continue
    // from one record without the other.
    EXPECT_FALSE(fs::exists(autostartFile()));
}

} // namespace
} // namespace quil::test
