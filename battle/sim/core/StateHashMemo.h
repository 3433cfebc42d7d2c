#pragma once
// What a run of fields does to the state hash, remembered while the raw values it is worked out
// from stay the same (see BattleStateWriter::Fields with a memo).
//
// Over a fixed run of n bytes the hash h becomes h * Prime^n plus a term that depends on h's low
// byte alone, so it is (h >> 8) * Q + terms[h & 0xFF] with Q = 256 * Prime^n: Q is learnt from two
// walks from starts 256 apart, and each term by one walk from a start with that low byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The run's step from each low byte met, for one content of its raw bytes.
struct StateHashTerms {
    // The hash after the run from h, when known.
    bool Find(uint64_t h, uint64_t& end) const {
        const size_t lo = h & 0xFF;
        if (!(known[lo >> 6] >> (lo & 63) & 1)) return false;
        end = (h >> 8) * q + terms[lo];
        return true;
    }
    bool HasQ() const { return q != 0; }
    // The run took h to end, and h + 256 to other.
    void LearnQ(uint64_t end, uint64_t other) { q = other - end; }
    // The run took h to end (after LearnQ).
    void Learn(uint64_t h, uint64_t end) {
        const size_t lo = h & 0xFF;
        terms[lo] = end - (h >> 8) * q;
        known[lo >> 6] |= uint64_t{1} << (lo & 63);
    }
    void Forget() {
        q = 0;
        known = {};
    }

    // 256 * Prime^n is an odd number times 256, never zero: zero is "not learnt".
    uint64_t q = 0;
    std::array<uint64_t, 4> known{};
    uint64_t terms[256];
};

// One object's run: the raw bytes it was last written from and the terms for them, its own or
// those of a pool shared by the objects of a battle side.
class StateHashMemo {
public:
    // The raw bytes of one hash: each Add compares its bytes with those stored at its place and
    // stores them where they differ.
    class Raw {
    public:
        explicit Raw(StateHashMemo& memo) : m_raw(memo.m_raw) {}
        // Compared in line, stored by a call where the bytes differ.
        [[gnu::always_inline]] void Add(const void* data, size_t size) {
            if (m_same && m_at + size <= m_raw.size() &&
                (size == 0 || std::memcmp(m_raw.data() + m_at, data, size) == 0)) [[likely]] {
                m_at += size;
                return;
            }
            Store(data, size);
        }
        // A value of a few bytes is compared in line.
        template <class T>
        [[gnu::always_inline]] void Add(const T& value) {
            static_assert(std::is_trivially_copyable_v<T>);
            if (m_same && m_at + sizeof value <= m_raw.size() &&
                std::memcmp(m_raw.data() + m_at, &value, sizeof value) == 0) [[likely]] {
                m_at += sizeof value;
                return;
            }
            Store(&value, sizeof value);
        }
        // The first and the last member of a run of plain members declared one after another
        // (no pointer that differs between objects of equal values, when the terms are shared).
        template <class First, class Last>
        [[gnu::always_inline]] void Members(const First& first, const Last& last) {
            const auto* begin = reinterpret_cast<const unsigned char*>(&first);
            Add(begin, static_cast<size_t>(reinterpret_cast<const unsigned char*>(&last) + sizeof last - begin));
        }
        // Whether every byte was as stored.
        bool Same() {
            if (m_at != m_raw.size()) {
                m_raw.resize(m_at);
                m_same = false;
            }
            return m_same;
        }

    private:
        [[gnu::noinline]] void Store(const void* data, size_t size) {
            if (m_at + size > m_raw.size()) m_raw.resize(m_at + size);
            if (size != 0) std::memcpy(m_raw.data() + m_at, data, size);
            m_same = false;
            m_at += size;
        }

        std::vector<unsigned char>& m_raw;
        size_t m_at = 0;
        bool m_same = true;
    };

    const std::vector<unsigned char>& Bytes() const { return m_raw; }
    StateHashTerms& Own() {
        if (!m_own) {
            m_own = std::make_unique<StateHashTerms>();
            m_own->Forget();
        }
        return *m_own;
    }
    // The shared terms for the current bytes; none before the first look-up or when the pool is full.
    StateHashTerms* shared = nullptr;

private:
    std::vector<unsigned char> m_raw;
    std::unique_ptr<StateHashTerms> m_own;
};

// Terms shared by every object whose run has the same raw bytes, so that the monsters of one kind
// fill one table over a battle instead of one each over their short lives. Kept by a battle side:
// the pointers that stand for constant texts in the raw bytes stay valid as long as it lives.
class StateHashMemoPool {
public:
    // The terms of the run named `site` (one name per run of fields) for these raw bytes.
    StateHashTerms* For(std::string_view site, const std::vector<unsigned char>& raw) {
        m_key.assign(site);
        m_key.push_back('\0');
        m_key.append(reinterpret_cast<const char*>(raw.data()), raw.size());
        auto found = m_terms.find(m_key);
        if (found != m_terms.end()) return found->second.get();
        if (m_terms.size() >= MaxTerms) return nullptr;
        auto terms = std::make_unique<StateHashTerms>();
        terms->Forget();
        return m_terms.emplace(m_key, std::move(terms)).first->second.get();
    }

    // About 2 MB at most.
    static constexpr size_t MaxTerms = 1024;

private:
    std::unordered_map<std::string, std::unique_ptr<StateHashTerms>> m_terms;  // determinism: lookup only
    std::string m_key;
};
