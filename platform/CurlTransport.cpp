// SPDX-License-Identifier: MIT
#include "platform/CurlTransport.h"

#include "core/AsciiCase.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace quil {
namespace {

// What one receive may take from the socket; the location hands the data on in blocks of its own size.
// A large buffer saves system calls on fast links.
constexpr long kReceiveBuffer = 512L << 10;
// Runs FTP and web transfers over one libcurl handle and reports their results as the internet
// library's codes. The connect, folder and receive steps go through perform(), which resets the
// transfer state, sets the options and blocks until libcurl is done. Meanwhile libcurl calls back
// through the trampolines: onHeader() collects the server's answers, onBody() passes the head and
// then the data to the receiver. A session must be open first, or perform() fails with an internal
// error. The handle is kept between steps, so libcurl can reuse the connection.
constexpr long kMaxRedirects = 5;
// No download passes the formats' limit.
constexpr curl_off_t kMaxFileSize = 0x7FFFFFFF;

CURL* easy(void* handle)
{
    return static_cast<CURL*>(handle);
}

// Libcurl takes plain C function pointers, so the object travels as the user pointer that
// perform() sets. A returned count other than size * count makes libcurl end the transfer.
extern "C" std::size_t headerTrampoline(char* data, std::size_t size, std::size_t count, void* self)
{
    return static_cast<CurlTransport*>(self)->onHeader(data, size * count);
}

extern "C" std::size_t bodyTrampoline(char* data, std::size_t size, std::size_t count, void* self)
{
    return static_cast<CurlTransport*>(self)->onBody(data, size * count);
}

std::string_view withoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// The casts matter because isdigit() is undefined for a negative char, which a server's non-ASCII
// text can contain.
bool isReplyCode(std::string_view line)
{
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

} // namespace

// Many results share one code: TLS and certificate failures count as a failed connection, and FTP
// refusals as an extended error. Results not listed become an internal error.
int winInetCodeForCurl(int curlCode, NetScheme scheme)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
        return wininet::kNone;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return wininet::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return wininet::kCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return wininet::kTimeout;
    case CURLE_LOGIN_DENIED:
        return wininet::kLoginFailure;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PRET_FAILED:
    case CURLE_QUOTE_ERROR:
        return wininet::kExtendedError;
    case CURLE_URL_MALFORMAT:
        return wininet::kInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return wininet::kUnrecognizedScheme;
    case CURLE_PARTIAL_FILE:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_GOT_NOTHING:
        return wininet::kConnectionAborted;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return wininet::kConnectionReset;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        // The same garbled answer is an extended error for FTP but an invalid server response for
        // the web schemes.
        return scheme == NetScheme::ftp ? wininet::kExtendedError : wininet::kInvalidServerResponse;
    // A receiver that declines data or throws makes onBody() return 0, which libcurl reports as a
    // write error, so it ends up here as a cancellation.
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
        return wininet::kOperationCancelled;
    default:
        return wininet::kInternalError;
    }
}

CurlTransport::~CurlTransport()
{
    closeSession();
}

NetTransport::LoadResult CurlTransport::load(NetScheme scheme)
{
    // Global initialization runs once per process, however many transports or threads ask. Its
    // result is kept, so a failure is reported again on each later load.
    static std::once_flag started;
    static CURLcode startResult = CURLE_OK;
    std::call_once(started, [] { startResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (startResult != CURLE_OK) {
        return LoadResult::initFailed;
    }
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const std::string_view wanted = schemeName(scheme);
    // The protocol list ends with a null pointer. A libcurl built without the scheme, or one
    // giving no version data, leads to protocolMissing.
    for (const char* const* protocol = info != nullptr ? info->protocols : nullptr;
         protocol != nullptr && *protocol != nullptr; ++protocol) {
        if (wanted == *protocol) {
            return LoadResult::ok;
        }
    }
    return LoadResult::protocolMissing;
}

bool CurlTransport::openSession()
{
    if (m_easy == nullptr) {
        m_easy = curl_easy_init();
        // The system's certificate file, kept to put back after a request with a file of its own.
        char* systemFile = nullptr;
        // Read while the handle is new, before a request can set its own file. The text is copied
        // because the pointer belongs to libcurl.
        if (m_easy != nullptr && curl_easy_getinfo(easy(m_easy), CURLINFO_CAINFO, &systemFile) == CURLE_OK &&
            systemFile != nullptr) {
            m_systemCaFile = systemFile;
        }
    }
    return m_easy != nullptr;
}

void CurlTransport::closeSession()
{
    if (m_easy != nullptr) {
        curl_easy_cleanup(easy(m_easy));
        // Clearing the pointer lets the destructor follow an explicit close without a second
        // cleanup, and lets openSession() make a new handle.
        m_easy = nullptr;
    }
}

NetStep CurlTransport::connect(const NetTarget& target, const std::string& url)
{
    // Web schemes have no login step of their own, so nothing is sent here and the connection is
    // made by the later request.
    if (target.scheme != NetScheme::ftp) {
        return {};
    }
    return perform(target, url, false, nullptr);
}

NetStep CurlTransport::enterFolder(const NetTarget& target, const std::string& url)
{
    return perform(target, url, false, nullptr);
}

NetStep CurlTransport::receive(const NetTarget& target, const std::string& url, NetReceiver& receiver)
{
    return perform(target, url, true, &receiver);
}

std::string CurlTransport::lastResponse() const
{
    return m_lastResponse;
}

NetStep CurlTransport::perform(const NetTarget& target, const std::string& url, bool body, NetReceiver* receiver)
{
    if (m_easy == nullptr) {
        return {wininet::kInternalError, false};
    }
    CURL* handle = easy(m_easy);
    // The object serves many transfers, so leftovers of the last one must go before libcurl runs.
    // The scheme is stored because the callbacks do not get the target.
    m_scheme = target.scheme;
    m_receiver = receiver;
    m_head = {};
    m_headSent = false;
    m_answered = false;
    m_parked = nullptr;
    m_replyLines.clear();
    m_multiline = false;
    m_lastResponse.clear();

    const std::string scheme(schemeName(target.scheme));
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Both lists name just the target's scheme, so a redirect from https to http makes the
    // transfer fail instead of being followed.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, kMaxFileSize);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(target.timeouts.connect.count()));
    // Together with the next option this ends a transfer that stays below one byte per second for
    // the stall time. There is no limit on the total time, so a slow but steady download may
    // finish.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(target.timeouts.stall.count()));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(target.timeouts.stall.count()));
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, headerTrampoline);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, bodyTrampoline);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    // Options stay on the handle between transfers, so an anonymous target must set null here to
    // clear the previous target's name and password.
    curl_easy_setopt(handle, CURLOPT_USERNAME, target.anonymous ? nullptr : target.username.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, target.anonymous ? nullptr : target.password.c_str());
    if (target.scheme == NetScheme::ftp) {
        // Without a body libcurl still logs in and enters the folder but fetches nothing, which is
        // what connect() and enterFolder() need.
        curl_easy_setopt(handle, CURLOPT_NOBODY, body ? 0L : 1L);
        curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);
    } else {
        // This also switches off the no-body option that an earlier FTP step may have left on the
        // handle.
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Credentials only when the server asks for them.
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, target.anonymous ? CURLAUTH_NONE : CURLAUTH_ANY);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        // The system's certificates (its folder stays set) plus those of the file the target names.
        const std::string& caFile = target.caFile.empty() ? m_systemCaFile : target.caFile;
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.empty() ? nullptr : caFile.c_str());
    }

    const CURLcode result = curl_easy_perform(handle);
    // An empty file brings no call of onBody(), so the receiver gets its head here. The result can
    // be ignored because no data follows, and an exception is parked and rethrown below.
    if (result == CURLE_OK && body && !m_headSent) {
        deliverHead();
    }
    // The receiver belongs to the caller and may be gone after this call, so the pointer is
    // dropped even when an exception follows.
    m_receiver = nullptr;
    if (m_parked) {
        // Only now is libcurl off the stack, so the receiver's exception can go on to the caller;
        // it must not unwind through C code. The exchange leaves nothing parked for the next
        // transfer.
        std::rethrow_exception(std::exchange(m_parked, nullptr));
    }
    return {winInetCodeForCurl(result, target.scheme), m_answered};
}

bool CurlTransport::deliverHead()
{
    // Set before the receiver is called, so the head is offered once per transfer even if the
    // receiver refuses it or throws.
    m_headSent = true;
    m_answered = true;
    CURL* handle = easy(m_easy);
    if (m_scheme == NetScheme::ftp) {
        // Libcurl also answers -1 when the size is unknown, so the receiver must expect a negative
        // size.
        curl_off_t size = -1;
        if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK) {
            m_head.size = size;
        }
    } else {
        // Libcurl does not pass on the bodies of redirects it follows, so by now this is the
        // status of the final response.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &m_head.status);
    }
    try {
        return m_receiver->head(m_head);
    } catch (...) {
        m_parked = std::current_exception();
        return false;
    }
}

std::size_t CurlTransport::onHeader(const char* data, std::size_t size)
{
    const std::string_view line = withoutLineEnd(std::string_view(data, size));
    if (m_scheme == NetScheme::ftp) {
        // A reply is one line "ddd text", or lines from "ddd-text" to "ddd text".
        if (!m_multiline) {
            // Outside a reply, lines without a code are skipped. They still count as taken, since
            // a short count would end the transfer.
            if (!isReplyCode(line)) {
                return size;
            }
            m_replyLines.clear();
            m_replyCode = std::string(line.substr(0, 3));
            m_multiline = line.size() > 3 && line[3] == '-';
            m_replyLines.emplace_back(line);
        } else {
            m_replyLines.emplace_back(line);
            // After "230-Welcome" lines are collected up to "230 Done"; a line "226 x" in between
            // does not end the reply, because its code differs.
            m_multiline = !(line.size() >= 4 && line.substr(0, 3) == m_replyCode && line[3] == ' ');
        }
        // Rebuilt after each line, so a reply cut off halfway still leaves the lines received so
        // far.
        m_lastResponse.clear();
        for (const std::string& replyLine : m_replyLines) {
            if (!m_lastResponse.empty()) {
                m_lastResponse += "\r\n";
            }
            m_lastResponse += replyLine;
        }
        return size;
    }
    // Each response starts with a status line, so a 302 followed by a 200 leaves just the second
    // one's status and length in the head.
    if (startsWithNoCase(line, "HTTP/")) {
        m_head = {};
        m_head.statusLine = std::string(line);
        m_lastResponse = m_head.statusLine;
        m_answered = true;
    } else if (startsWithNoCase(line, "Content-Length:")) {
        // The text after the colon is kept as sent, with its blank: "Content-Length: 512" gives "
        // 512".
        m_head.contentLength = std::string(line.substr(std::strlen("Content-Length:")));
    }
    return size;
}

std::size_t CurlTransport::onBody(const char* data, std::size_t size)
{
    // With no receiver the data is dropped but reported as taken, so the transfer can run to its
    // end.
    if (m_receiver == nullptr) {
        return size;
    }
    // The head goes out with the first data, when the headers are complete. If the receiver
    // refuses it, 0 stops the transfer before any block is delivered.
    if (!m_headSent && !deliverHead()) {
        return 0;
    }
    try {
        return m_receiver->block(ByteView(reinterpret_cast<const std::byte*>(data), size)) ? size : 0;
    } catch (...) {
        m_parked = std::current_exception();
        return 0;
    }
}

} // namespace quil
