// SPDX-License-Identifier: MIT
#pragma once

#include "core/Error.h"
#include "core/ScopedPort.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quil::test {

// Registry files that refuse (QuilError(Io)) what a test tells them to: every change at or below a key of
// one file, or the next save of one file. Installed for the lifetime of the object.
class RefusingRegistry : public RegistryFiles
{
public:
    RefusingRegistry() : m_installed(*this)
    {
    }

    void refuseBelow(const std::filesystem::path& file, std::string_view keyPrefix)
    {
        m_refused.emplace_back(file, normaliseRegistryKey(keyPrefix));
    }
    void failNextSave(const std::filesystem::path& file)
    {
        m_failingSaves.push_back(file);
    }

    void beforeChange(const std::filesystem::path& file, std::string_view normalisedKey, bool wholeTree) override
    {
        for (const auto& [refusedFile, prefix] : m_refused) {
            // A change of a whole tree removes the subkeys too, so a refused key below it refuses it.
            if (refusedFile == file && (registryKeyAtOrBelow(normalisedKey, prefix) ||
                                        (wholeTree && registryKeyAtOrBelow(prefix, normalisedKey)))) {
                raise(ErrorCode::Io, "the registry refuses to change " + std::string(normalisedKey));
            }
        }
    }
    void save(const std::filesystem::path& file, std::string_view text, std::optional<FileStamp>* placed) override
    {
        if (const auto failing = std::find(m_failingSaves.begin(), m_failingSaves.end(), file);
            failing != m_failingSaves.end()) {
            m_failingSaves.erase(failing);
            raise(ErrorCode::Io, "cannot write " + file.string() + ": refused");
        }
        RegistryFiles::save(file, text, placed);
    }

private:
    std::vector<std::pair<std::filesystem::path, std::string>> m_refused;
    std::vector<std::filesystem::path> m_failingSaves;
    ScopedPort<RegistryFiles> m_installed;
};

} // namespace quil::test
