// SPDX-License-Identifier: MIT
#include "tools/dump/ReportDump.h"

#include "league/ProgramState.h"
#include "platform/FileSystem.h"
#include "reports/BatchReports.h"
#include "reports/ReportFields.h"
#include "reports/ReportState.h"
#include "reports/ReportStorage.h"
#include "reports/ReportStream.h"
#include "tools/JsonWriter.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <system_error>
#include <type_traits>

namespace quil::tools {
namespace {

// Writes report definitions, batch entries and report streams as JSON. dumpReportTables adds keys
// to an object that is already open: each of its three definition lists passes through dumpList to
// definitionFields, which walks reportFields(), so the names and order of a definition's keys come
// from that table and not from this code. Fields that hold arrays of records go to dumpPositions
// and dumpStatColumns. The archive state and the batch entries follow the lists. dumpReportStream
// works apart from this: it reads records until the reader has no more and writes one array.
void dumpPositions(JsonWriter& json, const ReportOptions& o)
{
    json.records(o.PositionOptions, [&](const ReportPositionOption& p) {
        json.field("Use", p.Use);
        json.field("TeamPos", p.TeamPos);
        json.field("Combine", static_cast<int>(p.Combine));
        json.field("Quantity", static_cast<int>(p.Quantity));
    });
}

void dumpStatColumns(JsonWriter& json, const ReportOptions& o)
{
    json.records(o.StatColumns, [&](const ReportStatColumns& s) {
        json.field("Count", static_cast<int>(s.Count));
        json.key("Columns");
        json.beginArray();
        // The stored count is cut to the array's capacity so that a larger one cannot read past
        // the end. Count above is written uncut, so it can be greater than the number of columns
        // listed.
        for (int i = 0; i < std::min<int>(s.Count, kMaxStatColumns); ++i) {
            json.value(static_cast<int>(s.Columns[static_cast<std::size_t>(i)]));
        }
        json.endArray();
        json.field("SortCount", static_cast<int>(s.SortCount));
        json.key("SortKeys");
        json.beginArray();
        // The sort keys have a capacity of their own, so they are cut separately from the columns.
        for (int i = 0; i < std::min<int>(s.SortCount, kMaxStatSortKeys); ++i) {
            json.value(static_cast<int>(s.SortKeys[static_cast<std::size_t>(i)]));
        }
        json.endArray();
    });
}

void definitionFields(JsonWriter& json, const ReportOptions& o)
{
    for (const ReportField& field : reportFields()) {
        json.key(field.name);
        // The key is already written at this point, so every path from here must write exactly one
        // value. The three special kinds do so and continue with the next field; the others leave
        // the switch and reach the visit below.
        switch (field.kind) {
        case ReportFieldKind::Positions:
            dumpPositions(json, o);
            continue;
        case ReportFieldKind::StatColumns:
            dumpStatColumns(json, o);
            continue;
        case ReportFieldKind::Colour:
            json.value(reportFieldText(o, field));
            continue;
        default:
            break;
        }
        // For the other kinds the type of the member pointer held in field.ref decides how the
        // value is written. The lambda is compiled once for each type the variant can hold, so a
        // new member type has to fit one of the branches.
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // A field with no member pointer still gets a value, because its key has already
                // been written.
                if constexpr (std::is_same_v<M, std::monostate>) {
                    json.null();
                } else {
                    const auto& value = o.*member;
                    using V = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, double> ||
                                  std::is_same_v<V, std::string>) {
                        json.value(value);
                    } else {
                        // Whatever is not a bool, double or string is widened to 64 bits, so small
                        // integers and enums come out as numbers. A type that cannot be cast this
                        // way will not compile here.
                        json.value(static_cast<std::int64_t>(value));
                    }
                }
            },
            field.ref);
    }
}

void dumpList(JsonWriter& json, std::string_view name, const AllReportOptions& list, int count)
{
    json.key(name);
    // Lists count from 1. The clamp keeps the index inside the list when the count is negative or
    // above kMaxReports.
    json.records(1, std::clamp(count, 0, kMaxReports), [&](int n) { definitionFields(json, list[n]); });
}

void dumpBatchReports(JsonWriter& json, const TBatchReports& batch)
{
    json.key("BatchReports");
    json.beginObject();
    json.field("head", batch.head());
    json.key("entries");
    // Entries are written without a test for use, so entry e is at place e - 1 of the array.
    json.records(1, kBatchEntryCount, [&](int e) {
        json.field("entry", e);
        json.hex("kept", batch.keptBytes(e));
        json.field("outputChoice", batch.outputChoice(e));
        json.field("copies", static_cast<int>(batch.copies(e)));
        json.field("seasonPrefix", static_cast<int>(batch.seasonPrefix(e)));
        json.field("weekPrefix", static_cast<int>(batch.weekPrefix(e)));
        json.field("targetPath", batch.targetPath(e));
    });
    json.endObject();
}

// The owner report archive beside the league and what the opening made of it.
void dumpPersonalArchive(JsonWriter& json, const ReportState& s)
{
    json.key("PersonalArchive");
    const std::string& leagueFile = program().LeagueFileName;
    // Without a league file name there is no archive path to derive, so the key gets null instead
    // of an object.
    if (leagueFile.empty()) {
        json.null();
        return;
    }
    const std::filesystem::path named = PersonalArchivePath(leagueFile);
    // The path found here, not the derived one, is used for the existence test, the output and the
    // comparison with the unreadable path.
    const std::filesystem::path path = findFileNoCase(named.parent_path(), named.filename().string());
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. With an error_code it reports failure without throwing, and a failure other than
    // "not found" also counts as existing.
    const bool exists = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    json.beginObject();
    json.field("path", path.string());
    // The unreadable mark is tested first, since such a file can exist as well. "read" is
    // concluded from a file that exists and has no such mark.
    json.field("state", s.UnreadablePersonalArchive == path.string() ? "unreadable" : (exists ? "read" : "absent"));
    json.endObject();
}

} // namespace

void dumpReportTables(JsonWriter& json)
{
    const ReportState& s = reportState();
    // The counts are written as stored, while dumpList clamps its own copy, so a count can differ
    // from the number of records after it.
    json.field("ReportCount", reportCount());
    dumpList(json, "ReportList", s.ReportList, reportCount());
    json.field("PersonalReportCount", s.PersonalReportCount);
    dumpList(json, "PersonalReports", s.PersonalReports, s.PersonalReportCount);
    json.field("CommishReportCount", s.CommishReportCount);
    dumpList(json, "CommishReports", s.CommishReports, s.CommishReportCount);
    json.field("UseCommishReports", s.UseCommishReports);
    dumpPersonalArchive(json, s);
    dumpBatchReports(json, s.BatchReports);
}

void dumpReportStream(JsonWriter& json, std::istream& stream)
{
    ReportStreamReader reader(stream, "TEMPxREP.$$$");
    // One record object serves the whole loop, so the switch writes only the fields that belong to
    // the current kind.
    ReportStreamRecord rec;
    json.beginArray();
    while (reader.next(rec)) {
        json.beginObject();
        json.field("kind", static_cast<int>(rec.kind));
        switch (rec.kind) {
        case StreamRecordKind::Section:
            json.field("reportType", rec.reportType);
            json.field("columns", rec.columns);
            json.field("columnSpace", rec.columnSpace);
            break;
        case StreamRecordKind::TextLine:
            json.field("table", rec.table);
            json.field("rule", rec.rule);
            json.field("align", rec.align);
            json.field("whole", rec.whole);
            json.field("text", rec.text);
            break;
        case StreamRecordKind::Layout:
            json.field("table", rec.table);
            json.key("columns");
            json.beginArray();
            // Each column becomes a plain array of four numbers without keys. Their order, gap,
            // width, align, span, is therefore part of the output format.
            for (int j = 0; j < rec.layout.count; ++j) {
                const ReportColumn& c = rec.layout.columns[static_cast<std::size_t>(j)];
                json.beginArray();
                json.value(static_cast<int>(c.gap));
                json.value(static_cast<int>(c.width));
                json.value(static_cast<int>(c.align));
                json.value(static_cast<int>(c.span));
                json.endArray();
            }
            json.endArray();
            break;
        case StreamRecordKind::Row:
            json.field("table", rec.table);
            json.field("rule", rec.rule);
            json.field("text", rec.text);
            break;
        // These two kinds have nothing to add, so their object holds only the kind.
        case StreamRecordKind::ColumnBreak:
        case StreamRecordKind::More:
            break;
        }
        json.endObject();
    }
    json.endArray();
}

} // namespace quil::tools
