// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

#include "core/Error.h"
#include "platform/OutputFile.h"
#include "platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace quil {

fs::path findFileNoCase(const fs::path& folder, std::string_view name)
{
    const fs::path exact = folder / std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) {
        return exact;
    }
    const std::vector<fs::path> all = findAllFilesNoCase(folder, name);
    return all.empty() ? exact : all.front();
}

std::vector<fs::path> findAllFilesNoCase(const fs::path& folder, std::string_view name)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsNoCase(it->path().filename().string(), name)) {
            out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return out;
}

bool fileExistsNoCase(const fs::path& folder, std::string_view name)
{
    std::error_code ec;
    return fs::is_regular_file(findFileNoCase(folder, name), ec);
}

Bytes readFile(const fs::path& path, std::uint64_t cap)
{
    std::ifstream in(path, std::ios::binary);
    require(in.good(), ErrorCode::Io, "cannot open " + path.string());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    require(size >= 0, ErrorCode::Io, "cannot read " + path.string());
    require(static_cast<std::uint64_t>(size) <= cap, ErrorCode::TooLarge,
            path.string() + " is larger than " + std::to_string(cap) + " bytes");
    in.seekg(0);
    Bytes out(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    require(in.good() || in.eof(), ErrorCode::Io, "cannot read " + path.string());
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

void writeFileAtomic(const fs::path& path, ByteView data, fs::perms perms)
{
    try {
        OutputFile out = OutputFile::temporaryBeside(path, "." + path.filename().string() + ".tmp", perms);
        if (out.write(data) != data.size()) {
            raise(ErrorCode::Io, "the disk is full");
        }
        out.commit(path);
    } catch (const QuilError& e) {
        // The reason, without the temporary file's name.
        const std::string what = e.what();
        const std::size_t colon = what.rfind(": ");
        raise(ErrorCode::Io,
              "cannot write " + path.string() + ": " + (colon == std::string::npos ? what : what.substr(colon + 2)));
    }
}

std::optional<std::int64_t> lastWriteTime(const fs::path& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

} // namespace quil
