// SPDX-License-Identifier: MIT
// Downloads from real HTTP, HTTPS and FTP peers on the loopback interface.
#include "tests/installer/InstallTreeFixture.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/installer/NetPeers.h"

#include "installer/Exceptions.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetExceptions.h"
#include "installer/NetInstallLocation.h"
#include "platform/OutputFile.h"
#include "platform/Sha256.h"

#include <gmock/gmock.h>

#include <memory>

namespace fs = std::filesystem;

namespace quil::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Fetches files through TCustomNetInstallLocation and checks the bytes, the events, the error
// texts and what is left on disk. In NetDownload, serve puts random bytes into the peers' folder,
// allow enters their checksum in the shared installer state, and outcome runs one download and
// turns an exception into its text. A file has to be listed by allow first, because a complete
// transfer without a matching entry is refused. The peers come from one shared instance, so their
// logs can hold requests of earlier tests. NetArchive sends the same kind of download through the
// install tree.
std::string host(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

// The log block of the request whose line starts with `request` (up to its empty line).
std::string requestBlock(const std::string& log, const std::string& request)
{
    const std::size_t start = log.find(request);
    if (start == std::string::npos) {
        return {};
    }
    // If no empty line follows, find gives npos; the difference is then still longer than the rest
    // of the log, and substr stops at the end.
    return log.substr(start, log.find("\n\n", start) - start);
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // Goes on one character after each match, so overlapping ones count: "aa" is found twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// One progress event: expected is the size of the whole file, or 0 when the server did not tell
// it, received is the total so far, and block is the length of this piece.
struct Progress
{
    std::int64_t expected;
    std::int64_t received;
    std::int64_t block;
};

class NetDownload : public InstallerTest
{
protected:
    // no_proxy keeps the loopback requests away from a proxy that the surrounding environment may
    // name.
    NetDownload() : noProxy("no_proxy", "127.0.0.1,localhost"), peers(NetPeers::instance())
    {
        fs::create_directories(localDir());
        // Says that the list has been read and gives an empty one, so a download uses this map and
        // does not look for a file. Until allow adds an entry, a complete transfer is refused.
        installer().netChecksumsRead = true;
        installer().NetChecksums.emplace();
    }

    fs::path localDir() const
    {
        return dir.path() / "local";
    }
    fs::path localFile() const
    {
        // The local name stays the same whatever the remote file is called, so an error text shows
        // which of the two it names.
        return localDir() / "Group1.1";
    }

    // A new location "Net1" for the login.
    std::unique_ptr<TCustomNetInstallLocation> location(const TLoginInformation& login)
    {
        auto made = std::make_unique<TCustomNetInstallLocation>(nullptr);
        // The name matters: the text for a failed local write begins with it.
        made->setName("Net1");
        made->LoginInformation.Assign(login);
        // The handler keeps a pointer to the fixture, so the location must not outlive the test.
        made->OnDownloadProgress = [this](TCustomNetInstallLocation&, std::string_view, ByteView block,
                                          std::int64_t expected, std::int64_t received, std::int64_t size) {
            // The length comes twice, in the block itself and as a number, and the two must agree.
            EXPECT_EQ(static_cast<std::int64_t>(block.size()), size);
            progress.push_back({expected, received, size});
        };
        return made;
    }
    // Protocol stays at its default, plain HTTP, so the HTTPS test has to set it.
    static TLoginInformation http(const std::string& directory, int port)
    {
        TLoginInformation login;
        login.Hostname = host(port);
        login.Directory = directory;
        return login;
    }
    TLoginInformation ftp(const std::string& directory) const
    {
        TLoginInformation login;
        login.Protocol = TInternetProtocol::ipFTP;
        login.Hostname = host(peers.ports().ftp);
        login.Directory = directory;
        return login;
    }

    // Places bytes in the served folder.
    Bytes serve(const std::string& relative, std::size_t size, std::uint32_t seed = 7)
    {
        // The bytes depend on the seed alone, so files that must differ in content need different
        // seeds, as Group2.1 has in the FTP test.
        Bytes bytes = randomBytes(size, seed);
        writeBytes(peers.servedFolder() / relative, bytes);
        return bytes;
    }
    // Lists the bytes' checksum for the remote file of the login.
    static void allow(const TLoginInformation& login, std::string_view remote, ByteView bytes)
    {
        (*installer().NetChecksums)[netFileKey(login, remote)] = sha256Hex(bytes);
    }
    // The failure's text of one download with a fresh location, or "downloaded".
    std::string outcome(const TLoginInformation& login, std::string_view remote = "Group1.1")
    {
        // After this, progress holds the events of this one download.
        progress.clear();
        // A new location also means a new connection, so an FTP call logs in again each time.
        auto made = location(login);
        try {
            made->Download(remote, localFile());
        } catch (const std::exception& error) {
            return error.what();
        }
        // The file stays where it is, so a test that later expects an empty folder has to remove
        // it first.
        return "downloaded";
    }
    std::string composed(std::string_view text, std::string_view error, int port, std::string_view response) const
    {
        return std::string(text) + ". Error message " + std::string(error) + ". Server " + host(port) +
               ". Response from server " + std::string(response);
    }

    // A cancel at block `cancelAt` ends the download there, aborted; a handler's exception at block `throwAt`
    // comes out after the transfer. Neither leaves a file.
    void expectCancelAndThrowLeaveNothing(TCustomNetInstallLocation& made, std::string_view remote, int cancelAt,
                                          int throwAt)
    {
        int blocks = 0;
        bool throwing = false;
        bool aborted = false;
        // The handlers set here refer to locals of this function and stay on the location, so the
        // caller must not download with it again without replacing them.
        made.OnAfterDownload = [&](TCustomNetInstallLocation&, bool wasAborted) { aborted = wasAborted; };
        made.OnDownloadProgressForObject = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t,
                                               std::int64_t, std::int64_t) {
            // Counted before either check, so the block that cancels or throws is included. The
            // comparisons below then show that no further block was handed out.
            ++blocks;
            if (throwing && blocks == throwAt) {
                throw std::domain_error("handler failed");
            }
            if (!throwing && blocks == cancelAt) {
                // The handler only raises the flag; ending the transfer is left to the download.
                installer().UserAbortRequested = true;
            }
        };
        // A cancel is no exception: Download returns normally, and OnAfterDownload is what tells
        // that it was aborted.
        made.Download(remote, localFile());
        EXPECT_EQ(blocks, cancelAt);
        EXPECT_TRUE(aborted);
        EXPECT_TRUE(filesIn(localDir()).empty());
        // The flag is part of the shared installer state and must be down before the next
        // download, which could otherwise end as cancelled too.
        installer().UserAbortRequested = false;

        blocks = 0;
        // Switches the same handler from cancelling to throwing for the second run.
        throwing = true;
        EXPECT_THROW(made.Download(remote, localFile()), std::domain_error);
        EXPECT_EQ(blocks, throwAt);
        EXPECT_TRUE(filesIn(localDir()).empty());
    }

    ScopedEnv noProxy;
    NetPeers& peers;
    // Filled by the handler that location sets. Only outcome clears it, so direct calls of
    // Download add to what is there.
    std::vector<Progress> progress;
};

TEST_F(NetDownload, httpFileArrivesWholeInBlocksWithRisingPercents)
{
    const Bytes served = serve("dl/Group1.1", 300 * 1024);
    const TLoginInformation login = http("dl", peers.ports().http);
    allow(login, "Group1.1", served);
    ASSERT_EQ(outcome(login), "downloaded");
    EXPECT_EQ(readBytes(localFile()), served);
    // The listed checksum was made with sha256Hex, so python's hashlib gives an answer that does
    // not rest on the same code.
    EXPECT_EQ(runCommand("/usr/bin/python3 -c 'import hashlib,sys;print(hashlib.sha256(open(sys.argv[1],\"rb\")"
                         ".read()).hexdigest())' " +
                         quoted(localFile())),
              sha256Hex(served) + "\n");
    ASSERT_FALSE(progress.empty());
    std::int64_t percent = 0;
    for (const Progress& step : progress) {
        EXPECT_EQ(step.expected, 300 * 1024);
        // 307200 bytes in blocks of at most 8192 make at least 38 events.
        EXPECT_LE(step.block, 8192);
        EXPECT_GT(step.block, 0);
        // Whole percents, rounded down: 8192 of 307200 bytes are 2, and only the complete file
        // gives 100.
        const std::int64_t now = step.received * 100 / step.expected;
        // Equal values are allowed, since a small block need not move the percent.
        EXPECT_GE(now, percent);
        percent = now;
    }
    EXPECT_EQ(percent, 100);
    // Nothing else may be left in the folder, such as a temporary file.
    EXPECT_EQ(filesIn(localDir()), std::vector<std::string>{"Group1.1"});

    // The request: HTTP/1.1, "Accept: */*", no User-Agent.
    const std::string request = requestBlock(peers.log("http"), "GET /dl/Group1.1 HTTP/1.1");
    EXPECT_THAT(request, HasSubstr("\nAccept: */*"));
    EXPECT_THAT(request, Not(HasSubstr("User-Agent")));
    EXPECT_THAT(request, Not(HasSubstr("Authorization")));
}

TEST_F(NetDownload, httpWithoutLengthReportsNoExpectedSize)
{
    const Bytes served = serve("dl/NoLength.1", 20000);
    // Folders below x/ make the peer answer in a special way; this one sends dl/NoLength.1 without
    // telling its size.
    const TLoginInformation login = http("x/nolength", peers.ports().http);
    allow(login, "NoLength.1", served);
    EXPECT_EQ(outcome(login, "NoLength.1"), "downloaded");
    EXPECT_EQ(readBytes(localFile()), served);
    ASSERT_FALSE(progress.empty());
    for (const Progress& step : progress) {
        // A handler that works out percents therefore has to check for 0 before it divides.
        EXPECT_EQ(step.expected, 0);
    }
}

TEST_F(NetDownload, httpAnswersEndAsTheirRowsSay)
{
    const int port = peers.ports().http;
    const std::string notFound = "Could not find the file Group1.1 on the server";
    const std::string openFile = "Cannot open file Group1.1 on server";
    const std::string readFile = "Could not read from file Group1.1 on the server";
    const std::string none = "Unregistered error code";
    const std::string ok = "HTTP/1.1 200 OK";
    // The folder chooses the peer's answer, and expected is the complete text of the failure.
    const struct
    {
        std::string directory;
        std::string expected;
    } rows[] = {
        {"x/status/404", composed(notFound, none, port, "HTTP/1.1 404 Not Found")},
        {"x/status/410", composed(notFound, none, port, "HTTP/1.1 410 Gone")},
        {"x/status/403", composed(openFile, none, port, "HTTP/1.1 403 Forbidden")},
        {"x/status/500", composed(openFile, none, port, "HTTP/1.1 500 Internal Server Error")},
        {"x/page404", composed(notFound, none, port, ok)},
        {"x/empty", composed(notFound, none, port, ok)},
        {"x/short", composed(readFile, "ERROR_INTERNET_CONNECTION_ABORTED", port, ok)},
        {"x/redirect/https/dl", composed(openFile, "ERROR_INTERNET_UNRECOGNIZED_SCHEME", port, "HTTP/1.1 302 Found")},
    };
    // No checksum is listed for the rows, so each failure must come before the check, whose
    // refusal reads differently. A 200 status is no guarantee either: x/page404 and x/empty still
    // end as a file not found.
    for (const auto& row : rows) {
        EXPECT_EQ(outcome(http(row.directory, port)), row.expected) << row.directory;
        EXPECT_TRUE(filesIn(localDir()).empty()) << row.directory;
    }
    // The redirect to https was never followed.
    EXPECT_EQ(requestBlock(peers.log("https"), "GET /dl/Group1.1 "), "");
}

TEST_F(NetDownload, httpSilenceAfterTheHeadersTimesOut)
{
    // Cuts both limits to one second, so the test does not have to wait out the usual ones.
    ScopedNetTimeouts shortLimits({std::chrono::milliseconds(1000), std::chrono::seconds(1)});
    // The headers have arrived by then, so this is a failure to read that still quotes the
    // server's 200.
    EXPECT_EQ(outcome(http("x/silence", peers.ports().http)),
              composed("Could not read from file Group1.1 on the server", "ERROR_INTERNET_TIMEOUT", peers.ports().http,
                       "HTTP/1.1 200 OK"));
    EXPECT_TRUE(filesIn(localDir()).empty());
}

TEST_F(NetDownload, httpRedirectWithinTheSchemeIsFollowed)
{
    const Bytes served = serve("dl/Moved.1", 5000);
    const TLoginInformation login = http("x/redirect/same/dl", peers.ports().http);
    // The entry is made for the folder in the login, x/redirect/same/dl, and not for the place the
    // redirect leads to, so the key does not depend on the server's answer.
    allow(login, "Moved.1", served);
    EXPECT_EQ(outcome(login, "Moved.1"), "downloaded");
    EXPECT_EQ(readBytes(localFile()), served);
}

TEST_F(NetDownload, httpFolderAndNameAreEncoded)
{
    const Bytes served = serve("my dir/G 1.1", 100);
    const TLoginInformation login = http("my dir", peers.ports().http);
    allow(login, "G 1.1", served);
    EXPECT_EQ(outcome(login, "G 1.1"), "downloaded");
    // Each blank must be sent as %20, because a bare one would end the path in the request line.
    EXPECT_THAT(peers.log("http"), HasSubstr("GET /my%20dir/G%201.1 HTTP/1.1"));
}

TEST_F(NetDownload, httpCredentialsGoOnlyWhenTheServerAsks)
{
    const Bytes served = serve("dl/Secured.1", 3000);
    TLoginInformation login = http("x/auth/dl", peers.ports().http);
    login.Anonymous = false;
    login.Username = NetPeers::kUser;
    login.Password = NetPeers::kPassword;
    allow(login, "Secured.1", served);
    EXPECT_EQ(outcome(login, "Secured.1"), "downloaded");
    EXPECT_EQ(readBytes(localFile()), served);
    // The first matching request is the one sent before the server asked for a login. As the
    // download succeeded, a later one must have carried it.
    const std::string first = requestBlock(peers.log("http"), "GET /x/auth/dl/Secured.1 HTTP/1.1");
    // An empty block would pass the next check as well, so it is ruled out first.
    ASSERT_NE(first, "");
    EXPECT_THAT(first, Not(HasSubstr("Authorization")));
    fs::remove(localFile());

    // The name and password are still set, but an anonymous login must not use them, so the 401 is
    // final.
    login.Anonymous = true;
    const std::string refused = outcome(login, "Secured.1");
    EXPECT_EQ(refused, composed("Cannot open file Secured.1 on server", "Unregistered error code", peers.ports().http,
                                "HTTP/1.1 401 Unauthorized"));
    EXPECT_TRUE(filesIn(localDir()).empty());
}

TEST_F(NetDownload, httpsVerifiesThePeer)
{
    const Bytes served = serve("dl/Tls.1", 40000);
    TLoginInformation login = http("dl", peers.ports().https);
    login.Protocol = TInternetProtocol::ipHTTPS;
    allow(login, "Tls.1", served);
    {
        // The peer's certificate is accepted through this CA file, and only for as long as the
        // variable is set.
        ScopedEnv ca("QUILINST_CA_FILE", peers.caFile().c_str());
        EXPECT_EQ(outcome(login, "Tls.1"), "downloaded");
        EXPECT_EQ(readBytes(localFile()), served);
        // Removed so that the empty folder expected further down speaks for the refused downloads.
        fs::remove(localFile());
    }
    const std::string refused = "Cannot send request for file Tls.1 to the server";
    {
        // A null value unsets the variable, so the issuer of the peer's certificate is unknown.
        ScopedEnv ca("QUILINST_CA_FILE", nullptr);
        EXPECT_EQ(outcome(login, "Tls.1"),
                  composed(refused, "ERROR_INTERNET_CANNOT_CONNECT", peers.ports().https, "No server response"));
    }
    {
        // The CA is known here, yet the peer on this port must be refused: a trusted issuer alone
        // is not enough. The connection fails before any HTTP is spoken, hence no server response.
        ScopedEnv ca("QUILINST_CA_FILE", peers.caFile().c_str());
        TLoginInformation noName = login;
        noName.Hostname = host(peers.ports().httpsNoName);
        EXPECT_EQ(outcome(noName, "Tls.1"),
                  composed(refused, "ERROR_INTERNET_CANNOT_CONNECT", peers.ports().httpsNoName, "No server response"));
    }
    EXPECT_TRUE(filesIn(localDir()).empty());

    // Plain HTTP to the TLS port stays plain.
    TLoginInformation plain = http("dl", peers.ports().https);
    // The protocol decides about encryption and not the port; the peer's log shows the request
    // arriving in the clear.
    EXPECT_NE(outcome(plain, "Plain.1"), "downloaded");
    EXPECT_THAT(peers.log("https"), HasSubstr("plain GET /dl/Plain.1 HTTP/1.1"));
    EXPECT_TRUE(filesIn(localDir()).empty());
}

TEST_F(NetDownload, ftpEntersTheFolderPassivelyAndKeepsItsLogin)
{
    const Bytes served = serve("pub/files/Group1.1", 100000);
    const Bytes second = serve("pub/files/Group2.1", 9000, 9);
    // For FTP the backslash becomes a slash, as the CWD line below shows, while the checksum key
    // leaves it out.
    const TLoginInformation login = ftp("pub\\files");
    allow(login, "Group1.1", served);
    allow(login, "Group2.1", second);
    // The log is shared with earlier tests, so logins are counted from here on.
    const std::size_t logins = count(peers.log("ftp"), "USER ");

    auto made = location(login);
    std::vector<std::string> events;
    made->OnBeforeConnect = [&](TCustomNetInstallLocation&) { events.emplace_back("BeforeConnect"); };
    made->OnAfterConnect = [&](TCustomNetInstallLocation&) { events.emplace_back("AfterConnect"); };
    made->Download("Group1.1", localFile());
    EXPECT_EQ(readBytes(localFile()), served);
    ASSERT_FALSE(progress.empty());
    for (const Progress& step : progress) {
        EXPECT_EQ(step.expected, static_cast<std::int64_t>(served.size()));
        EXPECT_LE(step.received, step.expected);
    }
    // The second file goes over the connection that is already open: one more USER line in all,
    // and the connect events only once.
    made->Download("Group2.1", localDir() / "Group2.1");
    EXPECT_EQ(readBytes(localDir() / "Group2.1"), second);

    const std::string log = peers.log("ftp");
    EXPECT_THAT(log, HasSubstr("CWD pub/files\n"));
    // Either command opens a passive transfer and will do; the active PORT must not appear.
    EXPECT_TRUE(log.find("EPSV") != std::string::npos || log.find("PASV") != std::string::npos);
    EXPECT_THAT(log, Not(HasSubstr("PORT ")));
    EXPECT_EQ(count(log, "USER "), logins + 1);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeConnect", "AfterConnect"}));
}

TEST_F(NetDownload, ftpRootAndNamedLogin)
{
    const Bytes served = serve("Root1.1", 2000);
    // A folder of nothing but blanks counts as the server's root.
    TLoginInformation login = ftp("  ");
    allow(login, "Root1.1", served);
    EXPECT_EQ(outcome(login, "Root1.1"), "downloaded");
    EXPECT_EQ(readBytes(localFile()), served);
    EXPECT_THAT(peers.log("ftp"), HasSubstr("CWD /\n"));
    fs::remove(localFile());

    login.Anonymous = false;
    login.Username = NetPeers::kUser;
    login.Password = NetPeers::kPassword;
    EXPECT_EQ(outcome(login, "Root1.1"), "downloaded");
    EXPECT_THAT(peers.log("ftp"), HasSubstr("USER quil\n"));
}

TEST_F(NetDownload, ftpFailuresNameTheServersReply)
{
    const int port = peers.ports().ftp;
    TLoginInformation wrong = ftp("pub\\files");
    wrong.Anonymous = false;
    wrong.Username = NetPeers::kUser;
    wrong.Password = "not-the-password";
    // The three failures come one step later each time: at the login, on entering the folder and
    // on opening the file. Each text ends with the server's own reply.
    const std::string login = outcome(wrong);
    EXPECT_EQ(login, composed("Cannot connect to host " + host(port), "ERROR_INTERNET_LOGIN_FAILURE", port,
                              "530 Authentication failed."));

    const std::string secret = outcome(ftp("secret"));
    EXPECT_EQ(secret, composed("Cannot set directory on server to secret", "ERROR_INTERNET_EXTENDED_ERROR", port,
                               "550 Permission denied."));

    TLoginInformation named = ftp("pub\\files");
    named.Anonymous = false;
    named.Username = NetPeers::kUser;
    named.Password = NetPeers::kPassword;
    const std::string missing = outcome(named, "nothere.1");
    // Only the beginning is compared, because the words after the code 550 are the server's.
    EXPECT_THAT(missing, testing::StartsWith(composed("Cannot open file nothere.1 on server",
                                                      "ERROR_INTERNET_EXTENDED_ERROR", port, "550 ")));
    // A text shown to the user must not give away a password, neither the right one nor the one
    // that was refused.
    for (const std::string& text : {login, secret, missing}) {
        EXPECT_THAT(text, Not(HasSubstr(NetPeers::kPassword)));
        EXPECT_THAT(text, Not(HasSubstr("not-the-password")));
    }
    EXPECT_TRUE(filesIn(localDir()).empty());
}

TEST_F(NetDownload, eventsComeInOrderAndACancelLeavesNothing)
{
    // Five full blocks of 8192 bytes. Shorter reads can make more events, so the expected list is
    // built from the blocks actually counted.
    const Bytes served = serve("dl/Events.1", 5 * 8192);
    const TLoginInformation login = http("dl", peers.ports().http);
    allow(login, "Events.1", served);
    auto made = location(login);
    std::vector<std::string> events;
    made->OnBeforeConnect = [&](TCustomNetInstallLocation&) { events.emplace_back("BeforeConnect"); };
    made->OnAfterConnect = [&](TCustomNetInstallLocation&) { events.emplace_back("AfterConnect"); };
    made->OnBeforeDownload = [&](TCustomNetInstallLocation&) { events.emplace_back("BeforeDownload"); };
    made->OnAfterDownload = [&](TCustomNetInstallLocation&, bool aborted) {
        events.push_back(aborted ? "AfterDownload aborted" : "AfterDownload");
    };
    made->OnDownloadProgress = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t, std::int64_t,
                                   std::int64_t) { events.emplace_back("program"); };
    int blocks = 0;
    made->OnDownloadProgressForObject = [&](TCustomNetInstallLocation&, std::string_view name, ByteView, std::int64_t,
                                            std::int64_t, std::int64_t) {
        EXPECT_EQ(name, "Events.1");
        events.emplace_back("object");
        ++blocks;
    };
    made->Download("Events.1", localFile());
    ASSERT_GE(blocks, 5);
    std::vector<std::string> expected{"BeforeConnect", "AfterConnect", "BeforeDownload"};
    for (int i = 0; i < blocks; ++i) {
        // For each block the location's general handler comes before the one for the object.
        expected.insert(expected.end(), {"program", "object"});
    }
    expected.emplace_back("AfterDownload");
    EXPECT_EQ(events, expected);
    // The UI gets at least one turn per block, so that a cancel can be noticed during a long
    // transfer.
    EXPECT_GE(recording->eventsProcessed, blocks);
    // The calls below expect an empty folder after a cancel.
    fs::remove(localFile());

    // Runs on the same location: the helper replaces the object's handler and OnAfterDownload, and
    // the others set above stay in use.
    expectCancelAndThrowLeaveNothing(*made, "Events.1", 2, 3);
}

TEST_F(NetDownload, aFullDiskNamesTheLocalFile)
{
    const Bytes served = serve("dl/Full.1", 20000);
    const TLoginInformation login = http("dl", peers.ports().http);
    allow(login, "Full.1", served);
    // The 20000 bytes do not fit into 1000, so the write fails part of the way and the piece
    // already written has to go.
    ScopedWriteQuota quota(localDir(), 1000);
    EXPECT_EQ(outcome(login, "Full.1"), "Net1 could not write to the local dest file " + localFile().string());
    EXPECT_TRUE(filesIn(localDir()).empty());
}

// Past its first blocks a file is written and hashed behind the transfer: a cancel, a handler's exception
// and a full disk there end as they do at the start, and leave nothing.
TEST_F(NetDownload, aLargeFileEndsCleanlyWithItsWriterBehind)
{
    // 4 MiB in blocks of at most 8192 bytes make at least 512 of them, so block 300 comes while
    // the transfer is still running.
    const Bytes served = serve("dl/Large.1", 4 << 20);
    // The FTP login enters pub/files, so the same bytes are needed there too.
    writeBytes(peers.servedFolder() / "pub" / "files" / "Large.1", served);
    for (const TLoginInformation& login : {http("dl", peers.ports().http), ftp("pub\\files")}) {
        SCOPED_TRACE(login.Hostname);
        allow(login, "Large.1", served);
        ASSERT_EQ(outcome(login, "Large.1"), "downloaded");
        EXPECT_EQ(readBytes(localFile()), served);
        fs::remove(localFile());

        expectCancelAndThrowLeaveNothing(*location(login), "Large.1", 300, 300);
        // Set only after the cancel and the exception, which need 300 blocks to get through. 1 MiB
        // is at least 128 full blocks, so the write fails well past the start. The limit ends with
        // the round and does not touch the next protocol.
        ScopedWriteQuota quota(localDir(), 1 << 20);
        EXPECT_EQ(outcome(login, "Large.1"), "Net1 could not write to the local dest file " + localFile().string());
        EXPECT_TRUE(filesIn(localDir()).empty());
    }
}

TEST_F(NetDownload, onlyAFileMatchingTheListIsKept)
{
    Bytes served = serve("dl/Sum.1", 12000);
    const TLoginInformation login = http("dl", peers.ports().http);
    const std::string key = netFileKey(login, "Sum.1");
    const std::string refused = "The file " + key + " from the server does not match the checksum of this distribution";
    allow(login, "Sum.1", served);
    EXPECT_EQ(outcome(login, "Sum.1"), "downloaded");
    fs::remove(localFile());

    // One flipped byte on the server.
    served[5000] ^= std::byte{1};
    // The size is unchanged, so only the checksum can tell the files apart.
    writeBytes(peers.servedFolder() / "dl/Sum.1", served);
    EXPECT_EQ(outcome(login, "Sum.1"), refused);
    EXPECT_TRUE(filesIn(localDir()).empty());

    // A key missing from the list.
    installer().NetChecksums->clear();
    // The right checksum is listed, but under another name: it must not count for Sum.1.
    allow(login, "Other.1", served);
    EXPECT_EQ(outcome(login, "Sum.1"), refused);

    // No list, a list with a bad line, a list with a key twice: read from the installer's folder.
    installer().installerProgram = dir.path() / "inst" / "QuilInst";
    // The list is looked for in the folder of installerProgram; the program itself need not exist
    // for that.
    fs::create_directories(dir.path() / "inst");
    const std::string good = sha256Hex(served) + "  " + key + "\n";
    const fs::path list = dir.path() / "inst" / "netfiles.sha256";
    // An empty text means no file at all. In the other two the right entry is present, so the
    // refusal shows that one bad or repeated line spoils the whole list.
    for (const std::string& text : {std::string(), good + "bad line\n", good + good}) {
        fs::remove(list);
        if (!text.empty()) {
            writeText(list, text);
        }
        // Makes the next download read the file again and not go by what an earlier one found.
        installer().netChecksumsRead = false;
        EXPECT_EQ(outcome(login, "Sum.1"), refused) << text;
        EXPECT_TRUE(filesIn(localDir()).empty());
    }
    // The same entry on its own is accepted, so the refusals above were due to the list and not to
    // the bytes.
    writeText(list, good);
    installer().netChecksumsRead = false;
    EXPECT_EQ(outcome(login, "Sum.1"), "downloaded");
}

TEST_F(NetDownload, installdumpDownloadTakesThePasswordFromTheEnvironmentOnly)
{
    const Bytes served = serve("pub/files/Dump.1", 30000);
    // The folder is quoted because the shell would otherwise swallow the backslash.
    const std::string common = std::string(QUIL_INSTALLDUMP) + " download --protocol ftp --host " +
                               host(peers.ports().ftp) + " --dir 'pub\\files' --user quil ";
    const std::string digest = sha256Hex(served);
    const fs::path out = localDir() / "Dump.1";
    // Passed through the environment, as other users of the machine could see a password on the
    // command line. The temporary string lives until the constructor has returned, and setenv
    // keeps a copy.
    ScopedEnv password("QUILINST_NET_PASSWORD", std::string(NetPeers::kPassword).c_str());
    const std::string fetched = runCommand(common + "--sha256 " + digest + " Dump.1 " + quoted(out) + " 2>/dev/null");
    EXPECT_THAT(fetched, HasSubstr("\"sha256\": \"" + digest + "\""));
    EXPECT_EQ(readBytes(out), served);
    fs::remove(out);

    // Without a checksum nothing is kept.
    const std::string unchecked = runCommand(common + "Dump.1 " + quoted(out) + " 2>/dev/null");
    // The key is made from an anonymous login here although the tool logs in by name: the user is
    // no part of it.
    EXPECT_THAT(unchecked, HasSubstr("\"error\": \"The file " + netFileKey(ftp("pub\\files"), "Dump.1") +
                                     " from the server does not match the checksum of this distribution\""));
    EXPECT_TRUE(filesIn(localDir()).empty());
}

// The install tree's download of an object's archive through a real location.
class NetArchive : public InstallTreeTest
{
protected:
    NetArchive() : noProxy("no_proxy", "127.0.0.1,localhost"), peers(NetPeers::instance())
    {
        // The same preparation as in NetDownload, repeated because this fixture is based on the
        // install tree's.
        installer().netChecksumsRead = true;
        installer().NetChecksums.emplace();
    }
    ScopedEnv noProxy;
    NetPeers& peers;
};

TEST_F(NetArchive, downloadedArchiveIsCheckedAndACancelLeavesNothing)
{
    const Bytes served = randomBytes(50000, 3);
    writeBytes(peers.servedFolder() / "dl" / "NetGroup1.1", served);
    TInstall& install = makeInstall();
    auto& location = form().create<TCustomNetInstallLocation>();
    location.setName("Net1");
    location.LoginInformation.Hostname = host(peers.ports().http);
    location.LoginInformation.Directory = "dl";
    install.SetNetLocation(&location);
    (*installer().NetChecksums)[netFileKey(location.LoginInformation, "NetGroup1.1")] = sha256Hex(served);

    // The archive's name is the object's name with ".1" after it, so this one asks for
    // NetGroup1.1.
    TInstallDirectory& first = makeDirectory("NetGroup1", &install);
    std::int64_t reported = 0;
    first.OnDataReceived = [&](TFileRelated&, const std::string&, std::int64_t bytes, std::int64_t, std::int64_t) {
        // Overwritten by each block, so the final 50000 shows that a running total is reported.
        reported = bytes;
    };
    first.DownloadArchive();
    // LocalArchive holds a Windows path, which has to be mapped back before the file can be read.
    const auto local = installer().drives.toNative(first.LocalArchive);
    ASSERT_TRUE(local);
    EXPECT_EQ(readBytes(*local), served);
    EXPECT_EQ(reported, 50000);
    // The location belongs to the whole install, so the handler for a single object must not stay
    // on it.
    EXPECT_EQ(location.OnDownloadProgressForObject, nullptr);

    // A cancel during the download: the user abort, and no archive left behind.
    writeBytes(peers.servedFolder() / "dl" / "NetGroup2.1", served);
    (*installer().NetChecksums)[netFileKey(location.LoginInformation, "NetGroup2.1")] = sha256Hex(served);
    TInstallDirectory& second = makeDirectory("NetGroup2", &install);
    location.OnDownloadProgress = [](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t, std::int64_t,
                                     std::int64_t) { installer().UserAbortRequested = true; };
    // Here the cancel does come out as an exception, while a location's own Download just returns.
    EXPECT_THROW(second.DownloadArchive(), EAIUserAbort);
    EXPECT_TRUE(second.LocalArchive.empty());
    // The one file is the first object's archive; the cancelled download has added nothing beside
    // it.
    EXPECT_EQ(filesIn(local->parent_path()).size(), 1U);
}

} // namespace
} // namespace quil::test
