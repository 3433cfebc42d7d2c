// The records' map type against a plain list of pairs searched in order: the same elements in the
// same order after any mix of changes, across the size where it starts and stops keeping an index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "protocol/SprotoMap.h"
#include "tests/protocol/TestRecords.h"
#include "tests/protocol/schema/sprototest.h"

namespace {

using prototest::Item;

template <class Key>
class Model {
public:
    using Pairs = std::vector<std::pair<Key, std::shared_ptr<Item>>>;

    auto Find(const Key& key) {
        return std::find_if(m_pairs.begin(), m_pairs.end(), [&](const auto& p) { return p.first == key; });
    }
    void Assign(const Key& key, std::shared_ptr<Item> value) {
        auto it = Find(key);
        if (it == m_pairs.end()) {
            m_pairs.emplace_back(key, std::move(value));
        } else {
            it->second = std::move(value);
        }
    }
    bool Erase(const Key& key) {
        auto it = Find(key);
        if (it == m_pairs.end()) return false;
        m_pairs.erase(it);
        return true;
    }
    const Pairs& pairs() const { return m_pairs; }

private:
    Pairs m_pairs;
};

template <class Key>
void ExpectSame(const sproto::RecordMap<Key, Item>& map, const Model<Key>& model) {
    ASSERT_EQ(map.size(), model.pairs().size());
    size_t i = 0;
    for (auto it = map.begin(); it != map.end(); ++it, ++i) {
        EXPECT_EQ(it.key(), model.pairs()[i].first);
        EXPECT_EQ(it.value(), model.pairs()[i].second);
    }
    for (const auto& [key, value] : model.pairs()) {
        auto found = map.find(key);
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->second, value);
        EXPECT_EQ(map.at(key), value);
        EXPECT_TRUE(map.contains(key));
    }
}

template <class Key, class MakeKey>
void RunAgainstModel(MakeKey makeKey, uint32_t seed) {
    std::mt19937 random(seed);
    sproto::RecordMap<Key, Item> map;
    Model<Key> model;
    for (int step = 0; step < 3000; ++step) {
        // Keys from a pool of 40, so that maps grow past the index size, repeat keys and shrink.
        Key key = makeKey(static_cast<int>(random() % 40));
        auto value = std::make_shared<Item>();
        value->id(step);
        switch (random() % 6) {
            case 0:
            case 1: {
                auto [it, fresh] = map.insert_or_assign(key, value);
                EXPECT_EQ(fresh, model.Find(key) == model.pairs().end());
                EXPECT_EQ(it.key(), key);
                model.Assign(key, value);
                break;
            }
            case 2:
                map[key] = value;
                model.Assign(key, value);
                break;
            case 3: EXPECT_EQ(map.erase(key), model.Erase(key) ? 1u : 0u); break;
            case 4: {
                // Erasing at an iterator gives the element that followed.
                auto it = map.find(key);
                if (it == map.end()) break;
                auto after = model.Find(key) + 1;
                std::shared_ptr<Item> following = after == model.pairs().end() ? nullptr : after->second;
                auto next = map.erase(it);
                model.Erase(key);
                EXPECT_EQ(next == map.end() ? nullptr : next.value(), following);
                break;
            }
            default:
                if (random() % 50 == 0) {
                    map.clear();
                    model = Model<Key>();
                }
                break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(map, model));
    }
    // A copy is the same map and independent of it.
    sproto::RecordMap<Key, Item> copy = map;
    EXPECT_TRUE(copy == map);
    copy[makeKey(1000)] = nullptr;
    EXPECT_FALSE(map.contains(makeKey(1000)));
    ExpectSame(map, model);
}

TEST(SprotoRecordMap, AgreesWithAPlainListOfPairs) {
    RunAgainstModel<int64_t>([](int k) { return int64_t{1000} * k; }, 1);
    RunAgainstModel<std::string>([](int k) { return "key" + std::to_string(k); }, 2);
}

TEST(SprotoRecordMap, AbsentKeys) {
    sproto::RecordMap<int64_t, Item> map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(3), map.end());
    EXPECT_EQ(map.count(3), 0u);
    EXPECT_THROW(map.at(3), std::out_of_range);
    EXPECT_EQ(map[3], nullptr);  // entered with a null value
    EXPECT_EQ(map.count(3), 1u);
    map.reserve(100);  // an index before any element
    EXPECT_EQ(map.find(4), map.end());
    EXPECT_EQ(map[4], nullptr);
    EXPECT_EQ(map.size(), 2u);
}

}  // namespace
