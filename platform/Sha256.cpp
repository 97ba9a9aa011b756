// SPDX-License-Identifier: MIT
#include "platform/Sha256.h"

#include "core/Error.h"
#include "platform/InputFile.h"

#include <openssl/evp.h>

#include <new>
#include <vector>

namespace quil {

// Computes SHA-256 digests through libcrypto's EVP interface, for bytes given in pieces, for one
// block in memory or for a file. The hash object owns one digest context, set up by the
// constructor and again by each finish, so update can follow either directly. The free functions
// run a local hash object through the same update and finish steps.
struct Sha256::Context
{
    EVP_MD_CTX* ctx = nullptr;
};

namespace {

void start(EVP_MD_CTX* ctx)
{
    if (EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
        throw std::bad_alloc();
    }
}

} // namespace

Sha256::Sha256() : m_context(new Context)
{
    m_context->ctx = EVP_MD_CTX_new();
    if (m_context->ctx == nullptr) {
        delete m_context;
        throw std::bad_alloc();
    }
    start(m_context->ctx);
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context->ctx);
    delete m_context;
}

void Sha256::update(ByteView bytes)
{
    if (!bytes.empty()) {
        EVP_DigestUpdate(m_context->ctx, bytes.data(), bytes.size());
    }
}

Sha256::Digest Sha256::finish()
{
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->ctx, reinterpret_cast<unsigned char*>(digest.data()), &length);
    // Finalising ends the context's use until it is initialised again, so without this restart a
    // later update on the same object would not count.
    start(m_context->ctx);
    return digest;
}

std::string Sha256::finishHex()
{
    return toHex(finish());
}

std::string toHex(const Sha256::Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::byte b : digest) {
        const auto value = std::to_integer<unsigned>(b);
        // High half first: the byte 0xA5 becomes "a5".
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 0xF]);
    }
    return text;
}

std::string sha256Hex(ByteView bytes)
{
    Sha256 hash;
    hash.update(bytes);
    return hash.finishHex();
}

std::optional<std::string> sha256FileHex(const std::filesystem::path& path)
{
    const auto file = InputFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    Sha256 hash;
    std::vector<std::byte> buffer(std::size_t{1} << 16);
    std::uint64_t offset = 0;
    try {
        for (;;) {
            // A short read is fine, because the offset advances by what was really read; zero
            // means the end. An empty file therefore yields the digest of no bytes, not none.
            const std::size_t got = file->readAt(offset, buffer);
            if (got == 0) {
                break;
            }
            hash.update(ByteView(buffer.data(), got));
            offset += got;
        }
    } catch (const QuilError&) {
        return std::nullopt;
    }
    return hash.finishHex();
}

} // namespace quil
