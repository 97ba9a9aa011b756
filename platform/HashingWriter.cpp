// SPDX-License-Identifier: MIT
#include "platform/HashingWriter.h"

#include "core/Error.h"
#include "platform/OutputFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>

namespace quil {
namespace {

// Large enough that the threads hand over a chunk rarely, small enough that the ring stays in the cache.
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr std::size_t kSlots = 8;

} // namespace

HashingWriter::HashingWriter(OutputFile& output) : m_output(output), m_ring(kSlots)
{
}

HashingWriter::~HashingWriter()
{
    stopThreads();
}

HashingWriter::Chunk& HashingWriter::filling()
{
    Chunk& chunk = m_ring[m_published % kSlots];
    if (chunk.data == nullptr) {
        chunk.data = std::make_unique_for_overwrite<std::byte[]>(kChunkSize);
        chunk.size = 0;
    }
    return chunk;
}

bool HashingWriter::append(ByteView bytes)
{
    while (!bytes.empty() && !m_failed.load(std::memory_order_relaxed)) {
        Chunk& chunk = filling();
        const std::size_t taken = std::min(bytes.size(), kChunkSize - chunk.size);
        std::memcpy(chunk.data.get() + chunk.size, bytes.data(), taken);
        chunk.size += taken;
        bytes = bytes.subspan(taken);
        if (chunk.size == kChunkSize) {
            publish();
        }
    }
    return !m_failed.load(std::memory_order_relaxed);
}

void HashingWriter::publish()
{
    if (m_mode == Mode::undecided) {
        startThreads();
    }
    if (m_mode == Mode::inlined) {
        takeHere(m_ring[m_published % kSlots]);
        return;
    }
    {
        std::unique_lock lock(m_mutex);
        ++m_published;
        m_work.notify_all();
        m_room.wait(lock, [this] { return slotFree(); });
    }
    m_ring[m_published % kSlots].size = 0;
}

void HashingWriter::takeHere(Chunk& chunk)
{
    const ByteView bytes(chunk.data.get(), chunk.size);
    if (!m_failed.load(std::memory_order_relaxed)) {
        writeOut(bytes);
    }
    m_hash.update(bytes);
    chunk.size = 0;
}

bool HashingWriter::slotFree() const
{
    return m_published - std::min(m_hashed, m_written) < kSlots;
}

bool HashingWriter::finish()
{
    Chunk& last = m_ring[m_published % kSlots];
    if (m_mode == Mode::threaded) {
        {
            std::lock_guard lock(m_mutex);
            if (last.size > 0) {
                ++m_published;
            }
            m_closing = true;
        }
        m_work.notify_all();
        m_hasher.join();
        m_writer.join();
    } else if (last.size > 0) {
        takeHere(last);
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    return !m_failed.load(std::memory_order_relaxed);
}

std::string HashingWriter::digestHex()
{
    return m_hash.finishHex();
}

void HashingWriter::startThreads()
{
    try {
        m_hasher = std::thread(&HashingWriter::consume, this, std::ref(m_hashed), false);
        m_writer = std::thread(&HashingWriter::consume, this, std::ref(m_written), true);
        m_mode = Mode::threaded;
    } catch (const std::system_error&) {
        // No thread to be had: the caller's thread does the work.
        stopThreads();
        m_mode = Mode::inlined;
    }
}

void HashingWriter::stopThreads() noexcept
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_work.notify_all();
    for (std::thread* thread : {&m_hasher, &m_writer}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

void HashingWriter::consume(std::uint64_t& done, bool writes)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_cancelled || m_closing || done < m_published; });
        if (m_cancelled || done == m_published) {
            return;
        }
        const Chunk& chunk = m_ring[done % kSlots];
        lock.unlock();
        const ByteView bytes(chunk.data.get(), chunk.size);
        if (!writes) {
            m_hash.update(bytes);
        } else if (!m_failed.load(std::memory_order_relaxed)) {
            // After a failure the rest passes unwritten, so that the producer never waits for room.
            writeOut(bytes);
        }
        lock.lock();
        ++done;
        m_room.notify_one();
    }
}

bool HashingWriter::writeOut(ByteView bytes)
{
    try {
        if (m_output.write(bytes) == bytes.size()) {
            return true;
        }
    } catch (const QuilError&) {
    } catch (...) {
        m_error = std::current_exception();
    }
    m_failed.store(true, std::memory_order_relaxed);
    return false;
}

} // namespace quil
