#pragma once
// One tower tech the player owns, with the forge values of its 20 weapon slots.
#include <array>
#include <cstdint>
#include <string>

struct TechModel {
    static constexpr size_t kSlots = 20;

    int32_t m_tech_type = 0;
    int32_t m_tech_level = 0;
    // Slot position p (1..20) is element p - 1.
    std::array<int32_t, kSlots> m_tech_value{};

    TechModel() = default;
    TechModel(int32_t type, int32_t level) : m_tech_type(type), m_tech_level(level) {}

    int32_t SumTechValue() const;
    int32_t ForgeLevel() const;  // values above 0
    std::string ToString() const {
        return "(" + std::to_string(m_tech_type) + "," + std::to_string(m_tech_level) + ")";
    }
};

inline int32_t TechModel::SumTechValue() const {
    int64_t sum = 0;
    for (int32_t v : m_tech_value) sum += v;
    return static_cast<int32_t>(sum);
}

inline int32_t TechModel::ForgeLevel() const {
    int32_t n = 0;
    for (int32_t v : m_tech_value) n += v > 0 ? 1 : 0;
    return n;
}
