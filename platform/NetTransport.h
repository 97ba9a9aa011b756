// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

enum class NetScheme : std::uint8_t { ftp, http, https };

// The scheme's name in URLs ("ftp", "http", "https").
std::string_view schemeName(NetScheme scheme);

// The error codes of the system's internet library, by which a download location names its failures.
namespace wininet {
inline constexpr int kNone = 0;
inline constexpr int kTimeout = 12002;
inline constexpr int kExtendedError = 12003;
inline constexpr int kInternalError = 12004;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kUnrecognizedScheme = 12006;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kLoginFailure = 12015;
inline constexpr int kOperationCancelled = 12017;
inline constexpr int kCannotConnect = 12029;
inline constexpr int kConnectionAborted = 12030;
inline constexpr int kConnectionReset = 12031;
inline constexpr int kInvalidServerResponse = 12152;
} // namespace wininet

// How long a transfer may take to connect, and how long it may stall (moving less than a byte a second).
struct NetTimeouts
{
    std::chrono::milliseconds connect{30000};
    std::chrono::seconds stall{60};
};

// Where and as whom a request goes. The credentials travel apart from the URL.
struct NetTarget
{
    NetScheme scheme = NetScheme::http;
    bool anonymous = true;
    std::string username;
    std::string password;
    // A file with further trusted certificates for TLS, or empty.
    std::string caFile;
    NetTimeouts timeouts;
};

// What is known of an answer when its first body bytes arrive (or when it ends without any).
struct NetHead
{
    // HTTP: the last answer's status and status line; 0 and empty for FTP.
    long status = 0;
    std::string statusLine;
    // HTTP: the last answer's Content-Length header text, as sent.
    std::optional<std::string> contentLength;
    // FTP: the size the server gave, or -1.
    std::int64_t size = -1;
};

// Takes an answer as it arrives. Returning false stops the transfer.
class NetReceiver
{
public:
    virtual ~NetReceiver() = default;
    // Called once, before the first block or at the end of an answer without a body.
    virtual bool head(const NetHead& head) = 0;
    // One block of the body, never empty.
    virtual bool block(ByteView bytes) = 0;
};

// How a step ended: the internet library's code for the failure (wininet::kNone on success) and
// whether an answer's head had arrived.
struct NetStep
{
    int error = wininet::kNone;
    bool answered = false;
    bool ok() const noexcept
    {
        return error == wininet::kNone;
    }
};

// The network under a download location: one session, kept across requests so that a connection is
// reused. A receiver's exception stops the transfer and comes out of `receive` once the transfer is
// over.
class NetTransport
{
public:
    enum class LoadResult { ok, initFailed, protocolMissing };

    virtual ~NetTransport() = default;
    // The library's process-wide start (the first time) and whether it offers the scheme.
    virtual LoadResult load(NetScheme scheme) = 0;
    // Opens the session; false when it cannot.
    virtual bool openSession() = 0;
    virtual void closeSession() = 0;
    // FTP: connects and logs in at `url` (the server's root). HTTP(S): nothing goes on the wire.
    virtual NetStep connect(const NetTarget& target, const std::string& url) = 0;
    // FTP: enters the folder `url` names (ending in '/') on the kept connection.
    virtual NetStep enterFolder(const NetTarget& target, const std::string& url) = 0;
    // Fetches `url` into the receiver.
    virtual NetStep receive(const NetTarget& target, const std::string& url, NetReceiver& receiver) = 0;
    // The server's last reply (FTP, every line joined by "\r\n") or the status line of the last
    // answer (HTTP); only what the server sent. Empty when none.
    virtual std::string lastResponse() const = 0;
};

} // namespace quil
