// SPDX-License-Identifier: MIT
// The league web page settings (ZELKDATA.WEB): defaults and the reader of the three layouts.
#include "league/WebSettings.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "league/LeagueData.h"
#include "league/MemberReader.h"
#include "league/ProgramState.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quil {
namespace {

// Builds the web page settings of the open league, either as defaults or from an archive member
// stored in one of several layouts. Records in the current layout are laid straight over the live
// settings; the two earlier ones go into a scratch record first and are then moved field by field
// to their current places. Display values are set afresh for layout ids up to 3, so colours and
// fonts come from the same routine the defaults use. The loader changes only what it reads or
// sets, so fields it does not touch keep what the settings held before the call.
constexpr std::uint64_t kWebMemberCap = 1u << 20;
constexpr int kWebVersion = 4;
constexpr std::size_t kCurrentLayoutSize = TWebSettings::kSize;

// The two earlier layouts: where each field lay.
struct OldWebLayout
{
    // Offsets count from the start of the record, after the member header. The pages come last, so
    // the size is the pages offset plus the page table: 595 + 50 * 67 = 3945 for layout 1, and 658
    // + 50 * 67 = 4008 for layout 2.
    std::size_t size;
    std::size_t ftpAddress, uploadFolder, uploadSubfolder, ftpLogin, ftpPassword;
    std::size_t rememberPassword; // 0: not in the layout
    std::size_t longExtension, folderCommands, pageCount, pages;
};
constexpr OldWebLayout kLayoutV1 = {3945, 344, 405, 466, 527, 558, 0, 589, 590, 591, 595};
// Against layout 1 the FTP fields lie 62 bytes later, and from longExtension on everything lies 63
// bytes later, because rememberPassword takes one more byte at 651.
constexpr OldWebLayout kLayoutV2 = {4008, 406, 467, 528, 589, 620, 651, 652, 653, 654, 658};
// One old page is a 4-byte value, a 1-byte prefix, a 31-byte file and a 31-byte title: 4 + 1 + 31
// + 31 = 67.
constexpr std::size_t kOldPageSize = 67;
constexpr std::size_t kOldPageFile = 5;
constexpr std::size_t kOldPageTitle = 36;

// Packs red into the lowest byte, then green, then blue: 192, 192, 192 gives 192 + 49152 +
// 12582912 = 12632256. Each part must be within 0..255, or it spills into the next one.
std::int32_t colour(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// Shared by SetWebDefaults and the loader, so a change here also alters how leagues with layout
// ids up to 3 look after loading.
void setDisplayDefaults(TWebSettings& w)
{
    w.setI32(TWebSettings::kPrimaryRowColour, colour(255, 255, 255));
    w.setI32(TWebSettings::kAlternateRowColour, colour(240, 240, 240));
    w.setI32(TWebSettings::kHeaderRowColour, colour(192, 192, 192));
    w.setI32(TWebSettings::kPageColour, colour(255, 255, 255));
    w.setI32(TWebSettings::kBorderColour, colour(255, 255, 255));
    w.setU8(TWebSettings::kPrimaryBand, 2);
    w.setU8(TWebSettings::kAlternateBand, 1);
    w.setText(TWebSettings::kBodyFont, 30, "Arial");
    w.setText(TWebSettings::kHeaderFont, 30, "Arial");
    w.setI32(TWebSettings::kBodyFontSize, 10);
    w.setI32(TWebSettings::kHeaderFontSize, 12);
    w.setU8(TWebSettings::kHeaderFontStyle, 1);
    w.setU8(TWebSettings::kBorderWidth, 1);
    w.setU8(TWebSettings::kCellPadding, 1);
    w.setU8(TWebSettings::kCellSpacing, 1);
}

// An earlier layout's fields moved to their current places; the raw bytes travel unchanged.
void moveOldLayout(TWebSettings& w, const RawRecord<kLayoutV2.size>& old, const OldWebLayout& layout, int version)
{
    // Up to the web address, which ends at 263 + 81 = 344, both layouts agree and the offsets are
    // literal; past that point they come from the table.
    copyField(w, TWebSettings::kProvider, old, 0, 4);
    // The copied width is one byte more than the capacity setText takes for the same field: 129
    // here against 128 in SetWebDefaults.
    copyField(w, TWebSettings::kOutputFolder, old, 4, 129);
    copyField(w, TWebSettings::kTemplateFile, old, 133, 129);
    copyField(w, TWebSettings::kOwnerFileLink, old, 262, 1);
    copyField(w, TWebSettings::kWebAddress, old, 263, 81);
    copyField(w, TWebSettings::kFtpAddress, old, layout.ftpAddress, 61);
    copyField(w, TWebSettings::kUploadFolder, old, layout.uploadFolder, 61);
    copyField(w, TWebSettings::kUploadSubfolder, old, layout.uploadSubfolder, 61);
    copyField(w, TWebSettings::kFtpLogin, old, layout.ftpLogin, 31);
    copyField(w, TWebSettings::kFtpPassword, old, layout.ftpPassword, 31);
    copyField(w, TWebSettings::kLongExtension, old, layout.longExtension, 1);
    copyField(w, TWebSettings::kFolderCommands, old, layout.folderCommands, 1);
    // These fields are not taken from the old record, so they get fixed values here.
    w.setText(TWebSettings::kIndexFile, 60, "zelkindex.htm");
    w.setText(TWebSettings::kSecondFile, 30, "zelkindex.htm");
    w.setU8(TWebSettings::kHomeLink, 0);
    w.setU8(TWebSettings::kFlag437, 1);
    if (version == 1) {
        w.setU8(TWebSettings::kRememberPassword, 1);
    } else {
        copyField(w, TWebSettings::kRememberPassword, old, layout.rememberPassword, 1);
        w.setU8(TWebSettings::kLastPublishedWeek, 0);
    }
    // The count is checked before it drives the loop, since it sets how far the offsets run. With
    // a bad count no page is copied, and page 1 keeps what `w` already held.
    const std::int32_t count = old.i32(layout.pageCount);
    if (count < 1 || count > TWebSettings::kMaxPages) {
        w.setI32(TWebSettings::kPageCount, 1);
        return;
    }
    w.setI32(TWebSettings::kPageCount, count);
    for (int page = 1; page <= count; ++page) {
        // Pages are numbered from 1: in layout 1, page 2 starts at 595 + 67 = 662.
        const std::size_t from = layout.pages + static_cast<std::size_t>(page - 1) * kOldPageSize;
        const std::size_t to = TWebSettings::pageOffset(page);
        copyField(w, to + TWebSettings::kPageValue, old, from, 4);
        copyField(w, to + TWebSettings::kPagePrefix, old, from + 4, 1);
        copyField(w, to + TWebSettings::kPageFile, old, from + kOldPageFile, 31);
        copyField(w, to + TWebSettings::kPageTitle, old, from + kOldPageTitle, 31);
    }
}

} // namespace

void SetWebDefaults()
{
    TWebSettings& w = league().WebSettings;
    const ProgramState& p = program();
    // Clearing comes first, so a field not set below is left cleared rather than holding the
    // previous league's value.
    w.clear();
    if (!p.ProgramDir.empty()) {
        // Only the program's own folder is ever created here; a failure is ignored.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(p.ProgramDir) / "WebPage", ignored);
    }
    // The texts are joined without adding a separator, so ProgramDir and TemplateDir must end in
    // one. With an empty ProgramDir the folder becomes the relative "WebPage/".
    w.setText(TWebSettings::kOutputFolder, 128, p.ProgramDir + "WebPage/");
    w.setText(TWebSettings::kTemplateFile, 128, p.Settings.TemplateDir + "zelkweb1.htm");
    w.setText(TWebSettings::kIndexFile, 60, "zelkindex.htm");
    w.setText(TWebSettings::kSecondFile, 30, "zelkindex.htm");
    w.setU8(TWebSettings::kFlag437, 1);
    w.setU8(TWebSettings::kRememberPassword, 1);
    setDisplayDefaults(w);
    w.setI32(TWebSettings::kPageCount, 1);
    const std::size_t page1 = TWebSettings::pageOffset(1);
    w.setI32(page1 + TWebSettings::kPageValue, 1);
    w.setU8(page1 + TWebSettings::kPagePrefix, 1);
    w.setText(page1 + TWebSettings::kPageFile, 30, "Standings");
    w.setText(page1 + TWebSettings::kPageTitle, 30, "Scores and Standings");
}

void LoadWebSettings(const ZipReader& zip, std::string_view member)
{
    TWebSettings& w = league().WebSettings;
    readGuarded("Web Page file is Corrupt.  Some data may be missing.", [&] {
        const auto bytes = extractMember(zip, member, kWebMemberCap);
        if (!bytes) {
            return; // the defaults stay
        }
        const ByteView data(*bytes);
        // Must precede the header reads and the subtraction below, which would wrap around for a
        // member shorter than its header.
        require(data.size() >= kMemberHeaderSize, ErrorCode::Truncated, "web settings member without its header");
        const std::int32_t layoutId = le::i32(data, 0);
        const std::int32_t recordSize = le::i32(data, 4);
        const std::int32_t version = le::i32(data, 8);
        // Any id other than 1 or 2 is read as the current layout.
        const OldWebLayout* layout = layoutId == 1 ? &kLayoutV1 : (layoutId == 2 ? &kLayoutV2 : nullptr);
        const std::size_t layoutSize = layout ? layout->size : kCurrentLayoutSize;
        const std::size_t want =
            recordSize > 0 ? std::min(static_cast<std::size_t>(recordSize), layoutSize) : std::size_t{0};
        const std::size_t have = std::min(want, data.size() - kMemberHeaderSize);
        const ByteView body = data.subspan(kMemberHeaderSize, have);

        RawRecord<kLayoutV2.size> old; // zero-filled: a short record moves zeros
        if (layout) {
            old.overlay(body);
        } else {
            w.overlay(body); // what was read stays, even when the rest is missing
        }
        // Comes after the overlay so that a cut current record keeps its readable part. For
        // layouts 1 and 2 the throw comes before the move, so the live settings stay untouched.
        require(have == want, ErrorCode::Truncated, "web settings record cut short");
        // A newer version only warns; the reading goes on.
        if (version > kWebVersion) {
            showWarning(versionMismatchText("Web"));
        }

        if (layout) {
            moveOldLayout(w, old, *layout, layoutId);
        } else {
            const std::int32_t count = w.pageCount();
            if (count < 1 || count > TWebSettings::kMaxPages) {
                w.setI32(TWebSettings::kPageCount, 1);
            }
        }
        // Runs last, so it replaces any display bytes the overlay brought in. Ids from 4 up keep
        // the display values of their record.
        if (layoutId <= 3) {
            setDisplayDefaults(w);
        }
    });
}

} // namespace quil
