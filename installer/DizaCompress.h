// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "core/FixedTable.h"
#include "installer/FileHeader.h"
#include "installer/OverwriteDecision.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quil {

class InputFile;
class OutputFile;

enum class TCompressionLevel : std::uint8_t { colNone, colFastest, colDefault, colMax };
// The zlib level of a compression level: 0, 1, -1, 9.
int zlibLevel(TCompressionLevel level);

// The status record passed to the events, fields in this order.
struct TlzhFileStats
{
    std::uint8_t FilePercent = 0;
    std::int32_t FileBytesProcessed = 0;
    std::string FileName;
    std::int32_t CompressedSize = 0; // the member's archive-size field
    std::int32_t CompressionPercent = 0;
    std::int32_t UncompressedSize = 0;
    TFileHeader Header;
    bool Done = false;
    std::uint8_t TotalPercent = 0;
    std::int32_t TotalBytesProcessed = 0;
    std::int32_t TotalCompressed = 0;
    std::int32_t TotalCompressionPercent = 0;
    std::int32_t TotalUncompressed = 0;
};

// Bytes of one member as they are inflated: gives the count placed (short when the disk is full).
using MemberSink = std::function<std::size_t(ByteView)>;

// The install archive "files.1": writes it (Compress), extracts members (Extract), copies files under
// the overwrite rules (CopyFile) and spreads an archive over numbered disk files (SpreadToDisks).
// Every path is a Windows-style string made native through the installer's drive map. Nothing is
// written outside the destination; a target is replaced only by a complete, checked file.
class TDizaCompress
{
public:
    using NotifyEvent = std::function<void(TDizaCompress&)>;
    using StatusEvent = std::function<void(TDizaCompress&, const TlzhFileStats&)>;
    using ReplaceEvent = std::function<void(TDizaCompress&, std::string& targetName)>;
    using NewDiskEvent = std::function<void(TDizaCompress&, int disk, std::string& folder)>;

    TDizaCompress();
    ~TDizaCompress();
    TDizaCompress(const TDizaCompress&) = delete;
    TDizaCompress& operator=(const TDizaCompress&) = delete;

    const std::string& CompressedFile() const noexcept
    {
        return m_compressedFile;
    }
    void setCompressedFile(const std::string& path);
    TCompressionLevel CompressionLevel = TCompressionLevel::colMax;
    std::string ExtractDirectory;
    const std::vector<std::string>& FilesToProcess() const noexcept
    {
        return m_filesToProcess;
    }
    // Blank entries are dropped. An entry is a path, optionally followed by ";" and further fields.
    void setFilesToProcess(const std::vector<std::string>& entries);
    std::int64_t Offset = 0;
    TOverwriteType Overwrite = TOverwriteType::owAlways;
    bool Abort = false;
    // The file name to extract the next member as; empty means the member's own file name.
    std::string TargetName;
    // A file of ExtractDirectory whose mode the next file written takes (a new file standing in for a
    // file in use); empty means the target's own. A file that replaces another keeps its mode, a program
    // gaining the execute bits its readers have; a new file is 0755 when it is a program, else 0644.
    std::string ModeFrom;

    NotifyEvent OnAborted;
    NotifyEvent OnBeforeAdding;
    NotifyEvent OnAfterAdding;
    NotifyEvent OnBeforeExtracting;
    ReplaceEvent OnReplace;
    StatusEvent OnStatus;
    NotifyEvent OnFullDisk;
    NewDiskEvent OnNewDisk;

    void ReadHeaders();
    bool headersLoaded() const noexcept
    {
        return m_loaded;
    }
    const TFileHeaders& headers() const noexcept
    {
        return m_headers;
    }
    int FileCount();
    // Raises EDizaCompress "Tried to access the %dth file. This file is not defined".
    TlzhFileStats GetFileStats(int index);
    // The header index of a UniqueID, or none (also for an ID outside 0..1999).
    std::optional<int> IndexOfUniqueID(int id);
    int currentDisk() const noexcept
    {
        return m_currentDisk;
    }

    void Compress(bool append, int uniqueID);
    void Extract();
    void CopyFile(const std::string& source, const std::string& target);
    void SpreadToDisks(const std::string& folder, const std::string& firstDiskName);

    // Inflates member `index` (headers loaded) into `sink`, with every check of Extract.
    void extractMember(int index, const MemberSink& sink);

private:
    template <typename Body> void runOperation(Body body);
    InputFile OpenDisk(int disk);
    std::string diskPath(int disk) const;
    void extractOne(const std::string& entry);
    void inflateMember(const TFileHeader& header, const MemberSink& sink, bool progress);
    void writeChecked(OutputFile& out, ByteView data);
    void progressStep(bool done);
    void resetTotals(std::int64_t totalBytes);
    void fillStats(const TFileHeader& header);
    void mapUniqueIDs();

    std::string m_compressedFile;
    std::vector<std::string> m_filesToProcess;
    TFileHeaders m_headers;
    bool m_loaded = false;
    int m_operation = 0; // 1 compress, 2 extract
    int m_currentDisk = 0;
    FixedTable<int, 0, archive::kMaxUniqueID> m_uniqueIDs; // header index + 1; 0 = no member
    TlzhFileStats m_stats;
    std::int64_t m_fileProcessed = 0;
    std::int64_t m_fileTotal = 0;
    std::int64_t m_totalProcessed = 0;
    std::int64_t m_totalBytes = 0;
    std::int64_t m_totalDoneBefore = 0;
};

} // namespace quil
