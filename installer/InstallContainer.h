// SPDX-License-Identifier: MIT
#pragma once

#include "installer/Component.h"
#include "installer/InstallTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class TCustomPathSpecifier;
class TFileContainer;
class TInstallObject;

// Broadcast codes sent down the tree to the children of registered type 2000 and more.
namespace broadcast {
inline constexpr int kAboutToInstall = -999;
inline constexpr int kStatus = -998;
inline constexpr int kReplacing = -997;
inline constexpr int kFinished = -996;
inline constexpr int kGoodInstall = -995;
inline constexpr int kBadInstall = -994;
inline constexpr int kNewDisk = -993;
inline constexpr int kContainerStarts = -992;
inline constexpr int kLinkGroupStarts = -991;
inline constexpr int kBeforeProcess = -990;
inline constexpr int kAfterProcess = -989;
inline constexpr int kDataReceived = -988;
inline constexpr int kRebootNeeded = -987;
inline constexpr int kBeforeReadArchiveInfo = -984;
inline constexpr int kAfterReadArchiveInfo = -983;
inline constexpr int kWelcome = -982;
inline constexpr int kBeforeInstall = -980;
inline constexpr int kAfterGoodInstall = -979;
inline constexpr int kAfterBadInstall = -978;
inline constexpr int kShowStatus = -974;
inline constexpr int kHideStatus = -973;
inline constexpr int kInstallShortcut = -970;
inline constexpr int kInstallLinkGroup = -969;
inline constexpr int kDestinationPage = -966;
} // namespace broadcast

// Event codes reported up the container chain.
namespace event {
inline constexpr int kFileInstalled = 1001;
inline constexpr int kFileAboutToInstall = 1002;
inline constexpr int kFileReplacing = 1003;
inline constexpr int kBeforeCompress = 1004;
inline constexpr int kAfterCompress = 1005;
inline constexpr int kBeforeCopy = 1006;
inline constexpr int kAfterCopy = 1007;
inline constexpr int kInstallProgress = 1008;
inline constexpr int kCompressProgress = 1009;
inline constexpr int kCopyProgress = 1010;
inline constexpr int kNewDisk = 1011;
inline constexpr int kContainerStarts = 1012;
inline constexpr int kContainerFinished = 1013;
inline constexpr int kDownloadProgress = 1014;
inline constexpr int kFileSkipped = 1015;
inline constexpr int kFileKept = 1016;
} // namespace event

// A node of the install tree: children sorted by registered type, a destination, include flags, install
// types, the walks and the broadcast.
class TInstallContainer : public Component
{
public:
    using NotifyEvent = std::function<void(TInstallContainer& container)>;
    static constexpr int kRegisteredType = 0;

    explicit TInstallContainer(ConfigurationForm* owner);
    ~TInstallContainer() override;

    std::string_view className() const override
    {
        return "TInstallContainer";
    }
    void Notification(Component* removed) override;

    // Children.
    int HelperCount() const noexcept
    {
        return static_cast<int>(m_children.size());
    }
    // IEInstallContainer for an index out of range.
    TInstallObject* Helpers(int index) const;
    std::vector<TInstallObject*> children() const;
    virtual void AddHelper(TInstallObject* object);
    virtual void RemoveHelper(TInstallObject* object);
    // The index-th child (from 0) of class T; none: IEInstallContainer naming T's registered type.
    template <typename T> T* Comp(int index) const
    {
        int seen = 0;
        for (const Child& child : m_children) {
            if (auto* match = dynamic_cast<T*>(child.object)) {
                if (seen++ == index) {
                    return match;
                }
            }
        }
        compFailed(index, T::kRegisteredType);
    }
    virtual int FileContainerCount() const;
    virtual TFileContainer* FileContainers(int index) const;

    // Published fields.
    bool Include = true;
    bool Processed = false;
    bool InstallWithParent = false;
    bool Uninstall = true;
    NotifyEvent OnBeforeProcess;
    NotifyEvent OnAfterProcess;
    NotifyEvent processHook; // unpublished; called before broadcast -999

    const std::string& DestDir() const noexcept
    {
        return m_destDir;
    }
    virtual void SetDestDir(std::string_view value);
    TCustomPathSpecifier* DestDirType() const noexcept
    {
        return m_destDirType;
    }
    // Outside loading the specifier first checks this object.
    virtual void SetDestDirType(TCustomPathSpecifier* specifier);
    TInstallTypeSet InstallTypes() const noexcept
    {
        return m_installTypes;
    }
    // The empty set is stored as {itFull}.
    void setInstallTypes(TInstallTypeSet types);
    int Order() const noexcept
    {
        return m_order;
    }
    // Outside loading the object is removed from its container and added again.
    void setOrder(int order);
    TInstallType CurrentInstallType = TInstallType::itFull;

    // Operations.
    virtual void ContainerDestroyed(TInstallContainer* container);
    virtual void ShowStatusMessage(std::string_view text);
    void HideStatusMessage();
    virtual void DoInformationEventControl(TInstallContainer* sender, int code, KitObject* po);
    virtual void ReceiveMessage(TInstallContainer* sender, int code, KitObject* po);
    // Whether ReceiveMessage does anything: only such children are called by a broadcast.
    virtual bool hearsBroadcasts() const
    {
        return false;
    }
    virtual std::string GetDestinationDir();
    // IEInstallContainer "Class must declare a registered type" here.
    virtual int RegisteredType() const;
    virtual void Install();
    virtual void InstallContents();
    virtual bool IsIncluded() const;
    virtual void AfterRestart()
    {
    }
    virtual void TranslateTexts()
    {
    }
    virtual void WriteUninstallInfo(const std::string& key)
    {
        (void)key;
    }
    // Broadcast to the direct children of registered type 2000 or more, in list order.
    void NotifyHelpers(TInstallContainer* sender, int code, KitObject* po);

protected:
    // The container above this one, if any.
    virtual TInstallContainer* parentContainer() const
    {
        return nullptr;
    }
    // Stores a destination specifier without its check (a constructor's default).
    void storeDestDirType(TCustomPathSpecifier* specifier) noexcept
    {
        m_destDirType = specifier;
    }

private:
    struct Child
    {
        TInstallObject* object;
        int type;
        bool first; // held at the front regardless of its type
    };
    [[noreturn]] void compFailed(int index, int componentType) const;

    std::vector<Child> m_children;
    std::vector<TInstallObject*> m_listeners; // children that hear broadcasts, in list order
    void rebuildListeners();
    std::string m_destDir;
    TCustomPathSpecifier* m_destDirType = nullptr;
    TInstallTypeSet m_installTypes{TInstallType::itFull, TInstallType::itDefault, TInstallType::itCompact};
    int m_order = -1;
};

// Sets the install type of this run on every container.
void SetCurrentInstallType(TInstallType type);

} // namespace quil
