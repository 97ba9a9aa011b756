// SPDX-License-Identifier: MIT
#include "reports/ReportStream.h"

#include "core/Error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace quil {
namespace {

// Turns report text into a sequence of fixed-size binary records and back again. On the writing
// side callers fill the shared ReportLine or ColumnLayout, and WriteTextLine, WriteRow or
// WriteColumnLayout packs that buffer into a record and empties it. Text too long for one record
// spills into More records, which the reader joins before it hands out a logical record. Sections
// nest through SectionDepth, so a successful begin needs a matching end. To see where a text
// stops, the reader looks one record ahead and keeps that record for the following call.
constexpr int kMaxReportType = 32767;
constexpr int kTrailingBreaks = 8;

// Only the low eight bits are kept: 300 would be stored as 44.
std::uint8_t byte(int value)
{
    return static_cast<std::uint8_t>(value);
}

// Appends a short string field (length byte, then at most `capacity` bytes) without converting it.
void appendText(std::string& text, const ReportStreamRec& rec, std::size_t offset, std::size_t capacity)
{
    // The length byte may say up to 255, more than the field holds. Without the limit, a row text
    // at offset 6 with length 255 would be read up to byte 261 of a 206-byte record.
    const std::size_t length = std::min<std::size_t>(rec.u8(offset), capacity);
    text.append(reinterpret_cast<const char*>(rec.raw.data() + offset + 1), length);
}

} // namespace

void appendReportCell(std::string& line, std::string_view text)
{
    for (const char c : text) {
        // The escape byte is itself escaped, otherwise one in the text would swallow the byte
        // after it on reading.
        if (c == '|' || c == kCellEscape) {
            line += kCellEscape;
        }
        line += c;
    }
    // The bar is added for empty text too, so an empty cell still holds its place in the row.
    line += '|';
}

std::string_view nextReportCell(std::string_view text, std::size_t& pos, std::string& scratch)
{
    bool escaped = false;
    std::size_t end = pos;
    for (; end < text.size() && text[end] != '|'; ++end) {
        if (text[end] == kCellEscape) {
            escaped = true;
            ++end; // the byte after the escape is text, whatever it is
            if (end == text.size()) {
                break;
            }
        }
    }
    // `pos` stays put, which lets a caller tell an unterminated tail from an empty cell: from 0,
    // "ab" leaves it at 0 while "|" moves it to 1.
    if (end >= text.size()) {
        return {};
    }
    const std::string_view cell = text.substr(pos, end - pos);
    pos = end + 1;
    if (!escaped) {
        return cell;
    }
    // From here the result views `scratch`. A later call with the same string may overwrite it, so
    // a caller that keeps cells has to copy them first.
    scratch.clear();
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == kCellEscape && i + 1 < cell.size()) {
            ++i;
        }
        scratch += cell[i];
    }
    return scratch;
}

std::string_view firstReportCell(std::string_view text, std::string& scratch)
{
    std::size_t pos = 0;
    const std::string_view cell = nextReportCell(text, pos, scratch);
    // A cell that was found moves `pos` to at least 1, so 0 can only mean that no cell ended. The
    // whole text then comes back as it stands, escapes included.
    return pos == 0 ? text : cell;
}

// Only a reference to the stream is held, so the stream must outlive the writer.
ReportStreamWriter::ReportStreamWriter(std::ostream& out, std::string name) : m_out(out), m_name(std::move(name))
{
}

void ReportStreamWriter::setColumn(int column, int gap, int width, int align, int span)
{
    // Columns count from 1 while the array counts from 0. The number of columns in use is not
    // tracked here; it is passed to WriteColumnLayout.
    requireRange(column, 1, kMaxLayoutColumns, "layout column");
    ColumnLayout.columns[static_cast<std::size_t>(column - 1)] = {byte(gap), byte(width), byte(align), byte(span)};
}

void ReportStreamWriter::check()
{
    if (!m_out) {
        // Copied first, because the calls below may change errno.
        const int error = errno;
        // The error is raised once; the records written after it (the closing of the open sections)
        // are tried again.
        m_out.clear();
        raise(ErrorCode::Io, "Unable to write " + m_name + ": " + (error != 0 ? std::strerror(error) : "write failed"));
    }
}

void ReportStreamWriter::put(const ReportStreamRec& rec)
{
    m_out.write(reinterpret_cast<const char*>(rec.raw.data()), static_cast<std::streamsize>(rec.raw.size()));
    check();
}

// Writes `rec` with as much text as fits, then the rest in More records. A row of 500 bytes gives
// 198 in the Row record, then 200 and 102. The other fields of `rec` must be set before the call,
// and empty text still writes the one record. The cuts go by bytes and may split an escape pair,
// which the reader's joining restores.
void ReportStreamWriter::putText(ReportStreamRec& rec, std::size_t offset, std::size_t capacity, std::string_view text)
{
    const std::string_view first = text.substr(0, capacity);
    le::putShortStringRaw(rec.bytes(), offset, capacity, first);
    put(rec);
    text.remove_prefix(first.size());
    while (!text.empty()) {
        ReportStreamRec more;
        more.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::More));
        const std::string_view part = text.substr(0, ReportStreamRec::kMoreTextMax);
        le::putShortStringRaw(more.bytes(), ReportStreamRec::kMoreText, ReportStreamRec::kMoreTextMax, part);
        put(more);
        text.remove_prefix(part.size());
    }
}

void ReportStreamWriter::BeginReportSection(int columns, int columnSpace, int reportType)
{
    // Zero columns is refused because a section record with 0 columns means an end.
    requireRange(columns, 1, kMaxNewspaperColumns, "newspaper columns");
    requireRange(columnSpace, 0, 255, "column space");
    requireRange(reportType, 0, kMaxReportType, "report type");
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::Section));
    rec.setU16(ReportStreamRec::kReportType, static_cast<std::uint16_t>(reportType));
    rec.setU8(ReportStreamRec::kColumns, byte(columns));
    rec.setU8(ReportStreamRec::kColumnSpace, byte(columnSpace));
    put(rec);
    // Counted once written, so that a failed begin needs no end.
    ++SectionDepth;
    // Leftover text or columns must not leak into the new section. This also holds for a nested
    // begin, so the outer section's pending line has to be written before it.
    ReportLine.clear();
    ColumnLayout = ReportLayout{};
}

void ReportStreamWriter::EndReportSection(OutputKind kind)
{
    if (SectionDepth <= 0) {
        throw std::logic_error("report section ended without a begin");
    }
    // Only the kind is set. The reader knows an end by its 0 columns, so this relies on a new
    // record starting out zeroed.
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::Section));
    put(rec);
    // Counted once written, so that a failed end can be tried again.
    --SectionDepth;
    if (SectionDepth == 0) {
        if (isTextOutput(kind)) {
            for (int i = 0; i < kTrailingBreaks; ++i) {
                WriteColumnBreak();
            }
        }
        // Buffered bytes may fail only when they are pushed out, hence another check after the
        // flush.
        m_out.flush();
        check();
    }
}

void ReportStreamWriter::WriteColumnLayout(int table, int count)
{
    requireRange(table, 1, kMaxReportTables, "table");
    requireRange(count, 0, kMaxLayoutColumns, "layout count");
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kTable, byte(table));
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::Layout));
    rec.setU8(ReportStreamRec::kLayoutCount, byte(count));
    // All 30 entries are written whatever `count` is, and the reader copies them all. Entry j
    // starts at 6 + 4 * j, so the second column takes bytes 10 to 13 and the last one ends at byte
    // 125.
    for (std::size_t j = 0; j < ColumnLayout.columns.size(); ++j) {
        const ReportColumn& c = ColumnLayout.columns[j];
        const std::size_t at = ReportStreamRec::kLayoutEntries + 4 * j;
        rec.setU8(at, c.gap);
        rec.setU8(at + 1, c.width);
        rec.setU8(at + 2, c.align);
        rec.setU8(at + 3, c.span);
    }
    put(rec);
    // Reached only if the write succeeded. The next layout starts blank, so a builder must set its
    // columns again even when they repeat.
    ColumnLayout = ReportLayout{};
}

void ReportStreamWriter::WriteTextLine(int table, int rule, int align, int skip, bool whole)
{
    requireRange(table, 1, kMaxReportTables, "table");
    requireRange(align, 0, 2, "alignment");
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kTable, byte(table));
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::TextLine));
    rec.setU8(ReportStreamRec::kLineRule, byte(rule));
    rec.setU8(ReportStreamRec::kLineAlign, byte(align));
    rec.setU8(ReportStreamRec::kLineSkip, byte(skip));
    rec.setU8(ReportStreamRec::kLineWhole, whole ? 1 : 0);
    putText(rec, ReportStreamRec::kLineText, ReportStreamRec::kLineTextMax, ReportLine);
    // Cleared after the last piece is written; if a write raises, the line is still there.
    ReportLine.clear();
}

void ReportStreamWriter::WriteRow(int table, int rule)
{
    requireRange(table, 1, kMaxReportTables, "table");
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kTable, byte(table));
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::Row));
    rec.setU8(ReportStreamRec::kRowRule, byte(rule));
    putText(rec, ReportStreamRec::kRowText, ReportStreamRec::kRowTextMax, ReportLine);
    ReportLine.clear();
}

void ReportStreamWriter::WriteColumnBreak()
{
    ReportStreamRec rec;
    rec.setU8(ReportStreamRec::kKind, static_cast<std::uint8_t>(StreamRecordKind::ColumnBreak));
    put(rec);
}

ReportStreamReader::ReportStreamReader(std::istream& in, std::string name) : m_in(in), m_name(std::move(name))
{
}

bool ReportStreamReader::readRaw(ReportStreamRec& rec)
{
    m_in.read(reinterpret_cast<char*>(rec.raw.data()), static_cast<std::streamsize>(rec.raw.size()));
    const std::streamsize got = m_in.gcount();
    // No bytes at a record boundary is the normal end, unless the stream reports a hard error. A
    // partial record is an error: in 500 bytes, two records take 412 and the remaining 88 make
    // record 3 truncated.
    if (got == 0) {
        if (m_in.bad()) {
            raise(ErrorCode::Io, "Unable to read " + m_name);
        }
        return false;
    }
    // Counted before the size test, so that the message names the short record, counting from 1.
    ++m_index;
    if (got != static_cast<std::streamsize>(rec.raw.size())) {
        raise(ErrorCode::Truncated, m_name + ": record " + std::to_string(m_index) + " is truncated");
    }
    return true;
}

bool ReportStreamReader::next(ReportStreamRecord& record)
{
    // A record left over from the last look-ahead goes first; reading here would overwrite it.
    if (!m_hasPending && !readRaw(m_pending)) {
        return false;
    }
    m_hasPending = false;
    decode(m_pending, record);
    // Only these two kinds can be continued, so nothing is read ahead for the others. A More
    // record after one of them reaches decode on the next call and is rejected there.
    if (record.kind != StreamRecordKind::TextLine && record.kind != StreamRecordKind::Row) {
        return true;
    }
    // m_pending can be reused because decode has already copied what it needs. At the end of the
    // stream m_hasPending stays false, and the next call finds the end by itself.
    while (readRaw(m_pending)) {
        if (m_pending.u8(ReportStreamRec::kKind) != static_cast<std::uint8_t>(StreamRecordKind::More)) {
            m_hasPending = true;
            break;
        }
        appendText(record.text, m_pending, ReportStreamRec::kMoreText, ReportStreamRec::kMoreTextMax);
    }
    return true;
}

void ReportStreamReader::decode(const ReportStreamRec& rec, ReportStreamRecord& record)
{
    const int kind = rec.u8(ReportStreamRec::kKind);
    // m_index still names this record, even one that was read ahead, since nothing is read between
    // its reading and its decoding.
    const std::string where = m_name + " record " + std::to_string(m_index) + ": ";
    if (kind == static_cast<int>(StreamRecordKind::More)) {
        throw RangeError(where + "a continuation follows no text");
    }
    if (kind > static_cast<int>(StreamRecordKind::ColumnBreak)) {
        throw RangeError(where + "record kind " + std::to_string(kind) + " outside 0..4");
    }
    // The two tests above leave only 0..4 for the cast. Fields that this kind does not set keep
    // their values from an earlier record when the caller reuses `record`, so read only those of
    // the current kind.
    record.kind = static_cast<StreamRecordKind>(kind);
    record.table = rec.u8(ReportStreamRec::kTable);
    record.text.clear();
    const auto checkTable = [&] {
        if (record.table < 1 || record.table > kMaxReportTables) {
            throw RangeError(where + "table " + std::to_string(record.table) + " outside 1..10");
        }
    };
    switch (record.kind) {
    case StreamRecordKind::Section:
        record.reportType = rec.u16(ReportStreamRec::kReportType);
        record.columns = rec.u8(ReportStreamRec::kColumns);
        record.columnSpace = rec.u8(ReportStreamRec::kColumnSpace);
        // 0 passes, as it marks the end of a section.
        if (record.columns > kMaxNewspaperColumns) {
            throw RangeError(where + "newspaper columns " + std::to_string(record.columns) + " outside 1..8");
        }
        break;
    case StreamRecordKind::TextLine:
        checkTable();
        record.rule = rec.u8(ReportStreamRec::kLineRule);
        record.align = rec.u8(ReportStreamRec::kLineAlign);
        record.whole = rec.u8(ReportStreamRec::kLineWhole) == 1;
        if (record.align > 2) {
            throw RangeError(where + "alignment " + std::to_string(record.align) + " outside 0..2");
        }
        appendText(record.text, rec, ReportStreamRec::kLineText, ReportStreamRec::kLineTextMax);
        break;
    case StreamRecordKind::Layout: {
        checkTable();
        record.layout.count = rec.u8(ReportStreamRec::kLayoutCount);
        if (record.layout.count > kMaxLayoutColumns) {
            throw RangeError(where + "layout count " + std::to_string(record.layout.count) + " outside 0..30");
        }
        for (std::size_t j = 0; j < record.layout.columns.size(); ++j) {
            const std::size_t at = ReportStreamRec::kLayoutEntries + 4 * j;
            record.layout.columns[j] = {rec.u8(at), rec.u8(at + 1), rec.u8(at + 2), rec.u8(at + 3)};
            // Only the columns in use are checked; entries past the count are copied as they are.
            if (j < static_cast<std::size_t>(record.layout.count) && record.layout.columns[j].align > 2) {
                throw RangeError(where + "column alignment " + std::to_string(record.layout.columns[j].align) +
                                 " outside 0..2");
            }
        }
        break;
    }
    case StreamRecordKind::Row:
        checkTable();
        record.rule = rec.u8(ReportStreamRec::kRowRule);
        appendText(record.text, rec, ReportStreamRec::kRowText, ReportStreamRec::kRowTextMax);
        break;
    case StreamRecordKind::ColumnBreak:
    case StreamRecordKind::More:
        break;
    }
}

} // namespace quil
