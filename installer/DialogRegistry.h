// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quil {

struct FormKind;
class TCustomBaseInstallDlg;

// An entry of a form registry: a form kind, the dialog that shows it (or none) and a number that is
// always 0.
struct TBIFEntry
{
    const FormKind* FormClass = nullptr;
    TCustomBaseInstallDlg* Dialog = nullptr;
    int Number = 0;
};

// The registry of wizard pages (or of progress or change-disk forms), in registration order.
class TBIFList
{
public:
    void Add(const FormKind& formClass, TCustomBaseInstallDlg* dialog);
    // Drops the entries of that dialog.
    void Remove(const TCustomBaseInstallDlg* dialog);
    int Count() const noexcept
    {
        return static_cast<int>(Items.size());
    }
    // A slot may be empty.
    std::vector<std::unique_ptr<TBIFEntry>> Items;
};

using TDCFEntry = TBIFEntry;
class TDCFList : public TBIFList
{
};

// The run's registries (InstallerState holds them).
enum class FormRegistry : std::uint8_t { None, Pages, Progress, ChangeDisk };
// The registry of the run, or null when it has none.
TBIFList* formRegistry(FormRegistry which);

// The entry at index of a registry that may be missing; each fault raises its own text.
const TBIFEntry& BIFListEntry(const TBIFList* list, int index);

} // namespace quil
