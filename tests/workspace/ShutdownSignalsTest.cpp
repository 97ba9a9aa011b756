// SPDX-License-Identifier: MIT
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "core/UiPort.h"
#include "league/Calendar.h"
#include "league/ProgramState.h"
#include "owner/RegistryKeys.h"
#include "scoring/StatsStore.h"
#include "workspace/ShutdownSignals.h"
#include "workspace/TwMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace quil {
namespace {

namespace fs = std::filesystem;

// The default action of a signal is in force.
bool defaultAction(int signal)
{
    struct sigaction current
    {
    };
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

class ShutdownSignalsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        BuildCalendar();
        program() = ProgramState{};
        program().ProgramDir = dir.path().string() + "/";
        statsStore() = StatsStore{};
    }
    void TearDown() override
    {
        program() = ProgramState{};
        statsStore() = StatsStore{};
    }

    test::TempDir dir;
    test::ScopedEnv env{"QUIL_REGISTRY_DIR", (dir.path() / "registry").string()};
    ScopedRecordingUi ui;
};

// The signal closes the window through the event loop: the shut-down writes the edited statistics of
// the loaded season and the settings, as File > Exit does.
TEST_P(ShutdownSignalsTest, aSignalRunsTheShutDownOfFileExit)
{
    const int signal = GetParam();
    TwMain w;
    ShutdownSignals watcher(&w);
    w.show();
    w.FormActivate();
    statsStore().LoadedStatsSeason = 1998;
    statsStore().StatsChanged = true;
    ASSERT_FALSE(defaultAction(signal));

    ASSERT_EQ(::raise(signal), 0);
    // The handler only wrote to the pipe: nothing is saved until the event loop runs.
    EXPECT_FALSE(fs::exists(dir.path() / "STATS1998Ind.Z99"));
    EXPECT_TRUE(defaultAction(signal)) << "a second signal ends the program at once";
    QElapsedTimer clock;
    clock.start();
    while (w.isVisible() && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(watcher.received(), signal);
    EXPECT_TRUE(fs::exists(dir.path() / "STATS1998Ind.Z99"));
    EXPECT_FALSE(w.registryStore().readString(registrySection(kMainSection), "LeagueDir").empty());
    EXPECT_TRUE(ui->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachSignal, ShutdownSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& param) {
        return std::string(param.param == SIGTERM ? "SIGTERM" : param.param == SIGINT ? "SIGINT" : "SIGHUP");
    });

TEST(ShutdownSignals, theDefaultActionsComeBackWithTheWatcher)
{
    {
        ShutdownSignals watcher(nullptr);
        EXPECT_FALSE(defaultAction(SIGTERM));
    }
    EXPECT_TRUE(defaultAction(SIGTERM));
    EXPECT_TRUE(defaultAction(SIGHUP));
}

} // namespace
} // namespace quil
