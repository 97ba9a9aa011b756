// SPDX-License-Identifier: MIT
#include "installer/DialogRegistry.h"

#include "installer/Exceptions.h"
#include "installer/InstallerState.h"

#include <algorithm>

namespace quil {

// Keeps the run's lists of form kinds, each paired with the dialog that shows it, and hands out
// their entries. Dialogs register and withdraw through Add and Remove on the list that
// formRegistry picks; readers go through BIFListEntry, which checks the list, the index and the
// slot in that order.
void TBIFList::Add(const FormKind& formClass, TCustomBaseInstallDlg* dialog)
{
    Items.push_back(std::make_unique<TBIFEntry>(TBIFEntry{&formClass, dialog, 0}));
}

void TBIFList::Remove(const TCustomBaseInstallDlg* dialog)
{
    std::erase_if(Items, [dialog](const std::unique_ptr<TBIFEntry>& entry) {
        // An empty slot is passed over and stays, so that it is not dereferenced here.
        return entry != nullptr && entry->Dialog == dialog;
    });
}

TBIFList* formRegistry(FormRegistry which)
{
    InstallerState& state = installer();
    switch (which) {
    case FormRegistry::Pages:
        return state.WizardPageForms.get();
    case FormRegistry::Progress:
        return state.ProgressForms.get();
    case FormRegistry::ChangeDisk:
        return state.ChangeDiskForms.get();
    case FormRegistry::None:
        break;
    }
    return nullptr;
}

const TBIFEntry& BIFListEntry(const TBIFList* list, int index)
{
    if (list == nullptr) {
        throw PlainException("The BIFList is NIL");
    }
    // The count is signed, so a negative index is caught before the cast to size_t would turn it
    // into a huge one.
    if (index < 0 || index >= list->Count()) {
        throw PlainException("%d is an invalid index in the BIFList", {static_cast<long long>(index)});
    }
    const std::unique_ptr<TBIFEntry>& entry = list->Items[static_cast<std::size_t>(index)];
    if (entry == nullptr) {
        throw PlainException("The %d 'th entry in the BIFList is NIL", {static_cast<long long>(index)});
    }
    return *entry;
}

} // namespace quil
