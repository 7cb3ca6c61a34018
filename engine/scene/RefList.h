#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine
{
// The members of a per-frame subsystem (the drawables of the renderer, the animators of the
// animation system), kept in the order they joined as weak handles, so a member destroyed without
// leaving simply drops out.
//
// A Pass walks the members there were when it began, without copying the list: members may join
// or leave while it lasts (a member's own callbacks often do). One that leaves is still offered
// to the pass, as it would be from a copy, and is gone from the next pass; one that joins waits
// for the next pass.
template <typename T>
class RefList
{
public:
    void Add(T& item)
    {
        for (Entry& e : m_entries)
            if (e.ref.Get() == &item)
            {
                e.member = true;
                return;
            }
        m_entries.push_back(Entry{Ref<T>(&item), true});
    }

    void Remove(T& item)
    {
        for (Entry& e : m_entries)
            if (e.ref.Get() == &item) e.member = false;
        if (m_passes == 0) Compact();
    }

    class Pass
    {
    public:
        explicit Pass(RefList& list) : m_list(list), m_count(list.m_entries.size()) { ++list.m_passes; }
        ~Pass()
        {
            if (--m_list.m_passes == 0) m_list.Compact();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // Entries are reached by index: a member joining meanwhile may move the storage.
        template <typename F> void ForEach(F&& f) const
        {
            for (size_t i = 0; i < m_count; ++i)
                if (T* item = m_list.m_entries[i].ref.Get()) f(*item);
        }

    private:
        RefList& m_list;
        size_t m_count;
    };

private:
    struct Entry
    {
        Ref<T> ref;
        bool member;
    };

    void Compact()
    {
        std::erase_if(m_entries, [](const Entry& e) { return !e.member || !e.ref; });
    }

    std::vector<Entry> m_entries;
    int m_passes = 0;
};
} // namespace engine
