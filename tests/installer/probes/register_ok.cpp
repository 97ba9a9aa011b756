// SPDX-License-Identifier: MIT
// A self-registering library: DllRegisterServer leaves a marker in the current folder and succeeds.
#include <cstdint>
#include <cstdio>

extern "C" std::int32_t DllRegisterServer()
{
    if (FILE* marker = std::fopen("registered.marker", "w")) {
        std::fclose(marker);
    }
    return 0;
}
