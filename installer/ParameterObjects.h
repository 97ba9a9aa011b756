// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"
#include "installer/DizaCompress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quil {

// The parameter objects that travel with the install tree's events and broadcasts.

// Progress of one file and of the container that reports it.
class TFileStatusParameter : public KitObject
{
public:
    std::int64_t BytesProcessed = 0; // of the current file
    int FilePercent = 0;
    std::string FileName;
    TlzhFileStats Stats;
    std::int64_t ContainerBytes = 0; // done in the reporting container
    int ContainerPercent = 0;
};

// Progress of a download; the percentage is 0 while the size is unknown.
class TDownloadStatusParameter : public KitObject
{
public:
    TDownloadStatusParameter(std::int64_t fileSize, std::string fileName, std::int64_t totalBytes,
                             std::int64_t bytesReceived);
    std::int64_t FileSize = 0;
    std::string FileName;
    std::int64_t TotalBytes = 0;
    std::int64_t BytesReceived = 0;
    int PercentReceived = 0;
};

class TDiskParameter : public KitObject
{
public:
    TDiskParameter(int disk, std::string path) : DiskNumber(disk), Path(std::move(path))
    {
    }
    int DiskNumber = 0;
    std::string Path; // where the disk is expected
};

class TMessageParameter : public KitObject
{
public:
    explicit TMessageParameter(std::string text) : Text(std::move(text))
    {
    }
    std::string Text;
};

// A list of parameter objects ([file, parameter]).
class TParameterList : public KitObject
{
public:
    TParameterList(std::initializer_list<KitObject*> items) : Items(items)
    {
    }
    std::vector<KitObject*> Items;
};

// Percent of done in total, halves to even; a total of 0 is all done.
int percentOf(std::int64_t done, std::int64_t total);

} // namespace quil
