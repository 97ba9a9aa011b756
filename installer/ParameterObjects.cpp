// SPDX-License-Identifier: MIT
#include "installer/ParameterObjects.h"

#include "core/Rounding.h"

namespace quil {

// The percentage comes from totalBytes, not fileSize. The guard is needed because percentOf
// answers 100 for a total of 0.
TDownloadStatusParameter::TDownloadStatusParameter(std::int64_t fileSize, std::string fileName, std::int64_t totalBytes,
                                                   std::int64_t bytesReceived)
    : FileSize(fileSize), FileName(std::move(fileName)), TotalBytes(totalBytes), BytesReceived(bytesReceived)
{
    // An unknown size (0) gives 0 rather than a division by zero.
    PercentReceived = totalBytes > 0 ? percentOf(bytesReceived, totalBytes) : 0;
}

int percentOf(std::int64_t done, std::int64_t total)
{
    if (total <= 0) {
        return 100;
    }
    // Multiplying as double avoids integer overflow. 1 of 8 is 12.5 and gives 12; done above total
    // gives more than 100.
    return static_cast<int>(roundHalfEven(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
}

} // namespace quil
