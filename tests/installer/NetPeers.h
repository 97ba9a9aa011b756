// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quil::test {

// The loopback HTTP, HTTPS and FTP peers of tests/data/installer/netpeers.py, started once per test
// program on first use and stopped when it ends.
class NetPeers
{
public:
    struct Ports
    {
        int http = 0;
        int https = 0;
        // A TLS server whose certificate names neither "localhost" nor 127.0.0.1.
        int httpsNoName = 0;
        int ftp = 0;
    };
    // The FTP and HTTP login the peers accept besides anonymous access.
    static constexpr std::string_view kUser = "quil";
    static constexpr std::string_view kPassword = "quil-peer-pw";

    // Starts the peers the first time; throws std::runtime_error when they do not come up.
    static NetPeers& instance();

    const Ports& ports() const noexcept
    {
        return m_ports;
    }
    // The folder every peer serves (HTTP from its root, FTP as the root of every login).
    std::filesystem::path servedFolder() const
    {
        return m_dir.path() / "files";
    }
    // The certificates of both TLS servers, for QUILINST_CA_FILE.
    std::filesystem::path caFile() const
    {
        return m_dir.path() / "ca.pem";
    }
    // A peer's log so far: "http", "https", "https_noname" or "ftp".
    std::string log(std::string_view peer) const;

    NetPeers(const NetPeers&) = delete;
    NetPeers& operator=(const NetPeers&) = delete;

private:
    NetPeers();
    ~NetPeers();

    TempDir m_dir;
    Ports m_ports;
    int m_pid = -1;
    int m_stdin = -1;
};

} // namespace quil::test
