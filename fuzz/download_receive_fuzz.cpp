// SPDX-License-Identifier: MIT
// The receive steps of a download over a scripted transport. The input is a script:
//
//   ftp|http|https          the protocol
//   <status line>           the answer's status line (HTTP; its number is the status)
//   <Content-Length text>   or "-" for none
//   <FTP size>              or "-" for none
//   <error code>            the transfer's outcome (0 for success)
//   <block>                 the block at which the user cancels, 0 for never
//   <body>                  the rest, its chunks split at "|~|"
//
// Whatever the script, the destination holds the whole body or nothing, and no temporary stays.
#include "core/UiPort.h"
#include "fuzz/ScratchFolder.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetInstallLocation.h"
#include "platform/ScriptedTransport.h"
#include "platform/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Builds one scripted server answer from the input, downloads "G.1" through it and traps when the
// outcome breaks a rule. takeLine eats the script from the front, so the order of the calls is the
// order of the fields, and what is left is the body. Once the input has run out, the remaining
// fields read as empty. The scratch folder and the installer state outlive a run, so each run
// resets the flag and leaves the folder empty.
std::string_view takeLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

long numberOf(std::string_view text)
{
    long value = 0;
    // Reading stops at the first character that is no digit, so "404 Not Found" gives 404 and "-"
    // gives 0. The limit of 12 characters keeps the value within a 64-bit long.
    for (const char c : text.substr(0, 12)) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // These live for the whole process. Statics are destroyed in reverse order, so the installed
    // port goes before the recorder it refers to.
    static quil::RecordingUi quiet;
    static quil::fuzz::ScratchFolder scratch("download-receive");
    static const quil::ScopedPort<quil::UiPort> installedUi(quiet);
    // An earlier input may have cancelled and left this set.
    quil::installer().UserAbortRequested = false;

    std::string_view script(reinterpret_cast<const char*>(data), size);
    const std::string_view protocol = takeLine(script);
    const std::string_view statusLine = takeLine(script);
    const std::string_view length = takeLine(script);
    const std::string_view ftpSize = takeLine(script);
    const long error = numberOf(takeLine(script));
    const long cancelAt = numberOf(takeLine(script));

    quil::ScriptedTransport::Answer answer;
    answer.error = static_cast<int>(error);
    // A failed transfer without a status line counts as one that got no answer at all.
    answer.answered = error == 0 || !statusLine.empty();
    answer.head.statusLine = std::string(statusLine);
    // The number starts after the 9 characters of "HTTP/1.1 ". For a shorter line the minimum
    // keeps substr from throwing, and the status is 0.
    answer.head.status = numberOf(statusLine.substr(std::min<std::size_t>(statusLine.size(), 9)));
    if (length != "-") {
        answer.head.contentLength = std::string(length);
    }
    answer.head.size = ftpSize == "-" ? -1 : numberOf(ftpSize);
    answer.response = std::string(statusLine);
    std::string body;
    // "ab|~|cd" gives the chunks "ab" and "cd" and the body "abcd". At least one chunk is made,
    // though it may be empty.
    for (std::string_view rest = script;;) {
        const std::size_t mark = rest.find("|~|");
        answer.chunks.emplace_back(rest.substr(0, mark));
        body += answer.chunks.back();
        if (mark == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(mark + 3);
    }

    quil::TCustomNetInstallLocation location(nullptr);
    location.setName("Net1");
    location.LoginInformation.Hostname = "files.example";
    location.LoginInformation.Directory = "dl";
    location.LoginInformation.Protocol = protocol == "ftp"     ? quil::TInternetProtocol::ipFTP
                                         : protocol == "https" ? quil::TInternetProtocol::ipHTTPS
                                                               : quil::TInternetProtocol::ipHTTP;
    auto transport = std::make_unique<quil::ScriptedTransport>();
    transport->answers = {{}, {}, answer};
    location.setTransport(std::move(transport));
    long blocks = 0;
    location.OnDownloadProgress = [&](quil::TCustomNetInstallLocation&, std::string_view, quil::ByteView block,
                                      std::int64_t, std::int64_t, std::int64_t blockSize) {
        // Each reported block must hold 1 to 8192 bytes and match the size given beside it.
        if (block.empty() || block.size() > 8192 || static_cast<std::int64_t>(block.size()) != blockSize) {
            __builtin_trap();
        }
        // The count is raised before the comparison, so it starts at 1 and a `cancelAt` of 0 never
        // matches.
        if (++blocks == cancelAt) {
            quil::installer().UserAbortRequested = true;
        }
    };
    quil::installer().netChecksumsRead = true;
    // A fresh list drops the entry of the previous input. The key is made from the login
    // information, so that must be filled in by now; the hash is that of the joined body, without
    // the separators.
    quil::installer().NetChecksums.emplace();
    (*quil::installer().NetChecksums)[quil::netFileKey(location.LoginInformation, "G.1")] =
        quil::sha256Hex(quil::toBytes(body));

    const fs::path local = scratch.root / "G.1";
    bool downloaded = false;
    try {
        location.Download("G.1", local);
        // A download that returns after the user cancelled counts as not done, and so does one
        // that throws; both must leave the folder empty.
        downloaded = !quil::installer().UserAbortRequested;
    } catch (const std::exception&) {
    }
    // Counting everything in the folder also finds temporaries, whatever their names.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(scratch.root)) {
        (void)entry;
        ++entries;
    }
    if (downloaded) {
        std::ifstream in(local, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (entries != 1 || written != body) {
            __builtin_trap();
        }
        // The next input relies on an empty folder for its own count.
        fs::remove(local);
    } else if (entries != 0) {
        __builtin_trap();
    }
    return 0;
}
