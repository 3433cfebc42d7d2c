#pragma once
// The tags a battle unit carries, counted so that every source (its row, buffs, skill actions, map
// events) can add a tag and each removal undoes one addition; plus the required-tags, excluded-tags
// and team tests of target filters. `Tag` is a plain 32-bit flag set (crystal grades of a check
// point), unrelated to the counted set.
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

class Unit;

class Tag {
public:
    uint32_t value = 0;

    Tag() = default;
    explicit Tag(uint32_t v) : value(v) {}

    bool HasTag(uint32_t tag) const { return (value & tag) != 0; }
    void AddTag(uint32_t tag) { value |= tag; }
    void RemoveTag(uint32_t tag) { value &= ~tag; }
};

// Tag id -> count in ascending tag order, in one block: a unit carries a handful of tags and the
// target filters ask for them in every search, so a sorted list beats a tree. Reads like the
// std::map it stands for (the same order, so the synced state is written the same).
class TagCounts {
public:
    using value_type = std::pair<int32_t, int32_t>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    // The pairs in one block, for a check of their raw bytes.
    const value_type* data() const { return m_items.data(); }

    iterator find(int32_t tag) {
        const iterator it = LowerBound(tag);
        return it != m_items.end() && it->first == tag ? it : m_items.end();
    }
    const_iterator find(int32_t tag) const { return const_cast<TagCounts*>(this)->find(tag); }
    size_t count(int32_t tag) const {
        // The low tags (most of those asked for) answer from their bits without the search.
        if (tag >= 0 && tag < 64) return (m_low >> tag) & 1;
        return find(tag) != end() ? 1 : 0;
    }
    // The count of `tag`, made 0 when absent.
    int32_t& operator[](int32_t tag) {
        iterator it = LowerBound(tag);
        if (it == m_items.end() || it->first != tag) {
            // Room for a unit's usual tags at the first one, instead of growing 1, 2, 4, 8.
            if (m_items.capacity() == 0) {
                m_items.reserve(kFirstRoom);
                it = m_items.begin();
            }
            it = m_items.insert(it, {tag, 0});
            if (tag >= 0 && tag < 64) m_low |= uint64_t{1} << tag;
        }
        return it->second;
    }
    // Throws std::out_of_range when absent.
    const int32_t& at(int32_t tag) const {
        const const_iterator it = find(tag);
        if (it == end()) throw std::out_of_range("TagCounts::at");
        return it->second;
    }
    iterator erase(iterator it) {
        Forget(it->first);
        return m_items.erase(it);
    }
    size_t erase(int32_t tag) {
        const iterator it = find(tag);
        if (it == m_items.end()) return 0;
        erase(it);
        return 1;
    }

private:
    static constexpr size_t kFirstRoom = 8;

    void Forget(int32_t tag) {
        if (tag >= 0 && tag < 64) m_low &= ~(uint64_t{1} << tag);
    }

    iterator LowerBound(int32_t tag) {
        return std::lower_bound(m_items.begin(), m_items.end(), tag,
                                [](const value_type& item, int32_t t) { return item.first < t; });
    }

    std::vector<value_type> m_items;
    uint64_t m_low = 0;  // bit t set while tag t (0 <= t < 64) is listed: the keys are changed only above
};

class TagMrg {
public:
    const Unit* unit = nullptr;
    TagCounts Tags;  // tag id -> count, every present count at least 1

    // Tag groups of the team test: fighting style, monster rank, unit kind.
    static const std::map<int32_t, int32_t>& Tag2Group();
    static const std::map<int32_t, std::vector<int32_t>>& GroupTags();

    explicit TagMrg(const Unit* owner = nullptr) : unit(owner) {}

    bool HasTag(int32_t tag) const { return Tags.count(tag) != 0; }
    bool HasTags(const std::vector<int32_t>& tags) const;
    // Whether an exclusion list rules this unit out for an action of `source`.
    bool HasExceptTags(const std::vector<int32_t>& tags, const Unit* source) const;
    bool IsTeam(const std::vector<int32_t>& teams) const;
    void AddTags(const std::vector<int32_t>& tags);
    void RemoveTags(const std::vector<int32_t>& tags);
    void CleanTags(const std::vector<int32_t>& tags);
};
