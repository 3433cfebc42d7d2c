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

// A run of plain members declared one after another, read as one piece of raw bytes (see
// StateHashMemo::Raw::Members).
struct StateRawRun {
    template <class First, class Last>
    [[gnu::always_inline]] static StateRawRun Members(const First& first, const Last& last) {
        const auto* begin = reinterpret_cast<const unsigned char*>(&first);
        return {begin, static_cast<size_t>(reinterpret_cast<const unsigned char*>(&last) + sizeof last - begin)};
    }
    const unsigned char* data;
    size_t size;
};

// One object's run: the raw bytes it was last written from and the terms for them, its own or
// those of a pool shared by the objects of a battle side.
class StateHashMemo {
public:
    // The raw bytes of one hash: each Add compares its bytes with those stored at its place; from
    // the first that differ on, it stores them.
    class Raw {
    public:
        explicit Raw(StateHashMemo& memo)
            : m_raw(memo.m_raw), m_at(memo.m_raw.data()), m_end(memo.m_raw.data() + memo.m_raw.size()) {}
        // Compared in line, stored by a call where the bytes differ. After a store nothing is left to
        // compare with (m_end is m_at), so every later Add stores as well.
        [[gnu::always_inline]] void Add(const void* data, size_t size) {
            if (static_cast<size_t>(m_end - m_at) >= size && Equal(m_at, static_cast<const unsigned char*>(data), size))
                [[likely]] {
                m_at += size;
                return;
            }
            m_at = Store(m_raw, m_at, data, size);
            m_end = m_at;
            m_changed = true;
        }
        template <class T>
        [[gnu::always_inline]] void Add(const T& value) {
            static_assert(std::is_trivially_copyable_v<T>);
            Add(&value, sizeof value);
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
            const size_t used = static_cast<size_t>(m_at - m_raw.data());
            if (used != m_raw.size()) {
                m_raw.resize(used);
                m_changed = true;
            }
            return !m_changed;
        }

        // Whether n bytes at a and b are equal: a run of a few bytes in line (most are single
        // numbers or vectors), a longer one by memcmp, which compares those in fewer steps than any
        // code in line.
        [[gnu::always_inline]] static bool Equal(const unsigned char* a, const unsigned char* b, size_t n) {
            if (n <= 16) return EqualShort(a, b, n);
            if (n <= 32)
                return ((Load<uint64_t>(a) ^ Load<uint64_t>(b)) | (Load<uint64_t>(a + 8) ^ Load<uint64_t>(b + 8)) |
                        (Load<uint64_t>(a + n - 16) ^ Load<uint64_t>(b + n - 16)) |
                        (Load<uint64_t>(a + n - 8) ^ Load<uint64_t>(b + n - 8))) == 0;
            return std::memcmp(a, b, n) == 0;
        }

    private:
        template <class T>
        [[gnu::always_inline]] static T Load(const unsigned char* p) {
            T v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        // Up to 16 bytes: the first and the last 8 (or 4) overlap where the run is shorter than 16
        // (or 8), so that together they cover it.
        [[gnu::always_inline]] static bool EqualShort(const unsigned char* a, const unsigned char* b, size_t n) {
            if (n >= 8)
                return ((Load<uint64_t>(a) ^ Load<uint64_t>(b)) |
                        (Load<uint64_t>(a + n - 8) ^ Load<uint64_t>(b + n - 8))) == 0;
            if (n >= 4)
                return ((Load<uint32_t>(a) ^ Load<uint32_t>(b)) |
                        (Load<uint32_t>(a + n - 4) ^ Load<uint32_t>(b + n - 4))) == 0;
            if (n == 0) return true;
            return ((a[0] ^ b[0]) | (a[n / 2] ^ b[n / 2]) | (a[n - 1] ^ b[n - 1])) == 0;
        }
        // Stores the bytes at their place, dropping every stored byte after them (they are all
        // stored again by the Adds that follow), and gives the place after them. Static, so that
        // the check's own state stays in registers.
        [[gnu::noinline]] static unsigned char* Store(std::vector<unsigned char>& raw, unsigned char* at,
                                                      const void* data, size_t size) {
            const size_t offset = static_cast<size_t>(at - raw.data());
            raw.resize(offset + size);
            if (size != 0) std::memcpy(raw.data() + offset, data, size);
            return raw.data() + offset + size;
        }

        std::vector<unsigned char>& m_raw;
        unsigned char* m_at;
        unsigned char* m_end;
        bool m_changed = false;
    };

    const std::vector<unsigned char>& Bytes() const { return m_raw; }
    // Whether the raw bytes are those of this one run (the whole of them).
    [[gnu::always_inline]] bool Holds(StateRawRun run) const {
        return m_raw.size() == run.size && Raw::Equal(m_raw.data(), run.data, run.size);
    }
    [[gnu::noinline]] void Keep(StateRawRun run) { m_raw.assign(run.data, run.data + run.size); }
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
