// SPDX-License-Identifier: MIT
#pragma once

// The rich-text subset the program writes: one font, the page's margins and paper, paragraphs with their
// alignment and runs of bold, italic and underlined text. ASCII only; every line ends with LF.

#include "reports/RtfReader.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

struct ReportOptions;

inline constexpr std::string_view kRtfDefaultFont = "Courier New";

// The page of a report in twips (1/1440 inch).
struct RtfPageSetup
{
    int top = 1080;
    int bottom = 1080;
    int left = 1080;
    int right = 1080;
    int paperWidth = 0; // 0: the reader's default paper
    int paperHeight = 0;
    std::string fontName = std::string(kRtfDefaultFont);
    int fontSize = 9; // points

    friend bool operator==(const RtfPageSetup&, const RtfPageSetup&) = default;
};

// Inches to twips, rounded half to even.
int inchesToTwips(double inches);

// The margins, paper, font and size of a definition.
RtfPageSetup PageSetupOf(const ReportOptions& definition);

struct RtfParagraph
{
    RtfAlignment alignment = RtfAlignment::Left;
    std::vector<RtfRun> runs; // their alignment is not read; their text holds no line break
};

// One left-aligned paragraph of one plain run per line.
std::vector<RtfParagraph> rtfParagraphsOfLines(const std::vector<std::string>& lines);
// The paragraphs of a document read by readRtf: a paragraph ends at each "\n".
std::vector<RtfParagraph> rtfParagraphsOf(const RtfDocument& document);

void WriteRtf(const std::vector<RtfParagraph>& paragraphs, const RtfPageSetup& setup, std::ostream& out);
std::string WriteRtf(const std::vector<RtfParagraph>& paragraphs, const RtfPageSetup& setup);

} // namespace quil
