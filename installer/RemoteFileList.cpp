// SPDX-License-Identifier: MIT
#include "installer/RemoteFileList.h"

#include "core/AsciiCase.h"
#include "core/ByteReader.h"
#include "core/Cp1252.h"
#include "core/Error.h"
#include "core/SerialDate.h"
#include "installer/ApiRoutines.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallFile.h"
#include "installer/InstallerState.h"
#include "installer/NetInstallLocation.h"
#include "installer/Strings.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace quil {
namespace fs = std::filesystem;

namespace {

// A remote list is a few kilobytes; this bounds what a download can make us read.
constexpr std::uint64_t kListCap = 256ULL * 1024 * 1024;

// A zero-terminated text field: the bytes up to the first zero (all of them when there is none).
std::string fieldText(ByteView bytes, std::size_t offset, std::size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(bytes.data()) + offset;
    // The search stops at the field's size, so a field without a zero does not run on into the
    // next one. The caller has to make sure that the field lies within the bytes.
    const std::size_t length = ::strnlen(begin, size);
    return cp1252ToUtf8(std::string_view(begin, length));
}

void putField(Bytes& out, std::size_t offset, std::string_view text)
{
    // Neither the length is checked nor a zero written: the text must already be shorter than its
    // field, and the zeros after it are those the buffer was created with.
    std::memcpy(out.data() + offset, text.data(), text.size());
}

} // namespace

Bytes encodeRemoteFileList(const std::vector<TRemoteFileInfo>& records)
{
    // The whole list is sized at once: two records take 4 + 2 * 72 = 148 bytes.
    Bytes out(remotelist::kCountSize + records.size() * remotelist::kRecordSize);
    le::putI32(out, 0, static_cast<std::int32_t>(records.size()));
    std::size_t at = remotelist::kCountSize;
    for (const TRemoteFileInfo& record : records) {
        const std::string name = utf8ToCp1252(record.name);
        // The length is counted in the encoded bytes, where "é" takes one byte instead of the two
        // of UTF-8. One of the 40 bytes is kept for the zero. A long name is refused, not cut,
        // because the reader finds its file by the name.
        if (name.size() > remotelist::kNameSize - 1) {
            throw IEInstall("The component name %s is too long for the remote list of files", {record.name});
        }
        std::string version = utf8ToCp1252(record.version);
        version.resize(std::min(version.size(), remotelist::kVersionSize - 1));
        le::putI32(out, at, record.size);
        le::putF64(out, at + 4, record.date);
        putField(out, at + remotelist::kNameOffset, name);
        putField(out, at + remotelist::kVersionOffset, version);
        at += remotelist::kRecordSize;
    }
    return out;
}

std::optional<std::vector<TRemoteFileInfo>> decodeRemoteFileList(ByteView bytes)
{
    if (bytes.size() < remotelist::kCountSize) {
        return std::nullopt;
    }
    const std::int32_t count = le::i32(bytes, 0);
    // Dividing the bytes at hand avoids a product that a huge count could overflow: 150 bytes
    // leave 146 after the count, room for 2 records. The negative test comes first because the
    // cast would turn a negative count into a huge one.
    if (count < 0 ||
        static_cast<std::uint64_t>(count) > (bytes.size() - remotelist::kCountSize) / remotelist::kRecordSize) {
        return std::nullopt;
    }
    std::vector<TRemoteFileInfo> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const ByteView record =
            bytes.subspan(remotelist::kCountSize + i * remotelist::kRecordSize, remotelist::kRecordSize);
        TRemoteFileInfo info;
        info.size = le::i32(record, 0);
        info.date = le::f64(record, 4);
        // One bad record rejects the whole list, so a caller never gets part of one. The converted
        // date is dropped; only whether it converts matters.
        if (info.size < 0 || !fromSerialDate(info.date)) {
            return std::nullopt;
        }
        info.name = fieldText(record, remotelist::kNameOffset, remotelist::kNameSize);
        info.version = fieldText(record, remotelist::kVersionOffset, remotelist::kVersionSize);
        records.push_back(std::move(info));
    }
    return records;
}

std::string writeRemoteFileList(TCustomInstall& install)
{
    std::vector<TRemoteFileInfo> records;
    for (ContainerFile* entry : installer().InstallFiles) {
        const auto* file = dynamic_cast<const TCustomInstallFile*>(entry);
        // Entries that are not install files, and files in any other build state, are left out of
        // the list.
        if (file == nullptr || file->BuildState != 2) {
            continue;
        }
        records.push_back(
            {static_cast<std::int32_t>(file->UncompressedSize), file->FileDate, file->Name(), file->Version});
    }
    // Encoding comes before anything touches the disk, so a name that is too long leaves an
    // existing list as it was.
    const Bytes bytes = encodeRemoteFileList(records);
    // An archive "C:\Out\data.arc" with the remote folder "net" gives "C:\Out\net\filelist.lst".
    const std::string folder = RemoveBackslash(folderPart(install.GetArchivePath())) + "\\" + install.GetRemoteDir();
    const std::string path = folder + "\\" + remotelist::kFileName;
    const std::optional<fs::path> native = installer().drives.toNative(path);
    if (!native) {
        throw IEInstall("Cannot create the remote list of files %s", {path});
    }
    try {
        fs::create_directories(native->parent_path());
        writeFileAtomic(*native, bytes);
    } catch (const std::exception&) {
        throw IEInstall("Cannot create the remote list of files %s", {path});
    }
    return path;
}

void ReadRemoteFileList(TCustomInstall& install)
{
    TCustomNetInstallLocation* location = install.NetLocation();
    if (location == nullptr) {
        throw IEInstallNetLocNil("Could not find a net install location for %s", {install.Name()});
    }
    const std::string temp = GetTempFile(false);
    const std::optional<fs::path> native = installer().drives.toNative(temp);
    if (!native) {
        throw EAPIRoutines("Cannot create temporary file");
    }
    // Set up before the download so that the temporary file goes on every way out, including an
    // exception from Download. The error code overload is used because a destructor must not
    // throw. The path is held by reference, which works because `native` is declared earlier and
    // so outlives this object.
    struct Remove
    {
        const fs::path& path;
        ~Remove()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remove{*native};
    location->Download(remotelist::kFileName, *native);
    // Checked before the file is read, so that a download the user broke off is reported as an
    // abort and not as an unreadable list.
    if (installer().UserAbortRequested) {
        throw EAIUserAbort();
    }
    std::optional<std::vector<TRemoteFileInfo>> records;
    try {
        records = decodeRemoteFileList(readFile(*native, kListCap));
    } catch (const QuilError&) {
        records.reset();
    }
    if (!records) {
        throw IEInstall("Cannot read the remote list of files: %s", {temp});
    }
    // The first file of each name, found once for all records.
    std::unordered_map<std::string, TCustomInstallFile*> byName;
    byName.reserve(installer().InstallFiles.size());
    for (ContainerFile* entry : installer().InstallFiles) {
        if (auto* file = dynamic_cast<TCustomInstallFile*>(entry)) {
            // Keys are folded in ASCII letters only, so "Setup" and "SETUP" meet while accented
            // letters must match exactly. try_emplace leaves the earlier file in place when a name
            // comes twice.
            byName.try_emplace(lowerAscii(file->Name()), file);
        }
    }
    // No file is changed until the whole list has been decoded. Names unknown to this install are
    // passed over, and of two records with one name the later wins.
    for (const TRemoteFileInfo& record : *records) {
        const auto found = byName.find(lowerAscii(record.name));
        if (found == byName.end()) {
            continue;
        }
        found->second->UncompressedSize = record.size;
        found->second->FileDate = record.date;
        found->second->Version = record.version;
    }
}

} // namespace quil
