#pragma once
// The tags a battle unit carries, counted so that every source (its row, buffs, skill actions, map
// events) can add a tag and each removal undoes one addition; plus the required-tags, excluded-tags
// and team tests of target filters. `Tag` is a plain 32-bit flag set (crystal grades of a check
// point), unrelated to the counted set.
#include <cstdint>
#include <map>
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

class TagMrg {
public:
    const Unit* unit = nullptr;
    std::map<int32_t, int32_t> Tags;  // tag id -> count, every present count at least 1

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
