#pragma once
// The map of a generated record's `*Record(key)` field: element records by key, in wire order
// (insertion order; a key entered again keeps its place), in one contiguous block.
//
// It reads like base::OrderedMap (tsl::ordered_map): iterators give `const std::pair<Key, V>&`,
// `it.key()` and `it.value()` (the value, changeable through a non-const iterator), and find, at,
// operator[], contains, count, insert_or_assign, erase. What differs: an empty map holds no memory,
// a map of up to kLinear elements is one allocation and is searched in order, a larger one adds a
// hash index; erasing moves the later elements, and adding one may move them all, so keep keys or
// copies of values (shared pointers), not references, across changes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace sproto {

template <class Key, class Record>
class RecordMap {
public:
    using key_type = Key;
    using mapped_type = std::shared_ptr<Record>;
    using value_type = std::pair<Key, mapped_type>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;

    // Maps this small have no index.
    static constexpr size_type kLinear = 8;

    template <bool kConst>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = RecordMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;
        using Element = std::conditional_t<kConst, const value_type, value_type>;

        Iterator() = default;
        explicit Iterator(Element* at) : m_at(at) {}
        // A non-const iterator converts to a const one.
        template <bool kOther>
            requires(kConst && !kOther)
        Iterator(const Iterator<kOther>& other) : m_at(other.m_at) {}

        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        const Key& key() const { return m_at->first; }
        auto& value() const { return m_at->second; }

        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_at++); }
        Iterator& operator--() {
            --m_at;
            return *this;
        }
        Iterator operator--(int) { return Iterator(m_at--); }
        template <bool kOther>
        bool operator==(const Iterator<kOther>& other) const {
            return m_at == other.m_at;
        }

    private:
        template <bool>
        friend class Iterator;
        friend class RecordMap;
        Element* m_at = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return iterator(m_values.data()); }
    iterator end() { return iterator(m_values.data() + m_values.size()); }
    const_iterator begin() const { return const_iterator(m_values.data()); }
    const_iterator end() const { return const_iterator(m_values.data() + m_values.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    bool empty() const { return m_values.empty(); }
    size_type size() const { return m_values.size(); }
    void clear() {
        m_values.clear();
        m_index.clear();
    }
    // Room for n elements, so that adding them moves nothing.
    void reserve(size_type n) {
        m_values.reserve(n);
        if (n > kLinear && m_index.size() < SlotsFor(n)) Reindex(SlotsFor(n));
    }

    iterator find(const Key& key) { return At(Position(key)); }
    const_iterator find(const Key& key) const { return At(Position(key)); }
    bool contains(const Key& key) const { return Position(key) != m_values.size(); }
    size_type count(const Key& key) const { return contains(key) ? 1 : 0; }
    mapped_type& at(const Key& key) { return const_cast<mapped_type&>(static_cast<const RecordMap&>(*this).at(key)); }
    const mapped_type& at(const Key& key) const {
        size_type position = Position(key);
        if (position == m_values.size()) throw std::out_of_range("no such key in the record map");
        return m_values[position].second;
    }

    // The value of key; a key not yet present is entered at the end with a null value.
    mapped_type& operator[](const Key& key) {
        return Enter(key, [] { return mapped_type(); }).first->second;
    }

    // Replaces the value of a present key (which keeps its place), else enters it at the end.
    std::pair<iterator, bool> insert_or_assign(Key key, mapped_type value) {
        auto [at, fresh] = Enter(std::move(key), [&] { return std::move(value); });
        if (!fresh) at->second = std::move(value);
        return {iterator(at), fresh};
    }

    size_type erase(const Key& key) {
        size_type at = Position(key);
        if (at == m_values.size()) return 0;
        EraseAt(at);
        return 1;
    }
    iterator erase(const_iterator it) {
        size_type at = static_cast<size_type>(it.m_at - m_values.data());
        EraseAt(at);
        return At(at);
    }

    // Same elements in the same order.
    friend bool operator==(const RecordMap& a, const RecordMap& b) { return a.m_values == b.m_values; }

private:
    // Index slots hold a position + 1, 0 when free; at least twice as many slots as elements.
    static size_type SlotsFor(size_type n) {
        size_type slots = 16;
        while (slots < 2 * n) slots *= 2;
        return slots;
    }
    size_type Slot(const Key& key) const {
        // Fibonacci hashing spreads keys that share their low bits (ids in steps of 1000).
        uint64_t h = static_cast<uint64_t>(std::hash<Key>()(key)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<size_type>(h >> 32) & (m_index.size() - 1);
    }
    void Reindex(size_type slots) {
        m_index.assign(slots, 0);
        for (size_type i = 0; i < m_values.size(); ++i) Place(i);
    }
    void Place(size_type position) {
        size_type s = Slot(m_values[position].first);
        while (m_index[s] != 0) s = (s + 1) & (m_index.size() - 1);
        m_index[s] = static_cast<uint32_t>(position + 1);
    }

    // The element's position, or size() when absent.
    size_type Position(const Key& key) const {
        if (m_index.empty()) {
            for (size_type i = 0; i < m_values.size(); ++i) {
                if (m_values[i].first == key) return i;
            }
            return m_values.size();
        }
        for (size_type s = Slot(key);; s = (s + 1) & (m_index.size() - 1)) {
            uint32_t at = m_index[s];
            if (at == 0) return m_values.size();
            if (m_values[at - 1].first == key) return at - 1;
        }
    }
    iterator At(size_type position) { return iterator(m_values.data() + position); }
    const_iterator At(size_type position) const { return const_iterator(m_values.data() + position); }

    // The element of key, entered at the end with make() when absent; true when it was entered.
    template <class K, class Make>
    std::pair<value_type*, bool> Enter(K&& key, Make&& make) {
        size_type at = Position(key);
        if (at != m_values.size()) return {&m_values[at], false};
        m_values.emplace_back(std::forward<K>(key), make());
        if (!m_index.empty() && m_index.size() >= SlotsFor(m_values.size())) {
            Place(at);
        } else if (m_values.size() > kLinear) {
            Reindex(SlotsFor(m_values.size()));
        }
        return {&m_values[at], true};
    }
    void EraseAt(size_type position) {
        m_values.erase(m_values.begin() + static_cast<difference_type>(position));
        if (m_values.size() > kLinear) {
            Reindex(SlotsFor(m_values.size()));
        } else {
            m_index.clear();
        }
    }

    std::vector<value_type> m_values;
    std::vector<uint32_t> m_index;  // empty while the map is small
};

}  // namespace sproto
