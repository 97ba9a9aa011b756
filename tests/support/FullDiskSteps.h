// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileSystem.h"

#include <cerrno>

namespace quil::test {

// File write steps that succeed `stepsBeforeFailure` times, then fail every further one as on a full disk
// (ENOSPC): stops a commit half way.
class FullDiskSteps : public FileWriteSteps
{
public:
    explicit FullDiskSteps(int stepsBeforeFailure) : m_left(stepsBeforeFailure)
    {
    }
    int link(const char* from, const char* to) override
    {
        return allowed() ? FileWriteSteps::link(from, to) : -1;
    }
    int rename(const char* from, const char* to) override
    {
        return allowed() ? FileWriteSteps::rename(from, to) : -1;
    }

private:
    bool allowed()
    {
        if (m_left == 0) {
            errno = ENOSPC;
            return false;
        }
        --m_left;
        return true;
    }
    int m_left;
};

} // namespace quil::test
