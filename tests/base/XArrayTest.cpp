#include "base/XArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Fix64.h"

namespace {

// Elements are written as a name letter and a key digit ("A1 B0"); the comparison reads keys only.
struct Item {
    char name;
    int key;
};

std::vector<Item> Parse(const std::string& text) {
    std::vector<Item> items;
    for (size_t i = 0; i + 1 < text.size(); i += 3) items.push_back({text[i], text[i + 1] - '0'});
    return items;
}

std::string Text(const std::vector<Item>& items) {
    std::string text;
    for (const Item& it : items) {
        if (!text.empty()) text += ' ';
        text += it.name;
        text += static_cast<char>('0' + it.key);
    }
    return text;
}

int32_t ByKey(const Item& a, const Item& b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); }

std::string Sorted(const std::string& text) {
    std::vector<Item> items = Parse(text);
    XArray::XSort(items, ByKey);
    return Text(items);
}

TEST(XArrayTest, EqualKeysEndWhereTheStepsLeaveThem) {
    struct Case {
        const char* input;
        const char* sorted;
    };
    const Case cases[] = {
        {"A1 B1 C0", "C0 A1 B1"},
        {"A1 B0 C1", "B0 C1 A1"},
        {"A2 B1 C2 D1 E2", "D1 B1 E2 A2 C2"},
        {"A5 B3 C5 D1 E3 F5 G1", "G1 D1 E3 B3 A5 F5 C5"},
        {"A1 B0", "B0 A1"},
        {"A0 B1", "A0 B1"},
        {"A1 B1", "B1 A1"},  // equal pair: the partition exchanges its two slots
        {"A7", "A7"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.input), c.sorted) << c.input;
}

TEST(XArrayTest, FortyElementsWithFewKeysKeepTheirPinnedOrder) {
    // Several partition rounds and recursions; the order of equal keys was worked out separately
    // by following the steps of the sort one by one.
    const int keys[40] = {0, 1, 1, 3, 2, 1, 1, 0, 3, 2, 2, 3, 3, 2, 0, 0, 1, 2, 2, 2,
                          2, 2, 1, 2, 2, 1, 1, 0, 1, 0, 1, 0, 2, 3, 3, 1, 2, 2, 1, 0};
    const int expected[40] = {15, 14, 7,  39, 31, 29, 27, 0,  1, 28, 16, 30, 22, 25, 2,  26, 35, 38, 6,  5,
                              19, 37, 32, 36, 24, 4,  17, 13, 9, 10, 23, 21, 20, 18, 11, 8,  33, 3,  12, 34};
    std::vector<std::pair<int, int>> items;  // (name, key)
    for (int i = 0; i < 40; ++i) items.emplace_back(i, keys[i]);
    XArray::XSort(items, [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        return a.second < b.second ? -1 : (a.second > b.second ? 1 : 0);
    });
    for (int i = 0; i < 40; ++i) EXPECT_EQ(items[i].first, expected[i]) << "slot " << i;
}

TEST(XArrayTest, HeapsortOrderOfEqualKeys) {
    using Helper = XArray::ArraySortHelper<Item, int32_t (*)(const Item&, const Item&)>;
    std::vector<Item> items = Parse("A2 B1 C2 D1 E2");
    Helper::Heapsort(items.data(), 0, 4, &ByKey);
    EXPECT_EQ(Text(items), "B1 D1 C2 E2 A2");
    // A depth limit of 0 hands the range to the heap sort straight away.
    items = Parse("A2 B1 C2 D1 E2");
    Helper::DepthLimitedQuickSort(items.data(), 0, 4, &ByKey, 0);
    EXPECT_EQ(Text(items), "B1 D1 C2 E2 A2");
}

TEST(XArrayTest, TwoElementsSwapOnlyInTheSecondStep) {
    // Count the comparisons: the first SwapIfGreater compares a slot with itself and is skipped.
    int compares = 0;
    const auto counting = [&](const Item& a, const Item& b) {
        ++compares;
        return ByKey(a, b);
    };
    std::vector<Item> items = Parse("A1 B0");
    XArray::XSort(items.data(), 0, 2, counting);
    EXPECT_EQ(Text(items), "B0 A1");
    // (left, right), (middle, right) with middle = left, then one compare in the scan from the left
    // and two in the scan from the right.
    EXPECT_EQ(compares, 5);
}

// A reference order check over many arrays: the result must be sorted and a permutation.
TEST(XArrayTest, SortsLargeArraysIncludingTheHeapSortFallback) {
    uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int size : {3, 4, 10, 17, 100, 1000, 5000}) {
        for (int range : {2, 10, 1000000}) {
            std::vector<int64_t> values;
            for (int i = 0; i < size; ++i) values.push_back(static_cast<int64_t>(next() % range) - range / 2);
            std::vector<Fix64> keys;
            for (int64_t v : values) keys.push_back(Fix64::FromRaw(v));
            XArray::XSort(keys, [](const Fix64& a, const Fix64& b) { return a.CompareTo(b); });
            for (size_t i = 1; i < keys.size(); ++i) ASSERT_LE(keys[i - 1], keys[i]) << size << " " << range;
            int64_t sumIn = 0, sumOut = 0, xorIn = 0, xorOut = 0;
            for (size_t i = 0; i < values.size(); ++i) {
                sumIn += values[i];
                xorIn ^= values[i] * 2654435761;
                sumOut += keys[i].RawValue();
                xorOut ^= keys[i].RawValue() * 2654435761;
            }
            EXPECT_EQ(sumIn, sumOut);
            EXPECT_EQ(xorIn, xorOut);
        }
    }
    // Small depth limits hand inner ranges to the heap sort after one, two or three rounds.
    using Helper = XArray::ArraySortHelper<int, int32_t (*)(const int&, const int&)>;
    const auto byInt = +[](const int& a, const int& b) -> int32_t { return a < b ? -1 : (a > b ? 1 : 0); };
    for (int32_t depth : {1, 2, 3}) {
        std::vector<int> values;
        for (int i = 0; i < 500; ++i) values.push_back(static_cast<int>(next() % 50));
        Helper::DepthLimitedQuickSort(values.data(), 0, 499, byInt, depth);
        for (size_t i = 1; i < values.size(); ++i) ASSERT_LE(values[i - 1], values[i]) << depth;
    }
}

TEST(XArrayTest, SortsReferencesByTheirTargets) {
    std::vector<std::shared_ptr<Item>> refs;
    for (const Item& it : Parse("A2 B1 C2 D1 E2")) refs.push_back(std::make_shared<Item>(it));
    XArray::XSort(refs, [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) { return ByKey(*a, *b); });
    std::vector<Item> out;
    for (const auto& r : refs) out.push_back(*r);
    EXPECT_EQ(Text(out), "D1 B1 E2 A2 C2");
}

TEST(XArrayTest, RangesAndMissingComparison) {
    std::vector<Item> items = Parse("A3 B2 C1 D0");
    XArray::XSort(items, 1, 3, &ByKey);  // [1, 3] only
    EXPECT_EQ(Text(items), "A3 D0 C1 B2");
    items = Parse("A3 B2 C1 D0");
    XArray::XSort(items, 2, 3, &ByKey);  // past the end: untouched
    XArray::XSort(items, -1, 2, &ByKey);
    XArray::XSort(items, std::function<int32_t(const Item&, const Item&)>());
    XArray::XSort(items, static_cast<int32_t (*)(const Item&, const Item&)>(nullptr));
    EXPECT_EQ(Text(items), "A3 B2 C1 D0");
}

TEST(XArrayTest, BrokenComparisonStaysInsideTheArray) {
    // Never 0, not even for an element against itself: the scans must still stop at the ends.
    std::vector<int> values;
    for (int i = 0; i < 300; ++i) values.push_back(i % 7);
    std::vector<int> copy = values;
    XArray::XSort(values.data(), 0, static_cast<int32_t>(values.size()), [](const int&, const int&) { return -1; });
    XArray::XSort(copy.data(), 0, static_cast<int32_t>(copy.size()), [](const int&, const int&) { return 1; });
    EXPECT_EQ(values.size(), 300u);
}

}  // namespace
