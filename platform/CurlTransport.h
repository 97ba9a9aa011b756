// SPDX-License-Identifier: MIT
#pragma once

#include "platform/NetTransport.h"

#include <exception>
#include <string>
#include <vector>

namespace quil {

// The internet library's code for a libcurl result (CURLcode) of a transfer in `scheme`.
int winInetCodeForCurl(int curlCode, NetScheme scheme);

// NetTransport over libcurl: one easy handle per session, blocks of at most 8192 bytes, passive FTP
// entering a folder with a single CWD, HTTP/1.1 with no User-Agent, redirects followed within the
// scheme, peer and host verified for TLS, the proxy settings of the environment.
class CurlTransport final : public NetTransport
{
public:
    CurlTransport() = default;
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    LoadResult load(NetScheme scheme) override;
    bool openSession() override;
    void closeSession() override;
    NetStep connect(const NetTarget& target, const std::string& url) override;
    NetStep enterFolder(const NetTarget& target, const std::string& url) override;
    NetStep receive(const NetTarget& target, const std::string& url, NetReceiver& receiver) override;
    std::string lastResponse() const override;

    // Libcurl's callbacks; public for the C trampolines only.
    std::size_t onHeader(const char* data, std::size_t size);
    std::size_t onBody(const char* data, std::size_t size);

private:
    NetStep perform(const NetTarget& target, const std::string& url, bool body, NetReceiver* receiver);
    bool deliverHead();

    void* m_easy = nullptr;
    std::string m_systemCaFile;
    NetScheme m_scheme = NetScheme::http;
    // The transfer in progress.
    NetReceiver* m_receiver = nullptr;
    NetHead m_head;
    bool m_headSent = false;
    bool m_answered = false;
    std::exception_ptr m_parked;
    // FTP: the lines of the reply being read and the last complete reply.
    std::vector<std::string> m_replyLines;
    std::string m_replyCode;
    bool m_multiline = false;
    std::string m_lastResponse;
};

} // namespace quil
