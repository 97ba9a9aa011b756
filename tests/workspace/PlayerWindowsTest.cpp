// SPDX-License-Identifier: MIT
// The Player Information window, the Internet setup and the About box through their widgets.
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "tests/support/LineupFixture.h"

#include "core/UiPort.h"
#include "league/ManualPlayers.h"
#include "league/PlayerNameFormat.h"
#include "owner/ProgramUnits.h"
#include "owner/RegistryKeys.h"
#include "platform/SettingsStore.h"
#include "tests/workspace/ScriptedDialogRunner.h"
#include "tests/workspace/WidgetLookup.h"
#include "workspace/FormState.h"
#include "workspace/ProgramIcon.h"
#include "workspace/TwAboutBox.h"
#include "workspace/TwPlayers.h"
#include "workspace/TwSetupInternet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

#include <fstream>
#include <sys/stat.h>

namespace quil::test {
namespace {

// Makes a folder the current one for its lifetime.
class ScopedCurrentFolder
{
public:
    // The initializer reads the old folder before the body changes it. The current folder belongs
    // to the whole process, so relative paths everywhere follow it while the object lives.
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder()
    {
        std::filesystem::current_path(m_previous);
    }

private:
    std::filesystem::path m_previous;
};

// Adds one manual player, number 800, to the line-up fixture. The browsing, renaming and
// maintenance tests all build on that record.
class PlayerWindowTest : public LineupTest
{
protected:
    void SetUp() override
    {
        LineupTest::SetUp();
        // Manual players are numbered from 1, so the single record goes to index 1 and the count
        // set below is 1. The program goes by that count: a test that sets it to 0 hides the
        // record without erasing it.
        TManualPlayerRec& rec = manualPlayers().ManualPlayers[1];
        rec.setU16(TManualPlayerRec::kNumber, 800);
        PackName("RIVERS,OTTO", kPackedNameBytes, rec.bytes().subspan(TManualPlayerRec::kName, kPackedNameField));
        rec.setU8(TManualPlayerRec::kPosition, kRB);
        league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, 1);
    }

    ScopedRecordingUi ui;
};

TEST_F(PlayerWindowTest, hasItsControlsAndShowsTheFirstPlayerOfTheIndex)
{
    TwPlayers w;
    EXPECT_EQ(str(w.windowTitle()), "Player Information");
    EXPECT_EQ(w.minimumSize(), QSize(620, 430));
    auto* notebook = child<QTabWidget>(w, "sfNotebook");
    ASSERT_EQ(notebook->count(), 4);
    EXPECT_EQ(str(notebook->tabText(3)), "Player Position Changes");
    auto* position = child<QComboBox>(w, "sfPosition");
    // One "(none)" entry followed by 22 positions.
    EXPECT_EQ(position->count(), 23);
    EXPECT_EQ(str(position->itemText(0)), "(none)");
    EXPECT_FALSE(child<QComboBox>(w, "sfNFLTeam")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "sfNFLTeam")->count(), 32);
    EXPECT_FALSE(child<QCheckBox>(w, "sfShowPicture")->isChecked());
    EXPECT_EQ(w.model().browsePosition(), 1);
    EXPECT_EQ(str(child<QLineEdit>(w, "sfPlayerName")->text()), FormatPlayerName(w.model().browsePlayer(), 0, false));
    EXPECT_EQ(child<QListView>(w, "sfDeletePlayers")->model()->rowCount(), 1);
    EXPECT_EQ(child<QListView>(w, "sfReplacePlayers")->currentIndex().row(), 0);
    // The window is built directly and never run as a dialog, so no button ends the session and
    // the test calls finish itself.
    w.model().finish(false);
}

TEST_F(PlayerWindowTest, anOwnersPositionChoiceAsksAtOnceButShowingAPlayerDoesNot)
{
    TwPlayers w;
    auto* position = child<QComboBox>(w, "sfPosition");
    // Moving to another player also sets the position box, but from code, and that must not raise
    // the question.
    QTest::mouseClick(child<QPushButton>(w, "sfNextPlayer"), Qt::LeftButton);
    EXPECT_TRUE(ui->messages.empty());
    const int player = w.model().browsePlayer();
    // Picks another real position, never "(none)" at 0: index 5 gives 6, and the last one, 22,
    // gives 22 % 22 + 1 = 1.
    const int next = (position->currentIndex() % 22) + 1;
    ui->buttonAnswers = {Button::No};
    position->setCurrentIndex(next);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it to stand for the owner's click.
    position->activated(next);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, kSavePositionChangeText);
    EXPECT_EQ(position->currentIndex(), next); // the choice stays, so the question returns
    EXPECT_NE(players().PlayerFantasy[player].position, next);
    w.model().finish(false);
}

TEST_F(PlayerWindowTest, maintenanceIsOffWithoutManualPlayers)
{
    // The count has to be cleared before the window is built, since the window fills its lists
    // from the tables.
    league().LeagueHead.setCount(TLeagueHeader::kManualPlayerCount, 0);
    TwPlayers w;
    child<QTabWidget>(w, "sfNotebook")->setCurrentIndex(2);
    for (const char* name : {"sfDeletePlayer", "sfBatchDelete"}) {
        EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(child<QListView>(w, "sfDeletePlayers")->isEnabled());
    w.model().finish(false);
}

TEST_F(PlayerWindowTest, okStoresTheNameEditAndHelpHasItsContext)
{
    // Neither Accepted nor Rejected is -1, so the check at the end also shows that the script ran.
    int rc = -1;
    const ScriptedDialogRunner runner([&](QDialog& d) {
        auto& w = dynamic_cast<TwPlayers&>(d);
        // Steps through the index until the manual player comes up. The limit ends the loop if 800
        // is never reached, and the checks below then fail instead of the test hanging.
        for (int i = 0; i < 6000 && w.model().browsePlayer() != 800; ++i) {
            w.sfNextPlayerClick();
        }
        auto* name = child<QLineEdit>(w, "sfPlayerName");
        EXPECT_TRUE(name->isEnabled());
        name->clear();
        // Typed key by key, so the text passes through the field's input handling, which turns it
        // into capitals.
        QTest::keyClicks(name, QStringLiteral("rivers,otis"));
        EXPECT_EQ(str(name->text()), "RIVERS,OTIS");
        QTest::mouseClick(child<QPushButton>(w, "HelpBtn"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "OkBtn"), Qt::LeftButton);
        rc = d.result();
        return rc;
    });
    BrowsePlayers();
    EXPECT_EQ(rc, QDialog::Accepted);
    // Formats the name from the stored record, so it shows that OK wrote the edit back.
    EXPECT_EQ(FormatPlayerName(800, 0, false), "RIVERS,OTIS");
    EXPECT_THAT(ui->helpContexts, ::testing::ElementsAre(6100));
}

TEST_F(PlayerWindowTest, aPictureIsABmpOfTheCurrentFolderAndAnythingElseClearsIt)
{
    TempDir dir;
    // Declared after the temporary folder and so destroyed before it: the old folder is current
    // again by the time this one is removed.
    const ScopedCurrentFolder here(dir.path());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    TwPlayers w;
    const int player = w.model().browsePlayer();
    const std::string bmp = std::to_string(player) + ".bmp";
    auto* check = child<QCheckBox>(w, "sfShowPicture");
    auto* picture = child<QLabel>(w, "sfPicture");
    const auto shown = [&] { return !picture->pixmap().isNull(); };

    // The file appears only after the window was built, and nothing is shown while the box is
    // unchecked.
    ASSERT_TRUE(image.save(QString::fromStdString((dir.path() / bmp).string()), "BMP"));
    EXPECT_FALSE(shown()); // unchecked
    check->setChecked(true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(picture->pixmap().size(), QSize(8, 6));
    check->setChecked(false);
    EXPECT_FALSE(shown());

    struct Row
    {
        const char* what;
        void (*make)(const std::filesystem::path&, const QImage&);
    };
    // None of these may give a picture. The PNG is a readable image whose content does not match
    // its name. Opening a FIFO for reading waits for a writer, so an attempt to read it would hang
    // the test. The last file is (8 << 20) + 1 = 8388609 bytes, one more than 8 MiB.
    const Row rows[] = {
        {"missing", [](const std::filesystem::path&, const QImage&) {}},
        {"a PNG named .BMP",
         [](const std::filesystem::path& p, const QImage& i) { i.save(QString::fromStdString(p.string()), "PNG"); }},
        {"a directory", [](const std::filesystem::path& p, const QImage&) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path& p, const QImage&) { mkfifo(p.c_str(), 0600); }},
        {"over 8 MiB", [](const std::filesystem::path& p,
                          const QImage&) { std::ofstream(p, std::ios::binary) << std::string((8u << 20) + 1, 'B'); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the good picture from the steps above, which would otherwise be found and shown.
        std::filesystem::remove_all(dir.path() / bmp);
        row.make(dir.path() / (std::to_string(player) + ".BMP"), image);
        // Setting a checked box to checked emits nothing, so it is cleared first to make the
        // window look for the file again.
        check->setChecked(false);
        check->setChecked(true);
        EXPECT_FALSE(shown());
        // remove_all handles the directory case as well, and it frees the name for the next row.
        std::filesystem::remove_all(dir.path() / (std::to_string(player) + ".BMP"));
    }
    // A picture in the program folder alone is not the current folder's.
    TempDir programDir;
    ASSERT_TRUE(image.save(QString::fromStdString((programDir.path() / bmp).string()), "BMP"));
    program().ProgramDir = programDir.dirWithSlash();
    check->setChecked(false);
    check->setChecked(true);
    EXPECT_FALSE(shown());
    // Every failed attempt above stays silent: the picture is just left empty.
    EXPECT_TRUE(ui->messages.empty());
    w.model().finish(false);
}

class InternetSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test calls SetUp again for each row, so the reset comes first and both rows start
        // from the same old host and address.
        ResetProgramState();
        program().Settings.SMTPhost = "old.example.org";
        program().Settings.Email = "old@example.org";
    }

    // The order counts: the variable takes the folder's path, and the store picks its default file
    // while the variable is set.
    TempDir dir;
    ScopedEnv env{"QUIL_REGISTRY_DIR", dir.path().string()};
    SettingsStore store{SettingsStore::defaultFile()};
    ScopedRecordingUi ui;
};

TEST_F(InternetSetupTest, okStoresBothTextsAsTypedAndCancelNothing)
{
    struct Row
    {
        const char* host;
        const char* email;
        bool ok;
        const char* wantHost;
        const char* wantEmail;
    };
    // The first row shows that OK stores an empty address as it stands; the second types two new
    // texts and cancels, so the old ones must remain.
    const Row rows[] = {
        {"mail.example.net", "", true, "mail.example.net", ""},
        {"mail.example.net", "me@example.net", false, "old.example.org", "old@example.org"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ok);
        SetUp();
        // Copies of the league's raw header and web settings, compared after the dialog to show
        // that neither button touches league data.
        const auto header = league().LeagueHead.raw;
        const auto web = league().WebSettings.raw;
        const ScriptedDialogRunner runner([&](QDialog& d) {
            EXPECT_EQ(str(d.windowTitle()), "Setup Internet");
            auto* host = child<QLineEdit>(d, "sfSMTPhost");
            EXPECT_EQ(str(host->text()), "old.example.org");
            EXPECT_EQ(str(child<QLineEdit>(d, "sfEmail")->text()), "old@example.org");
            host->setText(QString::fromUtf8(row.host));
            child<QLineEdit>(d, "sfEmail")->setText(QString::fromUtf8(row.email));
            QTest::mouseClick(child<QPushButton>(d, "HelpBtn"), Qt::LeftButton);
            // The row picks the button, and the dialog's own result is returned, so what gets
            // stored follows from the click.
            QTest::mouseClick(child<QPushButton>(d, row.ok ? "OKBtn" : "CancelBtn"), Qt::LeftButton);
            return d.result();
        });
        ShowSetupInternet(1, store);
        EXPECT_EQ(program().Settings.SMTPhost, row.wantHost);
        EXPECT_EQ(program().Settings.Email, row.wantEmail);
        EXPECT_EQ(league().LeagueHead.raw, header);
        EXPECT_EQ(league().WebSettings.raw, web);
        EXPECT_THAT(ui->helpContexts, ::testing::ElementsAre(1910));
        // The recorder lives through both rows, while the check above wants exactly one entry, so
        // it is emptied for the next pass.
        ui->helpContexts.clear();
    }
    // The store is shared by the rows, and the first row's OK is what creates this section.
    EXPECT_TRUE(store.keyExists(registrySection(kSetupInternetSection)));
}

TEST(AboutBox, showsTheVersionWhateverTheDesignAndTheProgramIcon)
{
    // Filled inside the script, because the window that ShowAbout opens can only be reached there.
    std::string version;
    const ScriptedDialogRunner runner([&](QDialog& d) {
        EXPECT_EQ(str(d.windowTitle()), "About");
        EXPECT_GE(d.width(), 298);
        EXPECT_EQ(str(child<QLabel>(d, "slProductName")->text()), "ZELK 1999 Rosterkeep");
        version = str(child<QLabel>(d, "slVersion")->text());
        EXPECT_FALSE(child<QLabel>(d, "ProgramIcon")->pixmap().isNull());
        return QDialog::Accepted;
    });
    // A window built directly carries another version text, so the comparison shows that ShowAbout
    // sets the label and does not rely on the design.
    TwAboutBox design;
    EXPECT_NE(str(design.slVersion->text()), "Version A (8/26/99)");
    ShowAbout();
    EXPECT_EQ(version, "Version A (8/26/99)");
    EXPECT_FALSE(ProgramIcon().isNull());
}

} // namespace
} // namespace quil::test
