// SPDX-License-Identifier: MIT
// Downloads of a 64 MiB file from the loopback peers (tests/data/installer/netpeers.py), over HTTP and FTP,
// each against a bare libcurl transfer of the same URL into a discarding callback in the same run. The
// download runs as the installer runs it: both progress handlers counting, the recording UI's
// processEvents, the file written beside its place on tmpfs and its SHA-256 checked. The ratio is the
// counter "ratio"; "ratio_same_buffer" compares with a bare transfer given the download's own receive buffer
// (libcurl's default is 16 KiB). "sha256_ms" is the SHA-256 of the same 64 MiB in memory, timed in the same
// iterations: a floor for any download that checks its file.
#include "core/UiPort.h"
#include "installer/InstallerState.h"
#include "installer/NetChecksums.h"
#include "installer/NetInstallLocation.h"
#include "platform/Sha256.h"
#include "tests/installer/NetPeers.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace quil;

constexpr std::size_t kSize = 64u << 20;

struct NetCorpus
{
    test::NetPeers& peers;
    fs::path local;
    Bytes bytes;
    std::string digest;

    NetCorpus() : peers((::setenv("no_proxy", "127.0.0.1,localhost", 1), test::NetPeers::instance()))
    {
        bytes.resize(kSize);
        std::mt19937 random(99);
        for (std::byte& b : bytes) {
            b = static_cast<std::byte>(random() % 7 == 0 ? 0 : random() & 0xFF);
        }
        const fs::path served = peers.servedFolder() / "dl" / "Big.1";
        {
            std::FILE* out = std::fopen(served.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        fs::create_hard_link(served, peers.servedFolder() / "pub" / "files" / "Big.1");
        digest = sha256Hex(bytes);
        local = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        local /= "quil-net-bench-" + std::to_string(::getpid());
        fs::create_directories(local);
    }
    ~NetCorpus()
    {
        std::error_code ignored;
        fs::remove_all(local, ignored);
    }
};

NetCorpus& corpus()
{
    static NetCorpus made;
    return made;
}

extern "C" std::size_t discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

// The download transport's receive buffer.
constexpr long kReceiveBuffer = 512L << 10;

double bareSeconds(const std::string& url, long bufferSize = 0)
{
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (bufferSize > 0) {
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, bufferSize);
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    const auto start = std::chrono::steady_clock::now();
    curl_easy_perform(handle);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    curl_easy_cleanup(handle);
    return took.count();
}

double downloadSeconds(const TLoginInformation& login, std::int64_t& blocks)
{
    TCustomNetInstallLocation location(nullptr);
    location.setName("Net1");
    location.LoginInformation.Assign(login);
    location.OnDownloadProgress = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t,
                                      std::int64_t, std::int64_t) { ++blocks; };
    location.OnDownloadProgressForObject = [&](TCustomNetInstallLocation&, std::string_view, ByteView, std::int64_t,
                                               std::int64_t, std::int64_t) { ++blocks; };
    const fs::path target = corpus().local / "Big.1";
    const auto start = std::chrono::steady_clock::now();
    location.Download("Big.1", target);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fs::remove(target);
    return took.count();
}

void runDownload(benchmark::State& state, TInternetProtocol protocol)
{
    NetCorpus& net = corpus();
    RecordingUi ui;
    const ScopedPort<UiPort> installedUi(ui);
    installer().reset();
    TLoginInformation login;
    login.Protocol = protocol;
    const bool ftp = protocol == TInternetProtocol::ipFTP;
    login.Hostname = "127.0.0.1:" + std::to_string(ftp ? net.peers.ports().ftp : net.peers.ports().http);
    login.Directory = ftp ? "pub\\files" : "dl";
    installer().netChecksumsRead = true;
    installer().NetChecksums.emplace();
    (*installer().NetChecksums)[netFileKey(login, "Big.1")] = net.digest;
    const std::string url = netFileUrl(login, "Big.1");

    double bare = 0;
    double bareSameBuffer = 0;
    double ours = 0;
    double hashing = 0;
    std::int64_t blocks = 0;
    for (auto _ : state) {
        bare += bareSeconds(url);
        bareSameBuffer += bareSeconds(url, kReceiveBuffer);
        ours += downloadSeconds(login, blocks);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sha256Hex(net.bytes));
        hashing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["bare_ms"] = bare * 1000 / static_cast<double>(state.iterations());
    state.counters["download_ms"] = ours * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / bare;
    state.counters["ratio_same_buffer"] = ours / bareSameBuffer;
    state.counters["sha256_ms"] = hashing * 1000 / static_cast<double>(state.iterations());
    state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations()) / 2;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
}

void BM_NetDownloadHttp64MiB(benchmark::State& state)
{
    runDownload(state, TInternetProtocol::ipHTTP);
}
BENCHMARK(BM_NetDownloadHttp64MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_NetDownloadFtp64MiB(benchmark::State& state)
{
    runDownload(state, TInternetProtocol::ipFTP);
}
BENCHMARK(BM_NetDownloadFtp64MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
