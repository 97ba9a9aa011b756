// SPDX-License-Identifier: MIT
// The installer's main form offscreen: its texts and fonts, and its part in a running install.
#include "core/UiPort.h"
#include "installer/Component.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/ui/Backdrop.h"
#include "installer/ui/Form1.h"
#include "installer/ui/KitFonts.h"
#include "installer/ui/QtApplicationPort.h"
#include "installer/ui/Rotate3DLabel.h"
#include "tests/installer/ui/InstallerUiFixture.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using MainForm = InstallerUiTest;

// Checks the names and fonts on the unshown form first, then shows it and reads colours from a
// grabbed image, so the drawing itself is tested and not only the properties.
TEST_F(MainForm, showsTheProductOnAGradient)
{
    TForm1 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZELK Rosterkeep"));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.font().family(), kitFont(11).family());

    auto* label = form.findChild<QLabel*>(QStringLiteral("ProductLabel"));
    // Ends the test here if the label is missing, since the lines below dereference it.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("ZELK 1999 Rosterkeep"));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 24);
    ASSERT_NE(form.findChild<Backdrop*>(QStringLiteral("BackDrop")), nullptr);

    form.show();
    EXPECT_EQ(form.size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
    EXPECT_EQ(label->geometry(), QRect(0, 0, TForm1::kClientWidth, TForm1::kLabelHeight));

    // Blue at the top, black at the bottom; the caption white over its black shadow.
    const QImage image = form.grab().toImage();
    const int bottom = image.height() - 1;
    // Both gradient samples come from the rightmost column, away from the caption, which starts at
    // the left.
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), QColor(0, 0, 255));
    // The last row only has to be nearly black, so a small rounding remainder in the blue channel
    // passes.
    EXPECT_LT(image.pixelColor(image.width() - 1, bottom).blue(), 4);
    bool white = false;
    bool black = false;
    // One exact hit of each colour in the left half is enough; blended edge pixels do not count.
    for (int x = Rotate3DLabel::kIndent; x < image.width() / 2; ++x) {
        for (int y = 0; y < TForm1::kLabelHeight; ++y) {
            const QColor c = image.pixelColor(x, y);
            white = white || c == Qt::white;
            black = black || c == Qt::black;
        }
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
    // The column just left of the indent must hold no white in any row, so the caption starts no
    // earlier.
    for (int y = 0; y < TForm1::kLabelHeight; ++y) {
        EXPECT_NE(image.pixelColor(Rotate3DLabel::kIndent - 1, y), Qt::white) << y;
    }
}

TEST_F(MainForm, isMaximizedAndStaysOpenWhileTheInstallRuns)
{
    QtApplicationPort application;
    // Declared after the application object, so it is destroyed first and the port never outlives
    // what it refers to.
    const ScopedPort<ApplicationPort> installedApplication(application);
    const fs::path setupProgram = dir.path() / "setup" / "QuilInst";
    fs::create_directories(setupProgram.parent_path());
    std::ofstream{setupProgram} << "installer";
    installer().installerProgram = setupProgram;
    // The fixture mounts C: on its temporary folder, so this source path means <tmp>/C/dist.
    installer().commandLine = {"-sC:\\dist"};

    installer().configuration = std::make_unique<ConfigurationForm>();
    auto& install = installer().configuration->create<TInstall>();
    install.setName("Install1");
    bool seen = false;
    // The handler is set before endLoading and captures locals by reference; the reset at the end
    // of the test destroys the install while they still exist.
    install.OnAfterInitialized = [&](TCustomInstall& running) {
        seen = true;
        TForm1& form = application.mainForm();
        EXPECT_TRUE(running.Installing);
        EXPECT_TRUE(form.isMaximized());
        // A false result means the form refused the close event.
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isVisible());
    };
    installer().configuration->endLoading();
    application.showMainForm();
    // Blocks until the event loop is told to quit, so the checks below see the state after the
    // install.
    QApplication::exec();

    // Without this check the test could pass with the handler never called and its expectations
    // never run.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(install.Installing);
    EXPECT_EQ(install.exitCode, 0) << ::testing::PrintToString(recording->texts());
    // Once the install is over the form closes as any other.
    EXPECT_TRUE(application.mainForm().close());
    // The install goes before the window that hosts it.
    installer().configuration.reset();
}

} // namespace
} // namespace quil::test
