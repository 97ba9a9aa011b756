// SPDX-License-Identifier: MIT
// Writes its arguments and working folder, and with ARGV_PROBE_FOLDER=1 the entries of its own folder (name,
// mode, modification time), as JSON to the file ARGV_PROBE_OUT names (atomically, so that a test waiting for
// the file never reads half of it). ARGV_PROBE_EXIT gives its exit code; ARGV_PROBE_SIGNAL ends it with that signal
// instead.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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
    text += "], \"cwd\": " + json(cwd);
    if (std::getenv("ARGV_PROBE_FOLDER") == nullptr) {
        text += "}\n";
    } else {
        // Its own folder: the folder's mode, then each entry's.
        char self[4096] = "";
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        std::string folder = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
        folder = folder.substr(0, folder.rfind('/'));
        struct stat st
        {
        };
        text += ", \"folder_mode\": " + std::to_string(stat(folder.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0);
        text += ", \"entries\": {";
        if (DIR* listing = opendir(folder.c_str())) {
            bool first = true;
            while (const dirent* entry = readdir(listing)) {
                const std::string name = entry->d_name;
                if (name == "." || name == ".." || stat((folder + "/" + name).c_str(), &st) != 0) {
                    continue;
                }
                text += (first ? "" : ", ") + json(name.c_str()) + ": [" + std::to_string(st.st_mode & 0777) + ", " +
                        std::to_string(st.st_mtime) + "]";
                first = false;
            }
            closedir(listing);
        }
        text += "}}\n";
    }
    const std::string temp = std::string(out) + ".part";
    FILE* file = std::fopen(temp.c_str(), "w");
    if (file == nullptr) {
        return 1;
    }
    std::fputs(text.c_str(), file);
    std::fclose(file);
    if (std::rename(temp.c_str(), out) != 0) {
        return 1;
    }
    if (const char* signal = std::getenv("ARGV_PROBE_SIGNAL"); signal != nullptr) {
        std::signal(std::atoi(signal), SIG_DFL);
        std::raise(std::atoi(signal));
    }
    const char* code = std::getenv("ARGV_PROBE_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
