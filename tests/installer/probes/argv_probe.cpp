// SPDX-License-Identifier: MIT
// Writes its arguments and working folder as JSON to the file ARGV_PROBE_OUT names (atomically, so that
// a test waiting for the file never reads half of it).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string json(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\') {
            out.push_back('\\');
        }
        out.push_back(*p);
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    const char* out = std::getenv("ARGV_PROBE_OUT");
    if (out == nullptr) {
        return 2;
    }
    std::string text = "{\"argv\": [";
    for (int i = 0; i < argc; ++i) {
        text += (i > 0 ? ", " : "") + json(argv[i]);
    }
    char cwd[4096] = "";
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        cwd[0] = '\0';
    }
    text += "], \"cwd\": " + json(cwd) + "}\n";
    const std::string temp = std::string(out) + ".part";
    FILE* file = std::fopen(temp.c_str(), "w");
    if (file == nullptr) {
        return 1;
    }
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return std::rename(temp.c_str(), out) == 0 ? 0 : 1;
}
