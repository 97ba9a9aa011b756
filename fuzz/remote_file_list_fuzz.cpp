// SPDX-License-Identifier: MIT
// A remote list of files from anywhere (it arrives by download): decoding ends in the records or in a
// refusal, never a crash or a read past the bytes; what it accepts keeps the format's bounds.
#include "core/Bytes.h"
#include "installer/RemoteFileList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const quil::ByteView bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto records = quil::decodeRemoteFileList(bytes);
    if (!records) {
        return 0;
    }
    if (quil::remotelist::kCountSize + records->size() * quil::remotelist::kRecordSize > size) {
        std::abort();
    }
    for (const quil::TRemoteFileInfo& record : *records) {
        if (record.size < 0 || record.date != record.date) {
            std::abort();
        }
    }
    return 0;
}
