// SPDX-License-Identifier: MIT
// Download locations without a network: names, URLs, the answer rules and the steps over a scripted
// transport.
#include "tests/installer/InstallerFixture.h"
#include "tests/installer/PyArchive.h"

#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetExceptions.h"
#include "installer/NetInstallLocation.h"
#include "platform/CurlTransport.h"
#include "platform/ScriptedTransport.h"
#include "platform/Sha256.h"

#include <curl/curl.h>
#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::ElementsAre;

// The expected names are written out as literals and not taken from a header, so a changed row in
// WinInetErrorName fails here by number.
TEST(NetLocationNames, winInetErrorNamesFollowTheLibrarysTable)
{
    const std::pair<int, std::string_view> rows[] = {
        {6, "ERROR_INVALID_HANDLE"},
        {12001, "ERROR_INTERNET_OUT_OF_HANDLES"},
        {12002, "ERROR_INTERNET_TIMEOUT"},
        {12003, "ERROR_INTERNET_EXTENDED_ERROR"},
        {12004, "ERROR_INTERNET_INTERNAL_ERROR"},
        {12005, "ERROR_INTERNET_INVALID_URL"},
        {12006, "ERROR_INTERNET_UNRECOGNIZED_SCHEME"},
        {12007, "ERROR_INTERNET_NAME_NOT_RESOLVED"},
        {12008, "ERROR_INTERNET_PROTOCOL_NOT_FOUND"},
        {12009, "ERROR_INTERNET_INVALID_OPTION"},
        {12010, "ERROR_INTERNET_BAD_OPTION_LENGTH"},
        {12011, "ERROR_INTERNET_OPTION_NOT_SETTABLE"},
        {12012, "ERROR_INTERNET_SHUTDOWN"},
        {12013, "ERROR_INTERNET_INCORRECT_USER_NAME"},
        {12014, "ERROR_INTERNET_INCORRECT_PASSWORD"},
        {12015, "ERROR_INTERNET_LOGIN_FAILURE"},
        {12016, "ERROR_INTERNET_INVALID_OPERATION"},
        {12017, "ERROR_INTERNET_OPERATION_CANCELLED"},
        {12018, "ERROR_INTERNET_INCORRECT_HANDLE_TYPE"},
        {12019, "ERROR_INTERNET_INCORRECT_HANDLE_STATE"},
        {12020, "ERROR_INTERNET_NOT_PROXY_REQUEST"},
        {12021, "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND"},
        {12022, "ERROR_INTERNET_BAD_REGISTRY_PARAMETER"},
        {12023, "ERROR_INTERNET_NO_DIRECT_ACCESS"},
        {12024, "ERROR_INTERNET_NO_CONTEXT"},
        {12025, "ERROR_INTERNET_NO_CALLBACK"},
        {12026, "ERROR_INTERNET_REQUEST_PENDING"},
        {12027, "ERROR_INTERNET_INCORRECT_FORMAT"},
        {12028, "ERROR_INTERNET_ITEM_NOT_FOUND"},
        {12029, "ERROR_INTERNET_CANNOT_CONNECT"},
        {12030, "ERROR_INTERNET_CONNECTION_ABORTED"},
        {12031, "ERROR_INTERNET_CONNECTION_RESET"},
        {12032, "ERROR_INTERNET_FORCE_RETRY"},
        {12036, "ERROR_INTERNET_HANDLE_EXISTS"},
        {12041, "ERROR_INTERNET_MIXED_SECURITY"},
        {12110, "ERROR_FTP_TRANSFER_IN_PROGRESS"},
        {12111, "ERROR_FTP_DROPPED"},
        {12130, "ERROR_GOPHER_PROTOCOL_ERROR"},
        {12131, "ERROR_GOPHER_NOT_FILE"},
        {12132, "ERROR_GOPHER_DATA_ERROR"},
        {12133, "ERROR_GOPHER_END_OF_DATA"},
        {12134, "ERROR_GOPHER_INVALID_LOCATOR"},
        {12135, "ERROR_GOPHER_INCORRECT_LOCATOR_TYPE"},
        {12136, "ERROR_GOPHER_NOT_GOPHER_PLUS"},
        {12137, "ERROR_GOPHER_ATTRIBUTE_NOT_FOUND"},
        {12138, "ERROR_GOPHER_UNKNOWN_LOCATOR"},
        {12150, "ERROR_HTTP_HEADER_NOT_FOUND"},
        {12151, "ERROR_HTTP_DOWNLEVEL_SERVER"},
        {12152, "ERROR_HTTP_INVALID_SERVER_RESPONSE"},
        {12153, "ERROR_HTTP_INVALID_HEADER"},
        {12154, "ERROR_HTTP_INVALID_QUERY_REQUEST"},
        {12155, "ERROR_HTTP_HEADER_ALREADY_EXISTS"},
    };
    for (const auto& [code, name] : rows) {
        // EXPECT_EQ lets the loop go on after a mismatch, and the streamed code tells which row
        // failed.
        EXPECT_EQ(WinInetErrorName(code), name) << code;
    }
    // These numbers lie outside the rows or in the gaps between them, such as 12033 to 12035
    // between FORCE_RETRY and HANDLE_EXISTS. They must give the fallback text, not the name of a
    // neighbour. Zero is among them, which is why later messages about plain HTTP refusals read
    // "Unregistered error code".
    for (const int code : {0, 5, 7, 12000, 12033, 12034, 12035, 12037, 12040, 12139, 12149, 12156, 13000}) {
        EXPECT_EQ(WinInetErrorName(code), "Unregistered error code") << code;
    }
}

// The mapping takes the scheme as well as the curl result, because one result can mean two things:
// CURLE_WEIRD_SERVER_REPLY gives 12152 over http but 12003 over ftp. Several results may also
// share a code, as a failed connect and a failed TLS handshake both give 12029.
TEST(NetLocationNames, libcurlResultsMapToTheLibrarysCodes)
{
    const struct
    {
        CURLcode result;
        // Matters where the result alone does not decide the code; the two
        // CURLE_WEIRD_SERVER_REPLY rows differ in nothing else.
        NetScheme scheme;
        int code;
    } rows[] = {
        {CURLE_OK, NetScheme::http, 0},
        {CURLE_COULDNT_RESOLVE_HOST, NetScheme::http, 12007},
        {CURLE_COULDNT_CONNECT, NetScheme::ftp, 12029},
        {CURLE_SSL_CONNECT_ERROR, NetScheme::https, 12029},
        {CURLE_PEER_FAILED_VERIFICATION, NetScheme::https, 12029},
        {CURLE_OPERATION_TIMEDOUT, NetScheme::http, 12002},
        {CURLE_LOGIN_DENIED, NetScheme::ftp, 12015},
        {CURLE_REMOTE_ACCESS_DENIED, NetScheme::ftp, 12003},
        {CURLE_REMOTE_FILE_NOT_FOUND, NetScheme::ftp, 12003},
        {CURLE_FTP_COULDNT_RETR_FILE, NetScheme::ftp, 12003},
        {CURLE_URL_MALFORMAT, NetScheme::http, 12005},
        {CURLE_UNSUPPORTED_PROTOCOL, NetScheme::http, 12006},
        {CURLE_PARTIAL_FILE, NetScheme::http, 12030},
        {CURLE_FILESIZE_EXCEEDED, NetScheme::ftp, 12030},
        {CURLE_RECV_ERROR, NetScheme::http, 12031},
        {CURLE_WEIRD_SERVER_REPLY, NetScheme::http, 12152},
        {CURLE_WEIRD_SERVER_REPLY, NetScheme::ftp, 12003},
        {CURLE_WRITE_ERROR, NetScheme::http, 12017},
        {CURLE_OUT_OF_MEMORY, NetScheme::http, 12004},
        {CURLE_TOO_MANY_REDIRECTS, NetScheme::http, 12004},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(winInetCodeForCurl(row.result, row.scheme), row.code) << row.result;
    }
}

// An anonymous login is complete when its host is not blank, and a user name and password do not
// make up for a missing host. A named login is complete as soon as one of host, user or password
// is not blank, so a password alone passes. Text made of spaces counts as blank in both cases.
TEST(NetLocationNames, loginCompletenessAndServerForms)
{
    const struct
    {
        bool anonymous;
        const char* host;
        const char* user;
        const char* password;
        bool complete;
    } rows[] = {
        {true, "h", "", "", true},  {true, "  ", "u", "p", false}, {false, "", "", "", false},
        {false, "", "u", "", true}, {false, "", "", "p", true},    {false, " ", " ", " ", false},
        {false, "h", "", "", true},
    };
    for (const auto& row : rows) {
        TLoginInformation login;
        login.Anonymous = row.anonymous;
        login.Hostname = row.host;
        login.Username = row.user;
        login.Password = row.password;
        EXPECT_EQ(IsLoginComplete(login), row.complete) << row.host << "|" << row.user << "|" << row.password;
    }
    // serverFolder turns backslashes into slashes and keeps a leading or trailing one, so "\x\"
    // becomes "/x/". A blank folder becomes the root "/".
    EXPECT_EQ(serverFolder("pub\\files"), "pub/files");
    EXPECT_EQ(serverFolder("  "), "/");
    EXPECT_EQ(serverFolder("\\x\\"), "/x/");

    // The four texts differ from one another, so a field that Assign mixed up with another shows
    // in the comparison below.
    TLoginInformation from;
    from.Anonymous = false;
    from.Directory = "d";
    from.Hostname = "h";
    from.Password = "p";
    from.Protocol = TInternetProtocol::ipHTTPS;
    from.Username = "u";
    TLoginInformation to;
    to.Assign(from);
    // std::tie compares the fields by reference in one check. A field added to TLoginInformation
    // has to be added to both tuples by hand, or its copy goes untested.
    EXPECT_EQ(std::tie(to.Anonymous, to.Directory, to.Hostname, to.Password, to.Protocol, to.Username),
              std::tie(from.Anonymous, from.Directory, from.Hostname, from.Password, from.Protocol, from.Username));
    // RemoteDirFor joins host and folder with a backslash, unlike the URLs. With an empty folder
    // it puts in a fixed text, which says HTTP even though this login uses HTTPS.
    EXPECT_EQ(RemoteDirFor(from), "h\\d");
    from.Directory.clear();
    EXPECT_EQ(RemoteDirFor(from), "h\\HTTP Root directory");
}

// The folder is split at its separators before encoding, so the slashes between segments survive
// while a space, "?", "#" or "%" inside one is escaped. FTP paths are relative to the login
// folder, so a leading slash has to travel as "%2F": "/abs" gives "/%2Fabs/" and an empty folder
// gives "/%2F/". HTTP drops outer slashes, so "\x\" gives "/x/". Host text goes in unchanged, with
// its port or IPv6 brackets.
TEST(NetLocationNames, urlsEncodeEachSegment)
{
    const struct
    {
        TInternetProtocol protocol;
        const char* host;
        const char* directory;
        const char* file;
        const char* url;
    } rows[] = {
        {TInternetProtocol::ipFTP, "h", "pub\\files", "G.1", "ftp://h/pub/files/G.1"},
        {TInternetProtocol::ipFTP, "h", "/abs", "G.1", "ftp://h/%2Fabs/G.1"},
        {TInternetProtocol::ipFTP, "h", "", "G.1", "ftp://h/%2F/G.1"},
        {TInternetProtocol::ipFTP, "[::1]:2121", "pub", "G 1.1", "ftp://[::1]:2121/pub/G%201.1"},
        {TInternetProtocol::ipHTTP, "h", "", "G.1", "http://h/G.1"},
        {TInternetProtocol::ipHTTP, "h", "dl", "G.1", "http://h/dl/G.1"},
        {TInternetProtocol::ipHTTP, "h:8080", "\\x\\", "G.1", "http://h:8080/x/G.1"},
        {TInternetProtocol::ipHTTP, "h", "my dir", "G 1.1", "http://h/my%20dir/G%201.1"},
        {TInternetProtocol::ipHTTP, "h", "a?b#c", "%.1", "http://h/a%3Fb%23c/%25.1"},
        {TInternetProtocol::ipHTTPS, "h", "dl", "G.1", "https://h/dl/G.1"},
    };
    for (const auto& row : rows) {
        TLoginInformation login;
        login.Protocol = row.protocol;
        login.Hostname = row.host;
        login.Directory = row.directory;
        EXPECT_EQ(netFileUrl(login, row.file), row.url) << row.directory;
    }
}

// The whole trimmed text must be a number from 0 to 2147483647, or the result is 0. "12a" is
// therefore not read as 12, and 2147483648 does not wrap. A result of 0 cannot be told apart from
// a header that really says 0.
TEST(NetLocationNames, contentLengthTexts)
{
    const std::pair<std::string, std::int64_t> rows[] = {
        {"123", 123},
        {" 42 ", 42},
        {"12a", 0},
        {std::string(33, '1'), 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-1", 0},
        {"", 0},
        {"0", 0},
    };
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(contentLengthValue(text), value) << text;
    }
}

// The search for "404" covers the start of the block and ends at a zero byte, so text pages match
// and binary data does not.
TEST(NetLocationNames, firstBlocksThatSayNotFound)
{
    EXPECT_TRUE(firstBlockSaysNotFound(toBytes("<html>404")));
    EXPECT_TRUE(firstBlockSaysNotFound(toBytes("<html><title>404 Not Found</title>")));
    // The explicit length 7 is needed because a plain C string would end at the zero byte. The
    // digits after that byte must not count.
    EXPECT_FALSE(firstBlockSaysNotFound(toBytes(std::string("40\0 404", 7))));
    // Here the digits are bytes 29 to 31, so the last one lies beyond the part that is searched.
    EXPECT_FALSE(firstBlockSaysNotFound(toBytes(std::string(28, ' ') + "404")));

    // A real archive and a real remote file list begin with a small count followed by zero bytes.
    TempDir dir;
    makePyArchives(dir.path(), {{dir.path() / "a.1", describeArchive({PyMember("C:\\x\\a404.txt", toBytes("404"))})}});
    const Bytes archive = readBytes(dir.path() / "a.1");
    EXPECT_FALSE(firstBlockSaysNotFound(ByteView(archive).first(30)));
    Bytes list = {std::byte{3}, std::byte{0}, std::byte{0}, std::byte{0}};
    const Bytes name = toBytes("Group404");
    list.insert(list.end(), name.begin(), name.end());
    // Padding with zeros makes the list as long as a real block could be. "404" sits at bytes 10
    // to 12, well inside the searched part, so it is the zero in byte 2 that prevents a match.
    list.resize(64);
    EXPECT_FALSE(firstBlockSaysNotFound(list));
}

// Fixture with one location whose transport plays back scripted answers and records its calls.
// Tests set the answers, run a download through outcome() and compare the text, the calls and the
// files left in localDir().
class NetScripted : public InstallerTest
{
protected:
    NetScripted()
    {
        location.setName("Net1");
        location.LoginInformation.Hostname = "files.example";
        location.LoginInformation.Directory = "dl";
        // The plain pointer is taken before the move, since made is empty afterwards and the
        // location owns the transport from then on.
        auto made = std::make_unique<ScriptedTransport>();
        transport = made.get();
        location.setTransport(std::move(made));
        // The checksums are marked as read and start as an empty table. A test that expects
        // success must first add the hash under netFileKey, or the download ends with the checksum
        // message.
        installer().netChecksumsRead = true;
        installer().NetChecksums.emplace();
        fs::create_directories(localDir());
    }

    fs::path localDir() const
    {
        return dir.path() / "local";
    }
    // Folds success and failure into one string, so a test can compare the exact message. The
    // local name stays G.1 whatever remote name is asked for.
    std::string outcome(std::string_view remote = "G.1")
    {
        try {
            location.Download(remote, localDir() / "G.1");
        } catch (const std::exception& error) {
            return error.what();
        }
        return "downloaded";
    }
    // The response text serves both as status line and as the server's reply in error messages.
    // The length is header text, not a number, and nullopt means that no such header came. Each
    // chunk is a separate piece of the body.
    static ScriptedTransport::Answer answer(long status, std::vector<std::string> chunks, std::string response,
                                            std::optional<std::string> length = std::nullopt)
    {
        ScriptedTransport::Answer made;
        made.head.status = status;
        made.head.statusLine = response;
        made.head.contentLength = std::move(length);
        made.chunks = std::move(chunks);
        made.response = std::move(response);
        return made;
    }

    TCustomNetInstallLocation location{nullptr};
    // Not owned: it is valid only while location keeps the transport given to it in the
    // constructor.
    ScriptedTransport* transport = nullptr;
};

// A location enters the global list when it is built and leaves it when it is destroyed, in order
// of construction.
TEST_F(NetScripted, locationsJoinAndLeaveTheList)
{
    EXPECT_THAT(installer().NetLocations, ElementsAre(&location));
    {
        TCustomNetInstallLocation other(nullptr);
        other.setTransport(std::make_unique<ScriptedTransport>());
        EXPECT_THAT(installer().NetLocations, ElementsAre(&location, &other));
        other.LoginInformation.Hostname = "h";
        other.ConnectToServer();
        EXPECT_EQ(installer().CurrentNetLocation, &other);
    }
    EXPECT_THAT(installer().NetLocations, ElementsAre(&location));
    // Destroying the current location must also clear this pointer, or it would refer to a dead
    // object.
    EXPECT_EQ(installer().CurrentNetLocation, nullptr);
    try {
        addNetLocation(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const ENIL& error) {
        EXPECT_NE(dynamic_cast<const IENetList*>(&error), nullptr);
        EXPECT_STREQ(error.what(), "Cannot add a blank location to the global net location list");
    }
}

TEST_F(NetScripted, loadAndSessionFailuresHaveTheirTexts)
{
    transport->loadResult = NetTransport::LoadResult::initFailed;
    // Called directly because outcome() keeps only the message and loses the exception type.
    EXPECT_THROW(location.ConnectToServer(), ENIL_FailLoadWININET);
    EXPECT_EQ(outcome(), "Failed to load the Wininet.dll. If this is a hybrid installation, you might want to "
                         "include the WININET.DLL file in the PresetupFiles property of the TInstall component");
    transport->loadResult = NetTransport::LoadResult::protocolMissing;
    location.LoginInformation.Protocol = TInternetProtocol::ipHTTPS;
    EXPECT_EQ(outcome(), "Failed to load the procedure https from WININET.DLL");
    EXPECT_FALSE(location.isLoaded());

    // The failed loads left the location unloaded, so this attempt loads again and gets as far as
    // the session. A session failure does not undo the load.
    transport->loadResult = NetTransport::LoadResult::ok;
    transport->sessionOpens = false;
    EXPECT_EQ(outcome(), "Cannot open internet connection. Error message ERROR_INTERNET_INTERNAL_ERROR. Server "
                         "files.example. Response from server No server response");
    EXPECT_TRUE(location.isLoaded());
}

TEST_F(NetScripted, ftpStepsAndTheirFailures)
{
    location.LoginInformation.Protocol = TInternetProtocol::ipFTP;
    location.LoginInformation.Directory = "pub\\files";
    (*installer().NetChecksums)[netFileKey(location.LoginInformation, "G.1")] = sha256Hex(toBytes("data"));
    ScriptedTransport::Answer sized = answer(0, {"da", "ta"}, "226 Transfer complete.");
    sized.head.size = 4;
    // Answers are used up in order by connect, folder and receive; load and open take none.
    transport->answers = {{}, {}, sized};
    EXPECT_EQ(outcome(), "downloaded");
    EXPECT_THAT(transport->calls,
                ElementsAre("load ftp", "open", "connect ftp://files.example/", "folder ftp://files.example/pub/files/",
                            "receive ftp://files.example/pub/files/G.1"));
    EXPECT_EQ(readBytes(localDir() / "G.1"), toBytes("data"));
    // Removed so that the empty folder at the end proves that the failed downloads left nothing
    // behind.
    fs::remove(localDir() / "G.1");

    // The connection stays: the next download only enters the folder again.
    transport->calls.clear();
    ScriptedTransport::Answer refused;
    refused.error = wininet::kExtendedError;
    refused.answered = false;
    refused.response = "550 No such file.";
    // One answer fewer than before, because no connect step takes one.
    transport->answers = {{}, refused};
    EXPECT_EQ(outcome("nothere.1"), "Cannot open file nothere.1 on server. Error message "
                                    "ERROR_INTERNET_EXTENDED_ERROR. Server files.example. Response from server "
                                    "550 No such file.");
    EXPECT_THAT(transport->calls, ElementsAre("folder ftp://files.example/pub/files/",
                                              "receive ftp://files.example/pub/files/nothere.1"));

    // A size that the bytes do not reach, and a long reply cut to 3000 characters.
    ScriptedTransport::Answer shortFile = answer(0, {"dat"}, "226 " + std::string(4000, 'x'));
    // The server announces 4 bytes and sends 3, which counts as an aborted connection even though
    // the reply code is 226. The cut reply is "226 " plus 2996 letters, 3000 characters in all.
    shortFile.head.size = 4;
    transport->answers = {{}, shortFile};
    const std::string cut = outcome();
    EXPECT_EQ(cut, "Could not read from file G.1 on the server. Error message ERROR_INTERNET_CONNECTION_ABORTED. "
                   "Server files.example. Response from server 226 " +
                       std::string(2996, 'x'));
    EXPECT_TRUE(filesIn(localDir()).empty());
}

TEST_F(NetScripted, aHostThatCouldReachElsewhereIsRefused)
{
    location.LoginInformation.Hostname = "good.example/@evil.example";
    EXPECT_EQ(outcome(), "Cannot connect to host good.example/@evil.example. Error message "
                         "ERROR_INTERNET_INVALID_URL. Server good.example/@evil.example. Response from server No "
                         "server response");
    // The recorded calls end at "open", so the host text was turned down before the transport was
    // asked to connect.
    EXPECT_THAT(transport->calls, ElementsAre("load http", "open"));
}

// A 301 fails as a file that cannot be opened and a 410 as one not found. With status 200 the body
// decides: an empty one counts as not found, and 2 bytes of an announced 3 as aborted. The chunks
// "x" and "404" pass the not-found check, since only the first block is looked at, and then fail
// on the checksum.
TEST_F(NetScripted, httpAnswersDecideByStatusThenByBody)
{
    const struct
    {
        ScriptedTransport::Answer answer;
        std::string expected;
    } rows[] = {
        {answer(301, {}, "HTTP/1.1 301 Moved"),
         "Cannot open file G.1 on server. Error message Unregistered error code. Server files.example. Response "
         "from server HTTP/1.1 301 Moved"},
        {answer(410, {"gone"}, "HTTP/1.1 410 Gone"),
         "Could not find the file G.1 on the server. Error message Unregistered error code. Server files.example. "
         "Response from server HTTP/1.1 410 Gone"},
        {answer(200, {"x", "404"}, "HTTP/1.1 200 OK"),
         "The file files.example/dl/G.1 from the server does not match the checksum of this distribution"},
        {answer(200, {"ab"}, "HTTP/1.1 200 OK", "3"),
         "Could not read from file G.1 on the server. Error message ERROR_INTERNET_CONNECTION_ABORTED. Server "
         "files.example. Response from server HTTP/1.1 200 OK"},
        {answer(200, {}, "HTTP/1.1 200 OK", "0"),
         "Could not find the file G.1 on the server. Error message Unregistered error code. Server files.example. "
         "Response from server HTTP/1.1 200 OK"},
    };
    for (const auto& row : rows) {
        // Forces a new connect step, which takes the empty first answer and leaves the row's
        // answer for the request. On a kept connection the answers would be out of step.
        location.Disconnect();
        transport->answers = {{}, row.answer};
        EXPECT_EQ(outcome(), row.expected);
        // Holds for the checksum row too, where the whole body had arrived before the download was
        // rejected.
        EXPECT_TRUE(filesIn(localDir()).empty());
    }
    ScriptedTransport::Answer unanswered;
    unanswered.error = wininet::kNameNotResolved;
    // Without an answer there is no status to judge, so the message speaks of the request and
    // names the transport's error.
    unanswered.answered = false;
    location.Disconnect();
    transport->answers = {{}, unanswered};
    EXPECT_EQ(outcome(), "Cannot send request for file G.1 to the server. Error message "
                         "ERROR_INTERNET_NAME_NOT_RESOLVED. Server files.example. Response from server No server "
                         "response");
}

TEST_F(NetScripted, bigChunksArriveInBlocksOfAtMost8192)
{
    const std::string body(20000, 'q');
    (*installer().NetChecksums)[netFileKey(location.LoginInformation, "G.1")] = sha256Hex(toBytes(body));
    std::vector<std::int64_t> blocks;
    // The handler keeps a reference to blocks, so no download may run on this location after the
    // test body ends.
    location.OnDownloadProgress = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t,
                                      std::int64_t, std::int64_t size) { blocks.push_back(size); };
    transport->answers = {{}, answer(200, {body}, "HTTP/1.1 200 OK", "20000")};
    EXPECT_EQ(outcome(), "downloaded");
    // One chunk of 20000 bytes is split into 8192 + 8192 + 3616, so a handler never sees more than
    // 8192 bytes at a time, however much the transport delivers at once.
    EXPECT_THAT(blocks, ElementsAre(8192, 8192, 3616));
    EXPECT_EQ(readBytes(localDir() / "G.1"), toBytes(body));
}

} // namespace
} // namespace quil::test
