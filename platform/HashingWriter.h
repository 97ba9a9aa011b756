// SPDX-License-Identifier: MIT
#pragma once

#include "core/Bytes.h"
#include "platform/Sha256.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quil {

class OutputFile;

// Writes a stream of bytes to a file and computes its SHA-256 while the caller goes on producing: the
// bytes are copied into a small ring of chunks that one thread writes and another hashes. A stream that
// ends within its first chunk is written and hashed on the caller's thread and starts no thread.
// Dropping the writer unfinished stops both threads and leaves the rest unwritten.
class HashingWriter
{
public:
    explicit HashingWriter(OutputFile& output);
    ~HashingWriter();
    HashingWriter(const HashingWriter&) = delete;
    HashingWriter& operator=(const HashingWriter&) = delete;

    // Queues a copy of the bytes. False once a write has come up short or failed; the file then stays short
    // and nothing more is written.
    bool append(ByteView bytes);
    // Writes and hashes everything queued and stops the threads. False when a write came up short or raised
    // QuilError; any other exception of a write is rethrown here.
    bool finish();
    // After `finish`: the digest of every byte appended, as 64 lowercase hex digits.
    std::string digestHex();

private:
    struct Chunk
    {
        std::unique_ptr<std::byte[]> data;
        std::size_t size = 0;
    };

    Chunk& filling();
    void publish();
    // Writes and hashes a chunk on the caller's thread.
    void takeHere(Chunk& chunk);
    void startThreads();
    void stopThreads() noexcept;
    // One thread's loop: hashes (or writes) each chunk handed over, counting it in `done`.
    void consume(std::uint64_t& done, bool writes);
    // Whether the next chunk to fill is no longer read by either thread; under the lock.
    bool slotFree() const;
    bool writeOut(ByteView bytes);

    OutputFile& m_output;
    Sha256 m_hash;
    std::vector<Chunk> m_ring;
    // Threads start with the first full chunk; without them the caller's thread does the work.
    enum class Mode : std::uint8_t { undecided, threaded, inlined };
    Mode m_mode = Mode::undecided;

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_room;
    // Chunks handed over, hashed and written; counted from the start, a chunk's slot is its count modulo the
    // ring's size.
    std::uint64_t m_published = 0;
    std::uint64_t m_hashed = 0;
    std::uint64_t m_written = 0;
    bool m_closing = false;
    bool m_cancelled = false;

    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;
    std::thread m_hasher;
    std::thread m_writer;
};

} // namespace quil
