#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/prefs/Preferences.h"
#include "core/save/SaveDataManager.h"
#include "util/Services.h"
#include "util/ListExtensions.h"

namespace VLGameplay
{
// A scene singleton holding a list of items and a current index that persists. A concrete
// accessor names where its index lives by overriding the three Set.../UseBuckets operations.
template <typename TSelf, typename TItem>
class Accessor : public VLCore::SceneSingleton<TSelf>
{
public:
    void Init() override
    {
        m_saveKey = SetIndexSaveKey();
        m_saveSubKey = SetIndexSaveSubKey();
        m_useBuckets = UseBuckets();
    }
    virtual std::string SetIndexSaveKey() { return ""; }
    virtual std::string SetIndexSaveSubKey() { return ""; }
    virtual bool UseBuckets() { return false; }

    void SetList(std::vector<TItem> list) { m_list = std::move(list); }
    void Add(const std::vector<TItem>& items) { m_list.insert(m_list.end(), items.begin(), items.end()); }
    void Add(const TItem& item) { m_list.push_back(item); }
    void Remove(const std::vector<TItem>& items)
    {
        for (const TItem& item : items) Remove(item);
    }
    void Remove(const TItem& item)
    {
        auto it = std::find(m_list.begin(), m_list.end(), item);
        if (it != m_list.end()) m_list.erase(it);
    }
    TItem GetRandom() const { return ListExtensions::GetRandom(m_list); }

    int GetIndex(int defaultValue) const
    {
        if (m_useBuckets)
        {
            VLCore::SaveDataManager* store = Services::Store();
            return store ? store->GetInt(m_saveKey, m_saveSubKey, defaultValue) : defaultValue;
        }
        return engine::Preferences::Shared().GetInt(m_saveKey + m_saveSubKey, defaultValue);
    }
    void SetIndex(int value)
    {
        if (m_useBuckets)
        {
            if (VLCore::SaveDataManager* store = Services::Store()) store->SetInt(m_saveKey, m_saveSubKey, value);
        }
        else engine::Preferences::Shared().SetInt(m_saveKey + m_saveSubKey, value);
    }
    void IncrementIndex(int increment) { SetIndex(GetIndex(0) + increment); }
    TItem GetCurrent() const { return Get(GetIndex(0)); }
    const std::vector<TItem>& GetList() const { return m_list; }

    // Looping wraps the index (over the whole list, or back by the last m_loopLastX items);
    // otherwise m_clamp keeps it at the last item. An empty list, or a loop step below 1 other
    // than -1, has no item to give: it is refused instead of looping forever.
    TItem Get(int index) const
    {
        const int count = int(m_list.size());
        if (count == 0) throw std::logic_error("accessor list is empty");
        if (m_loop)
        {
            if (m_loopLastX != -1 && m_loopLastX < 1) throw std::logic_error("accessor loop step must be -1 or at least 1");
            if (m_loopLastX == -1) index %= count;
            while (index > count - 1) index -= m_loopLastX;
            index = std::clamp(index, 0, count - 1);
        }
        else if (m_clamp)
            index = std::min(index, count - 1);
        // Below zero or past the end without clamping there is no item either.
        if (index < 0 || index >= count) throw std::out_of_range("accessor index " + std::to_string(index));
        return m_list[size_t(index)];
    }

    std::vector<TItem> m_list;
    bool m_clamp = false;
    bool m_loop = true;
    int m_loopLastX = -1;
    std::string m_saveKey;
    std::string m_saveSubKey;
    bool m_useBuckets = false;
};
} // namespace VLGameplay
