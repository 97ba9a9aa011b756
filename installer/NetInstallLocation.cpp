// SPDX-License-Identifier: MIT
#include "installer/NetInstallLocation.h"

#include "core/Error.h"
#include "core/UiPort.h"
#include "installer/Exceptions.h"
#include "installer/Install.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetExceptions.h"
#include "installer/Strings.h"
#include "platform/CurlTransport.h"
#include "platform/HashingWriter.h"
#include "platform/OutputFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace quil {
namespace fs = std::filesystem;

namespace {

// Downloads files over FTP, HTTP or HTTPS into a temporary file and moves each into place once it
// matches the distribution's checksum list. Download connects first and then runs the transfer, in
// which a Receiver takes the blocks, reports progress and records why it stopped. Those records
// become exceptions only after the transport has returned. Flags for the loaded library, the
// session and the connection let several downloads share one connection until Disconnect. A
// location enters the list in the installer's state when constructed and leaves it when destroyed.
constexpr std::size_t kBlockSize = 8192;
// No download passes the formats' limit.
constexpr std::int64_t kMaxDownload = 0x7FFFFFFF;
constexpr std::size_t kMaxResponse = 3000;
constexpr std::size_t kMaxContentLengthText = 32;
constexpr std::size_t kNotFoundProbe = 30;

constexpr std::string_view kComposed = "%s. Error message %s. Server %s. Response from server %s";
constexpr std::string_view kNoResponse = "No server response";
constexpr std::string_view kOpenSession = "Cannot open internet connection";
constexpr std::string_view kOpenService = "Cannot connect to host %s";
constexpr std::string_view kFtpSetDir = "Cannot set directory on server to %s";
constexpr std::string_view kFtpOpenFile = "Cannot open file %s on server";
constexpr std::string_view kHttpOpenFile = "Cannot open file %s on server";
constexpr std::string_view kHttpSendRequest = "Cannot send request for file %s to the server";
constexpr std::string_view kReadFile = "Could not read from file %s on the server";
constexpr std::string_view kFileNotFound = "Could not find the file %s on the server";
constexpr std::string_view kWriteDestFile = "%s could not write to the local dest file %s";
constexpr std::string_view kChecksum = "The file %s from the server does not match the checksum of this distribution";
constexpr std::string_view kFailLoadLibrary =
    "Failed to load the Wininet.dll. If this is a hybrid installation, you might want to include the WININET.DLL "
    "file in the PresetupFiles property of the TInstall component";
constexpr std::string_view kFailLoadProc = "Failed to load the procedure %s from WININET.DLL";
constexpr std::string_view kBlankLocation = "Cannot add a blank location to the global net location list";

// The names of 12001..12032, in code order.
constexpr std::array<std::string_view, 32> kInternetNames = {
    "OUT_OF_HANDLES",
    "TIMEOUT",
    "EXTENDED_ERROR",
    "INTERNAL_ERROR",
    "INVALID_URL",
    "UNRECOGNIZED_SCHEME",
    "NAME_NOT_RESOLVED",
    "PROTOCOL_NOT_FOUND",
    "INVALID_OPTION",
    "BAD_OPTION_LENGTH",
    "OPTION_NOT_SETTABLE",
    "SHUTDOWN",
    "INCORRECT_USER_NAME",
    "INCORRECT_PASSWORD",
    "LOGIN_FAILURE",
    "INVALID_OPERATION",
    "OPERATION_CANCELLED",
    "INCORRECT_HANDLE_TYPE",
    "INCORRECT_HANDLE_STATE",
    "NOT_PROXY_REQUEST",
    "REGISTRY_VALUE_NOT_FOUND",
    "BAD_REGISTRY_PARAMETER",
    "NO_DIRECT_ACCESS",
    "NO_CONTEXT",
    "NO_CALLBACK",
    "REQUEST_PENDING",
    "INCORRECT_FORMAT",
    "ITEM_NOT_FOUND",
    "CANNOT_CONNECT",
    "CONNECTION_ABORTED",
    "CONNECTION_RESET",
    "FORCE_RETRY",
};
// 12130..12138 and 12150..12155.
constexpr std::array<std::string_view, 9> kGopherNames = {
    "PROTOCOL_ERROR",         "NOT_FILE",        "DATA_ERROR",          "END_OF_DATA",     "INVALID_LOCATOR",
    "INCORRECT_LOCATOR_TYPE", "NOT_GOPHER_PLUS", "ATTRIBUTE_NOT_FOUND", "UNKNOWN_LOCATOR",
};
constexpr std::array<std::string_view, 6> kHttpNames = {
    "HEADER_NOT_FOUND", "DOWNLEVEL_SERVER",      "INVALID_SERVER_RESPONSE",
    "INVALID_HEADER",   "INVALID_QUERY_REQUEST", "HEADER_ALREADY_EXISTS",
};

NetScheme schemeOf(TInternetProtocol protocol)
{
    switch (protocol) {
    case TInternetProtocol::ipFTP:
        return NetScheme::ftp;
    case TInternetProtocol::ipHTTPS:
        return NetScheme::https;
    case TInternetProtocol::ipHTTP:
        break;
    }
    // Sits after the switch so that a value outside the enum also gets a scheme.
    return NetScheme::http;
}

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(std::string_view segment)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : segment) {
        // isalnum needs a non-negative value and the digit table an index below 16: byte 0xE9
        // becomes "%E9", a space "%20".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            text.push_back(c);
        } else {
            text.push_back('%');
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0xF]);
        }
    }
    return text;
}

// Each '/'-separated segment of the path encoded; the slashes kept.
std::string encodedPath(std::string_view path)
{
    std::string text;
    for (;;) {
        const std::size_t slash = path.find('/');
        // Without a slash npos makes substr take the whole rest, so "a b/c" becomes "a%20b/c".
        text += percentEncoded(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return text;
        }
        text.push_back('/');
        path.remove_prefix(slash + 1);
    }
}

// An FTP folder as a URL path: an absolute folder starts with "%2F", so that the server is asked for
// it from its root, not from the login's home.
std::string ftpFolderPath(std::string_view folder)
{
    if (!folder.empty() && folder.front() == '/') {
        // The leading slash is cut off because "%2F" stands for it: "/pub" becomes "%2Fpub".
        return "%2F" + encodedPath(folder.substr(1));
    }
    return encodedPath(folder);
}

// The host part as given (with its port); a text that could reach another host or path is refused.
bool isPlainHost(std::string_view host)
{
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // An '@' would turn the text before it into a login, and '/', '?' or '#' would end the
        // host early. A colon passes, so a port can be given.
        return byte <= ' ' || byte == 0x7F || c == '/' || c == '\\' || c == '@' || c == '?' || c == '#' || c == '%';
    });
}

std::string urlBase(const TLoginInformation& login)
{
    // The host is trimmed here just as ConnectToServer trims it for its check, so the text checked
    // is the text used.
    return std::string(schemeName(schemeOf(login.Protocol))) + "://" + Trim(login.Hostname) + "/";
}

} // namespace

bool IsLoginComplete(const TLoginInformation& login)
{
    if (login.Anonymous) {
        return !isBlank(login.Hostname);
    }
    return !isBlank(login.Hostname) || !isBlank(login.Password) || !isBlank(login.Username);
}

// The checksum keys are built from this text. Changing the two root names or the way host and
// folder are joined would make existing lists miss their files.
std::string RemoteDirFor(const TLoginInformation& login)
{
    std::string folder;
    if (isBlank(login.Directory)) {
        folder = login.Protocol == TInternetProtocol::ipFTP ? "FTP Root directory" : "HTTP Root directory";
    } else {
        folder = MakeValidName(login.Directory);
    }
    return MakeValidName(login.Hostname) + "\\" + folder;
}

std::string serverFolder(std::string_view directory)
{
    // A blank folder means the server's root; otherwise "pub\files" becomes "pub/files".
    if (isBlank(directory)) {
        return "/";
    }
    std::string folder(directory);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

std::string ftpFolderUrl(const TLoginInformation& login, bool root)
{
    // The root form leaves the folder out and serves for connecting, before any folder is entered.
    if (root) {
        return urlBase(login);
    }
    std::string url = urlBase(login) + ftpFolderPath(serverFolder(login.Directory));
    // The closing slash marks a folder and lets netFileUrl append a file name directly. A blank
    // Directory gives "%2F/" after the host.
    if (url.back() != '/') {
        url.push_back('/');
    }
    return url;
}

std::string netFileUrl(const TLoginInformation& login, std::string_view remoteFile)
{
    if (login.Protocol == TInternetProtocol::ipFTP) {
        return ftpFolderUrl(login) + encodedPath(remoteFile);
    }
    std::string path = serverFolder(AddBackslash(login.Directory)) + std::string(remoteFile);
    const std::size_t start = path.find_first_not_of('/');
    // urlBase already ends in a slash, so leading ones go: folder "\pub" with file "a b.1" ends as
    // "pub/a%20b.1". A path of slashes alone becomes empty.
    path.erase(0, start == std::string::npos ? path.size() : start);
    return urlBase(login) + encodedPath(path);
}

std::string WinInetErrorName(int code)
{
    if (code == 6) {
        return "ERROR_INVALID_HANDLE";
    }
    // The bounds guard the table index and must change together with the table: 12007 reads entry
    // 6, NAME_NOT_RESOLVED.
    if (code >= 12001 && code <= 12032) {
        return "ERROR_INTERNET_" + std::string(kInternetNames[static_cast<std::size_t>(code - 12001)]);
    }
    switch (code) {
    case 12036:
        return "ERROR_INTERNET_HANDLE_EXISTS";
    case 12041:
        return "ERROR_INTERNET_MIXED_SECURITY";
    case 12110:
        return "ERROR_FTP_TRANSFER_IN_PROGRESS";
    case 12111:
        return "ERROR_FTP_DROPPED";
    default:
        break;
    }
    if (code >= 12130 && code <= 12138) {
        return "ERROR_GOPHER_" + std::string(kGopherNames[static_cast<std::size_t>(code - 12130)]);
    }
    if (code >= 12150 && code <= 12155) {
        return "ERROR_HTTP_" + std::string(kHttpNames[static_cast<std::size_t>(code - 12150)]);
    }
    return "Unregistered error code";
}

std::int64_t contentLengthValue(std::string_view text)
{
    const std::string value = Trim(text);
    // Zero stands for an unknown length, which makes receive skip its length comparison. Signs,
    // inner spaces and text over 32 characters end here too, so a bad header does not fail the
    // download by itself.
    if (value.empty() || value.size() > kMaxContentLengthText ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    std::int64_t number = 0;
    for (const char c : value) {
        number = number * 10 + (c - '0');
        // Testing after each digit keeps the sum far from overflowing 64 bits, since it starts
        // each step at no more than 0x7FFFFFFF.
        if (number > kMaxDownload) {
            return 0;
        }
    }
    return number;
}

bool firstBlockSaysNotFound(ByteView block)
{
    std::string text;
    // Only the first 30 bytes count, or fewer when the block is shorter or holds a zero byte, so a
    // "404" deeper in a file has no effect.
    for (const std::byte b : block.first(std::min(block.size(), kNotFoundProbe))) {
        if (b == std::byte{0}) {
            break;
        }
        text.push_back(static_cast<char>(std::toupper(std::to_integer<unsigned char>(b))));
    }
    return text.find("404") != std::string::npos;
}

const std::optional<NetChecksumMap>& netChecksums()
{
    InstallerState& state = installer();
    if (!state.netChecksumsRead) {
        // Set before the search, so a missing or refused list is remembered and not looked for
        // again at the next file.
        state.netChecksumsRead = true;
        std::vector<fs::path> places;
        // The installer program's own folder goes first and therefore wins over the source folder.
        if (!state.installerProgram.empty()) {
            places.push_back(state.installerProgram.parent_path() / kNetChecksumsFileName);
        }
        if (state.install != nullptr && !isBlank(state.install->SourceFolder)) {
            if (const auto source = state.drives.toNative(state.install->SourceFolder)) {
                places.push_back(*source / kNetChecksumsFileName);
            }
        }
        for (const fs::path& place : places) {
            std::error_code error;
            // symlink_status does not follow links, so even a dangling link counts as present. The
            // first place with an entry decides: if its list is refused, the second place is not
            // tried and the result stays empty.
            if (fs::exists(fs::symlink_status(place, error))) {
                state.NetChecksums = readNetChecksumsFile(place);
                break;
            }
        }
    }
    return state.NetChecksums;
}

// The list holds plain pointers and does not own them. The destructor of a location erases every
// entry equal to it, so no dangling one is left.
void addNetLocation(TCustomNetInstallLocation* location)
{
    if (location == nullptr) {
        throw IENetList(std::string(kBlankLocation));
    }
    installer().NetLocations.push_back(location);
}

// Nested scopes must end in reverse order, because each puts back the value it found.
ScopedNetTimeouts::ScopedNetTimeouts(NetTimeouts timeouts) : m_previous(installer().netTimeouts)
{
    installer().netTimeouts = timeouts;
}

ScopedNetTimeouts::~ScopedNetTimeouts()
{
    installer().netTimeouts = m_previous;
}

// Takes the answer block by block into the temporary destination, hashing what it writes.
class TCustomNetInstallLocation::Receiver final : public NetReceiver
{
public:
    Receiver(TCustomNetInstallLocation& location, HashingWriter& output)
        : m_location(location), m_output(output), m_http(location.LoginInformation.Protocol != TInternetProtocol::ipFTP)
    {
    }

    // Returning false asks the transport to stop; the flag set before it tells receive the reason.
    // The head also fixes the expected size, with 0 for unknown.
    bool head(const NetHead& head) override
    {
        if (m_http) {
            status = head.status;
            if (status < 200 || status > 299) {
                statusRefused = true;
                return false;
            }
            expected = head.contentLength ? contentLengthValue(*head.contentLength) : 0;
        } else {
            // A missing, negative or oversized FTP size counts as unknown, not as a failure.
            expected = head.size > 0 && head.size <= kMaxDownload ? head.size : 0;
        }
        return true;
    }

    bool block(ByteView bytes) override
    {
        while (!bytes.empty()) {
            // A block of 20000 bytes is taken as 8192, 8192 and 3616, so progress and the abort
            // request are served at least once every 8192 bytes.
            const ByteView piece = bytes.first(std::min(bytes.size(), kBlockSize));
            if (!take(piece)) {
                return false;
            }
            bytes = bytes.subspan(piece.size());
        }
        return true;
    }

    // Stays 0 for FTP, where the head's status is not read.
    long status = 0;
    std::int64_t expected = 0;
    std::int64_t received = 0;
    bool statusRefused = false;
    bool notFound = false;
    bool capPassed = false;
    bool writeFailed = false;
    bool aborted = false;

private:
    bool take(ByteView piece)
    {
        // Catches an error page sent with a success status. Only the first piece of an HTTP answer
        // is probed, before it is counted, reported or written.
        if (m_http && m_first && firstBlockSaysNotFound(piece)) {
            notFound = true;
            return false;
        }
        m_first = false;
        const auto size = static_cast<std::int64_t>(piece.size());
        // Tested before the addition, so received cannot pass the limit; a file of exactly
        // 0x7FFFFFFF bytes is still accepted.
        if (received + size > kMaxDownload) {
            capPassed = true;
            return false;
        }
        received += size;
        const std::string& name = m_location.m_remoteFile;
        // Both handlers get a total that already includes this piece, although the piece is not
        // yet written.
        if (m_location.OnDownloadProgress) {
            m_location.OnDownloadProgress(m_location, name, piece, expected, received, size);
        }
        if (m_location.OnDownloadProgressForObject) {
            m_location.OnDownloadProgressForObject(m_location, name, piece, expected, received, size);
        }
        // Lets the interface act on a press during the transfer, which is why the abort flag is
        // read right after it. The piece at hand is then dropped.
        ui().processEvents();
        if (installer().UserAbortRequested) {
            aborted = true;
            return false;
        }
        // Written and hashed as it arrives: a failed write ends the transfer.
        if (!m_output.append(piece)) {
            writeFailed = true;
            return false;
        }
        return true;
    }

    TCustomNetInstallLocation& m_location;
    HashingWriter& m_output;
    bool m_http;
    bool m_first = true;
};

TCustomNetInstallLocation::TCustomNetInstallLocation(ConfigurationForm* owner) : Component(owner)
{
    addNetLocation(this);
}

TCustomNetInstallLocation::~TCustomNetInstallLocation()
{
    // The session must be closed here, while the transport still exists; members are destroyed
    // after this body.
    Disconnect();
    InstallerState& state = installer();
    std::erase(state.NetLocations, this);
    // fail reads the host name through this pointer, so it must not outlive the location.
    if (state.CurrentNetLocation == this) {
        state.CurrentNetLocation = nullptr;
    }
}

void TCustomNetInstallLocation::setTransport(std::unique_ptr<NetTransport> transport)
{
    // The old transport closes its session before it is replaced. With m_loaded cleared, the next
    // connection loads the new one; a null transport makes loadLibrary create a CurlTransport.
    Disconnect();
    m_transport = std::move(transport);
    m_loaded = false;
}

// Fills the four parts of kComposed and throws the given type. It does not return, so callers rely
// on nothing after it being run.
template <typename Failure> void TCustomNetInstallLocation::fail(int error, const std::string& message)
{
    const TCustomNetInstallLocation* current = installer().CurrentNetLocation;
    std::string response = m_transport != nullptr ? m_transport->lastResponse() : std::string();
    // Keeps a long server answer from swelling the message: at most 3000 bytes are carried.
    if (response.size() > kMaxResponse) {
        response.resize(kMaxResponse);
    }
    if (response.empty()) {
        response = kNoResponse;
    }
    throw Failure(
        formatMessage(kComposed, {message, WinInetErrorName(error),
                                  current != nullptr ? current->LoginInformation.Hostname : std::string(), response}));
}

NetTarget TCustomNetInstallLocation::target() const
{
    NetTarget target;
    target.scheme = schemeOf(LoginInformation.Protocol);
    target.anonymous = LoginInformation.Anonymous;
    // For an anonymous login, filled name and password fields are not passed on.
    if (!target.anonymous) {
        target.username = LoginInformation.Username;
        target.password = LoginInformation.Password;
    }
    if (const char* caFile = std::getenv("QUILINST_CA_FILE"); caFile != nullptr) {
        target.caFile = caFile;
    }
    // Read anew for each call to the transport, so a ScopedNetTimeouts also affects a connection
    // that is already open.
    target.timeouts = installer().netTimeouts;
    return target;
}

void TCustomNetInstallLocation::loadLibrary()
{
    if (m_transport == nullptr) {
        m_transport = std::make_unique<CurlTransport>();
    }
    const NetScheme scheme = schemeOf(LoginInformation.Protocol);
    switch (m_transport->load(scheme)) {
    case NetTransport::LoadResult::initFailed:
        throw ENIL_FailLoadWININET(std::string(kFailLoadLibrary));
    case NetTransport::LoadResult::protocolMissing:
        throw ENIL_FailLoadDLLProc(formatMessage(kFailLoadProc, {schemeName(scheme)}));
    case NetTransport::LoadResult::ok:
        break;
    }
    // Reached only after a successful load, so a failed one is tried again at the next connection.
    m_loaded = true;
}

// Can be called again before each file: a stage whose flag is set is skipped, and a failed stage
// leaves its flag unset, so the next call resumes there.
void TCustomNetInstallLocation::ConnectToServer()
{
    // Must come first, since fail takes the server name from CurrentNetLocation.
    installer().CurrentNetLocation = this;
    if (!m_loaded) {
        loadLibrary();
    }
    if (!m_session) {
        if (!m_transport->openSession()) {
            fail<ENIL_OpenSession>(wininet::kInternalError, std::string(kOpenSession));
        }
        m_session = true;
    }
    const bool ftp = LoginInformation.Protocol == TInternetProtocol::ipFTP;
    if (!m_connected) {
        // The handler runs before the host check and before target(), so its changes to
        // LoginInformation still count for this connection.
        if (OnBeforeConnect) {
            OnBeforeConnect(*this);
        }
        if (!isPlainHost(Trim(LoginInformation.Hostname))) {
            fail<ENIL_OpenService>(wininet::kInvalidUrl, formatMessage(kOpenService, {LoginInformation.Hostname}));
        }
        const NetStep step = m_transport->connect(target(), ftp ? ftpFolderUrl(LoginInformation, true) : "");
        if (!step.ok()) {
            fail<ENIL_OpenService>(step.error, formatMessage(kOpenService, {LoginInformation.Hostname}));
        }
        m_connected = true;
        if (OnAfterConnect) {
            OnAfterConnect(*this);
        }
    }
    // Outside the connection test, so the folder is entered on every call and a changed Directory
    // takes effect on an open connection.
    if (ftp) {
        const NetStep step = m_transport->enterFolder(target(), ftpFolderUrl(LoginInformation));
        if (!step.ok()) {
            fail<ENIL_FTPSetDir>(step.error, formatMessage(kFtpSetDir, {serverFolder(LoginInformation.Directory)}));
        }
    }
}

// A second call does nothing more. The transport and m_loaded stay, so connecting again opens a
// new session without another load.
void TCustomNetInstallLocation::Disconnect()
{
    m_connected = false;
    if (m_transport != nullptr && m_session) {
        m_transport->closeSession();
    }
    m_session = false;
}

void TCustomNetInstallLocation::Download(std::string_view remoteFile, const fs::path& localFile)
{
    ConnectToServer();
    m_remoteFile = std::string(remoteFile);
    m_localFile = localFile;
    if (OnBeforeDownload) {
        OnBeforeDownload(*this);
    }
    // A failure throws past the handler below. An abort returns normally, and the handler learns
    // of it from its second argument.
    receive();
    if (OnAfterDownload) {
        OnAfterDownload(*this, installer().UserAbortRequested);
    }
}

// The order of the tests below matters. The receiver's own reasons come before the transport's
// result, because a transfer it stopped may also come back as a failed step.
void TCustomNetInstallLocation::receive()
{
    const bool http = LoginInformation.Protocol != TInternetProtocol::ipFTP;
    const std::string& name = m_remoteFile;
    const std::string localText = m_localFile.string();
    std::optional<OutputFile> output;
    try {
        // The data goes to a temporary file, so a file already at the destination keeps its
        // content until the commit.
        output.emplace(OutputFile::temporaryBeside(m_localFile, ".quil-tmp-", permissionsOrDefault(m_localFile)));
    } catch (const QuilError&) {
        throw ENIL_WriteDestFile(formatMessage(kWriteDestFile, {Name(), localText}));
    }
    HashingWriter writer(*output);
    Receiver receiver(*this, writer);
    const NetStep step = m_transport->receive(target(), netFileUrl(LoginInformation, name), receiver);
    if (receiver.aborted) {
        // An abort is not an error: no exception, no checksum test and no commit.
        return;
    }
    // After a failed append finish is skipped by the short circuit. A local write failure is
    // reported ahead of anything the server did.
    if (receiver.writeFailed || !writer.finish()) {
        throw ENIL_WriteDestFile(formatMessage(kWriteDestFile, {Name(), localText}));
    }
    if (receiver.statusRefused) {
        // These two statuses say the file is absent; another refusal, such as 403, is reported as
        // a file that cannot be opened.
        if (receiver.status == 404 || receiver.status == 410) {
            fail<ENIL_FileNotFound>(wininet::kNone, formatMessage(kFileNotFound, {name}));
        }
        fail<ENIL_HTTPOpenFile>(wininet::kNone, formatMessage(kHttpOpenFile, {name}));
    }
    if (receiver.notFound) {
        fail<ENIL_FileNotFound>(wininet::kNone, formatMessage(kFileNotFound, {name}));
    }
    if (receiver.capPassed) {
        fail<ENIL_ReadFile>(wininet::kConnectionAborted, formatMessage(kReadFile, {name}));
    }
    if (!step.ok()) {
        if (http) {
            if (step.error == wininet::kInvalidUrl || step.error == wininet::kUnrecognizedScheme) {
                fail<ENIL_HTTPOpenFile>(step.error, formatMessage(kHttpOpenFile, {name}));
            }
            // Without an answer the request itself failed. A break after the answer began falls
            // through to the read failure below.
            if (!step.answered) {
                fail<ENIL_HTTPSendRequest>(step.error, formatMessage(kHttpSendRequest, {name}));
            }
        } else if (step.error == wininet::kExtendedError && receiver.received == 0) {
            // The same error after some bytes have arrived means the file was open, so it is
            // reported as a read failure instead.
            fail<ENIL_FTPOpenFile>(step.error, formatMessage(kFtpOpenFile, {name}));
        }
        fail<ENIL_ReadFile>(step.error, formatMessage(kReadFile, {name}));
    }
    // A complete answer without a single byte counts as a missing file, so an empty remote file
    // cannot be downloaded.
    if (receiver.received == 0) {
        fail<ENIL_FileNotFound>(wininet::kNone, formatMessage(kFileNotFound, {name}));
    }
    // With 1000 bytes announced and 999 received the download fails; an expected size of 0 skips
    // the test.
    if (receiver.expected > 0 && receiver.received != receiver.expected) {
        fail<ENIL_ReadFile>(wininet::kConnectionAborted, formatMessage(kReadFile, {name}));
    }
    const std::string key = netFileKey(LoginInformation, name);
    const auto& checksums = netChecksums();
    // Without a list the iterator is only a filler; the condition below tests checksums first and
    // so does not compare or dereference it.
    const auto entry = checksums ? checksums->find(key) : NetChecksumMap::const_iterator{};
    // A missing list, a missing entry and a different digest all refuse the file, so a
    // distribution must ship a list that names each of its remote files.
    if (!checksums || entry == checksums->end() || entry->second != writer.digestHex()) {
        throw ENIL_Checksum(formatMessage(kChecksum, {key}));
    }
    try {
        // The only step that touches the destination; every earlier throw or return leaves it as
        // it was.
        output->commit(m_localFile);
    } catch (const QuilError&) {
        throw ENIL_WriteDestFile(formatMessage(kWriteDestFile, {Name(), localText}));
    }
}

} // namespace quil
