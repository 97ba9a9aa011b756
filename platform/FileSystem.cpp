// SPDX-License-Identifier: MIT
#include "platform/FileSystem.h"

#include "core/Error.h"
#include "platform/ZipArchive.h"

#include <fcntl.h>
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
    std::random_device rd;
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp" + std::to_string(rd()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(perms));
    require(fd >= 0, ErrorCode::Io, "cannot create " + temp.string() + ": " + std::strerror(errno));
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        raise(ErrorCode::Io, "cannot write " + path.string() + ": " + why);
    }
}

} // namespace quil
