// SPDX-License-Identifier: MIT
// A self-registering library whose registration fails with 5.
#include <cstdint>

extern "C" std::int32_t DllRegisterServer()
{
    return 5;
}
