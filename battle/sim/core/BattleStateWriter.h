#pragma once
// The synced state of a battle side is written through this one interface, field by field in a
// fixed order. The same writing feeds the state hash (StateHash) and the readable dump (StateDump),
// so nothing can be dumped but not hashed, or hashed but not dumped.
//
// Each unit family writes its own synced fields in one function (its WriteSyncState), starting
// with the base unit's fields; the battle writes its own fields and then every unit in list order.
// Names are for the dump only; the hash takes the values, the kinds of groups and elements, and
// the lengths of lists. A plain element of a number list is written by its index (IntAt, FixAt):
// only the dump spells that index out, so the hash walk builds no names.
//
// The state hash and the quick digest are taken after every logic frame of a traced run, so they
// are the writer's own two forms, worked inline at each field the walk writes; any other writer
// (the dump, a filter) takes the fields through the virtual On... calls.
//
//   w.BeginList("Monsters"_kind, monsters.size());        // Battle.Monsters.Count = 2
//   w.BeginElement("Monster"_kind, 1);                    // Battle.Monsters[1].ID = 7
//   w.Int("ID", 7);
//   w.End();
//   w.End();
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/core/StateHashMemo.h"

// What the state hash does with a group's kind: FNV-1a over the group's tag, the kind's length
// as eight bytes and its characters. A byte reaches only the hash's low byte before the multiply,
// so over that fixed run of bytes the hash h becomes h * Prime^length plus a term that depends on
// h's low byte alone: Terms holds it for each of the 256 low bytes.
struct StateKindHash {
    static constexpr uint64_t Prime = 1099511628211ull;
    static constexpr uint8_t GroupTag = 0x01;

    uint64_t power = 1;
    uint64_t terms[256] = {};

    static constexpr uint8_t TextTag = 0x05;

    static constexpr StateKindHash Of(std::string_view text, uint8_t tag = GroupTag) {
        uint8_t bytes[9] = {tag};
        for (size_t i = 0; i < 8; ++i)
            bytes[1 + i] = static_cast<uint8_t>(static_cast<uint64_t>(text.size()) >> (8 * i));
        StateKindHash k;
        for (size_t i = 0; i < 9 + text.size(); ++i) k.power *= Prime;
        for (uint64_t lo = 0; lo < 256; ++lo) {
            uint64_t h = lo;
            for (uint8_t b : bytes) h = (h ^ b) * Prime;
            for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * Prime;
            k.terms[lo] = h - lo * k.power;
        }
        return k;
    }
};

// A kind's text as a template argument: "Monster"_kind.
template <size_t N>
struct StateKindText {
    char text[N] = {};
    consteval StateKindText(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view View() const { return std::string_view(text, N - 1); }
};

template <StateKindText T>
inline constexpr StateKindHash kStateKindHash = StateKindHash::Of(T.View());
template <StateKindText T>
inline constexpr StateKindHash kStateTextHash = StateKindHash::Of(T.View(), StateKindHash::TextTag);

// The kind of a group, with what the writers take from it worked out once: at compile time for a
// literal ("Monster"_kind also brings the hash's terms; a plain "Monster" the digest's only), at
// the call for a name known only at run time.
class StateKind {
public:
    template <size_t N>
    consteval StateKind(const char (&text)[N]) : StateKind(std::string_view(text, N - 1)) {}
    constexpr StateKind(std::string_view text, const StateKindHash* hash = nullptr)
        : m_name(text), m_chars(Chars(text)), m_hash(hash) {}

    constexpr std::string_view Name() const { return m_name; }
    // A kind reads as its name (a unit's or a bullet's kind name).
    constexpr operator std::string_view() const { return m_name; }
    // What the quick digest takes for the kind.
    constexpr uint64_t CharsDigest() const { return m_chars; }
    // The state hash's step over the kind; none for a kind known only at run time.
    constexpr const StateKindHash* Hash() const { return m_hash; }

    static constexpr uint64_t Chars(std::string_view text) {
        uint64_t h = text.size();
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
        return h;
    }

private:
    std::string_view m_name;
    uint64_t m_chars;
    const StateKindHash* m_hash;
};

// The literals hand out kinds made once per text: a constant copied where it is used, also where a
// compiler leaves the call of an immediate function inside a generic lambda to run time (clang 14).
template <StateKindText T>
inline constexpr StateKind kStateKind = StateKind(T.View(), &kStateKindHash<T>);

template <StateKindText T>
constexpr StateKind operator""_kind() {
    return kStateKind<T>;
}

// A text field's value known when compiling, "BuffAction"_text, with the hash's step over it
// worked out once as a literal kind's is.
struct StateText {
    StateKind text;
};
template <StateKindText T>
inline constexpr StateText kStateText = StateText{StateKind(T.View(), &kStateTextHash<T>)};

template <StateKindText T>
constexpr StateText operator""_text() {
    return kStateText<T>;
}

// The state hash's steps: 64-bit FNV-1a over the bytes of the values in writing order, each value
// as its eight little-endian bytes after a tag byte.
struct StateHashStep {
    static constexpr uint64_t OffsetBasis = 14695981039346656037ull;
    static constexpr uint64_t Prime = StateKindHash::Prime;

    // Pow[k] = Prime^k: k zero bytes only multiply the hash by the prime.
    static constexpr std::array<uint64_t, 9> Pow = [] {
        std::array<uint64_t, 9> p{};
        p[0] = 1;
        for (size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * Prime;
        return p;
    }();
    static constexpr uint64_t Pow9 = Pow[8] * Prime;
    // k bytes of 0xFF (the top of a negative number) turn h into h * Prime^k plus a term that
    // depends on h's low byte alone: Ones[k][low byte] is that term.
    static constexpr std::array<std::array<uint64_t, 256>, 9> Ones = [] {
        std::array<std::array<uint64_t, 256>, 9> t{};
        for (size_t k = 1; k < t.size(); ++k) {
            for (uint64_t lo = 0; lo < 256; ++lo) {
                uint64_t h = lo;
                for (size_t i = 0; i < k; ++i) h = (h ^ 0xFFu) * Prime;
                t[k][lo] = h - lo * Pow[k];
            }
        }
        return t;
    }();

    static constexpr uint64_t Byte(uint64_t h, uint8_t b) { return (h ^ b) * Prime; }

    // The eight bytes of v one by one, as FNV-1a does; most values are small or small negatives,
    // so the run of 0x00 or 0xFF bytes at the top is done in one step with the same result.
    [[gnu::always_inline]] static constexpr uint64_t Word(uint64_t h, uint64_t v) {
        if (static_cast<int64_t>(v) >= 0) {
            if (v == 0) return h * Pow[8];
            const size_t run = static_cast<size_t>(std::countl_zero(v)) >> 3;
            do {
                h = Byte(h, static_cast<uint8_t>(v));
                v >>= 8;
            } while (v != 0);
            return h * Pow[run];
        }
        const size_t run = static_cast<size_t>(std::countl_zero(~v)) >> 3;
        for (int64_t s = static_cast<int64_t>(v); s != -1; s >>= 8) h = Byte(h, static_cast<uint8_t>(s));
        return h * Pow[run] + Ones[run][h & 0xFF];
    }

    // A field's tag byte and its value's eight bytes. Most of a battle's fields are zero, and
    // most others fit one, two or three bytes, so those are worked in line at the field; the
    // bytes of a wider or negative value from the fourth on go to Rest.
    [[gnu::always_inline]] static constexpr uint64_t Tagged(uint64_t h, uint8_t tag, uint64_t v) {
        h ^= tag;
        if (v == 0) [[likely]]
            return h * Pow9;
        h *= Prime;
        if (v < 0x100) return (h ^ v) * Pow[8];
        h = Byte(h, static_cast<uint8_t>(v));
        if (v < 0x10000) return (h ^ (v >> 8)) * Pow[7];
        h = Byte(h, static_cast<uint8_t>(v >> 8));
        if (v < 0x1000000) return (h ^ (v >> 16)) * Pow[6];
        return Rest(Byte(h, static_cast<uint8_t>(v >> 16)), v);
    }
    // The fourth to eighth bytes of v, one by one, until only a run of 0x00 or 0xFF bytes is left,
    // which takes one step.
    [[gnu::noinline]] static constexpr uint64_t Rest(uint64_t h, uint64_t v) {
        int64_t s = static_cast<int64_t>(v) >> 24;
        if (s >= 0) {
#pragma GCC unroll 5
            for (size_t i = 0; i < 5; ++i) {
                if (s == 0) return h * Pow[5 - i];
                h = Byte(h, static_cast<uint8_t>(s));
                s >>= 8;
            }
            return h;
        }
        for (size_t i = 0; i < 5; ++i) {
            if (s == -1) return h * Pow[5 - i] + Ones[5 - i][h & 0xFF];
            h = Byte(h, static_cast<uint8_t>(s));
            s >>= 8;
        }
        return h;
    }

    // A group's kind, so that the same values under another kind (a tower's fields read as a
    // monster's) give another hash; its length first, so that kinds cannot run into the next value.
    static constexpr uint64_t Group(uint64_t h, StateKind kind) {
        if (const StateKindHash* k = kind.Hash()) return h * k->power + k->terms[h & 0xFF];
        return Chars(Byte(h, StateKindHash::GroupTag), kind.Name());
    }
    static constexpr uint64_t Chars(uint64_t h, std::string_view text) {
        // A text shorter than 256 characters has a length of one byte and seven zero bytes.
        h = text.size() < 0x100 ? Byte(h, static_cast<uint8_t>(text.size())) * Pow[7] : Word(h, text.size());
#pragma GCC unroll 4
        for (char c : text) h = Byte(h, static_cast<uint8_t>(c));
        return h;
    }
};

// The quick digest's step: one multiply on the chain by an odd factor of the tag's own (a
// constant of each caller) and a rotation, so that high bits reach the low ones. For a given
// chain each step is a one-to-one function of the value, so a single changed value always
// changes the digest.
constexpr uint64_t StateDigestStep(uint64_t h, uint64_t tag, uint64_t value) {
    return std::rotl((h ^ value) * (0xBF58476D1CE4E5B9ull + 2 * tag * 0x9E3779B97F4A7C15ull), 29);
}

// What every writer of fields offers on top of its groups and values: lists, flags and vectors.
template <class Writer>
class StateFieldsOf {
public:
    [[gnu::always_inline]] void Bool(std::string_view name, bool value) { Self().Int(name, value ? 1 : 0); }
    // A list: a group whose first field is the number of its elements.
    [[gnu::always_inline]] void BeginList(StateKind name, size_t count) {
        Self().Begin(name);
        Self().Int("Count", static_cast<int64_t>(count));
    }
    [[gnu::always_inline]] void Vec(StateKind name, const FixVector2& v) {
        Self().Begin(name);
        Self().Fix("x", v.x);
        Self().Fix("y", v.y);
        Self().End();
    }
    [[gnu::always_inline]] void Vec(StateKind name, const FixVector3& v) {
        Self().Begin(name);
        Self().Fix("x", v.x);
        Self().Fix("y", v.y);
        Self().Fix("z", v.z);
        Self().End();
    }

private:
    Writer& Self() { return static_cast<Writer&>(*this); }
};

// The steps of the writer's two own forms, the state hash's and the quick digest's.
struct StateHashForm {
    static constexpr uint64_t Group(uint64_t h, StateKind kind) { return StateHashStep::Group(h, kind); }
    static constexpr uint64_t End(uint64_t h) { return StateHashStep::Byte(h, 0x02); }
    [[gnu::always_inline]] static constexpr uint64_t Value(uint64_t h, uint8_t tag, uint64_t v) {
        return StateHashStep::Tagged(h, tag, v);
    }
    static constexpr uint64_t Text(uint64_t h, std::string_view text) {
        return StateHashStep::Chars(StateHashStep::Byte(h, StateKindHash::TextTag), text);
    }
    static constexpr uint64_t Text(uint64_t h, StateText text) {
        const StateKindHash& k = *text.text.Hash();
        return h * k.power + k.terms[h & 0xFF];
    }
    template <class Part>
    [[gnu::always_inline]] static uint64_t Own(uint64_t h, const Part& part) {
        return part.HashSyncState(h);
    }
};
struct StateDigestForm {
    static constexpr uint64_t Group(uint64_t h, StateKind kind) { return StateDigestStep(h, 0x01, kind.CharsDigest()); }
    static constexpr uint64_t End(uint64_t h) { return StateDigestStep(h, 0x02, 0); }
    static constexpr uint64_t Value(uint64_t h, uint8_t tag, uint64_t v) { return StateDigestStep(h, tag, v); }
    static constexpr uint64_t Text(uint64_t h, std::string_view text) {
        return StateDigestStep(h, 0x05, StateKind::Chars(text));
    }
    static constexpr uint64_t Text(uint64_t h, StateText text) {
        return StateDigestStep(h, 0x05, text.text.CharsDigest());
    }
    template <class Part>
    [[gnu::always_inline]] static uint64_t Own(uint64_t h, const Part& part) {
        return part.DigestSyncState(h);
    }
};

// The state hash's step over a remembered run whose raw bytes are one run of members: see
// BattleStateWriter::Fields with a pool and a StateRawRun. Defined after StateChain.
template <class Write>
[[gnu::always_inline]] inline uint64_t StateHashRememberedRun(uint64_t start, StateHashMemoPool& pool,
                                                              std::string_view site, StateHashMemo& memo,
                                                              StateRawRun raw, Write& write);

// The same for a run whose raw bytes `raw` adds piece by piece (BattleStateWriter::Fields with a
// pool and an AddRaw).
template <class AddRaw, class Write>
[[gnu::always_inline]] inline uint64_t StateHashRememberedRaw(uint64_t start, StateHashMemoPool& pool,
                                                              std::string_view site, StateHashMemo& memo, AddRaw& raw,
                                                              Write& write);

// A run of fields written in one own form, the chain held in a local: see BattleStateWriter::Fields.
template <class Form>
class StateChain : public StateFieldsOf<StateChain<Form>> {
public:
    explicit StateChain(uint64_t start) : value(start) {}
    [[gnu::always_inline]] void Begin(StateKind kind) { value = Form::Group(value, kind); }
    [[gnu::always_inline]] void BeginElement(StateKind kind, size_t) { Begin(kind); }
    [[gnu::always_inline]] void End() { value = Form::End(value); }
    [[gnu::always_inline]] void Int(std::string_view, int64_t v) {
        value = Form::Value(value, 0x03, static_cast<uint64_t>(v));
    }
    [[gnu::always_inline]] void Fix(std::string_view, Fix64 v) {
        value = Form::Value(value, 0x04, static_cast<uint64_t>(v.RawValue()));
    }
    void Text(std::string_view, std::string_view text) { value = Form::Text(value, text); }
    [[gnu::always_inline]] void Text(std::string_view, StateText text) { value = Form::Text(value, text); }
    [[gnu::always_inline]] void IntAt(size_t, int64_t v) { Int({}, v); }
    [[gnu::always_inline]] void FixAt(size_t, Fix64 v) { Fix({}, v); }
    // Already a run of fields: a body written for any writer runs as it stands.
    template <class Write>
    [[gnu::always_inline]] void Fields(Write&& write) {
        write(*this);
    }
    // A remembered run inside a run (a unit's property numbers inside a tower's remembered run): the
    // state hash takes it from the memo as BattleStateWriter::Fields does, the digest walks it.
    template <class Write>
    [[gnu::always_inline]] void Fields(StateHashMemoPool& pool, std::string_view site, StateHashMemo& memo,
                                       StateRawRun raw, Write&& write) {
        if constexpr (std::is_same_v<Form, StateHashForm>)
            value = StateHashRememberedRun(value, pool, site, memo, raw, write);
        else
            write(*this);
    }
    template <class AddRaw, class Write>
    [[gnu::always_inline]] void Fields(StateHashMemoPool& pool, std::string_view site, StateHashMemo& memo,
                                       AddRaw&& raw, Write&& write) {
        if constexpr (std::is_same_v<Form, StateHashForm>)
            value = StateHashRememberedRaw(value, pool, site, memo, raw, write);
        else
            write(*this);
    }
    // A part with writers of its own (a state, a skill, a buff): its form's writer takes the chain
    // and gives it back, so the chain stays in a register across the call.
    template <class Part>
    [[gnu::always_inline]] void Write(const Part& part) {
        value = Form::Own(value, part);
    }

    uint64_t value;
};

// The walk of a run from a start, out of line: it runs only where the run is not remembered.
template <class Write>
[[gnu::noinline]] uint64_t StateHashWalk(uint64_t start, Write& write) {
    StateChain<StateHashForm> chain(start);
    write(chain);
    return chain.value;
}

// The run's step from the terms where they know the start's low byte, else walked and learnt.
template <class Write>
[[gnu::always_inline]] inline uint64_t StateHashRemembered(StateHashTerms& terms, uint64_t start, Write& write) {
    uint64_t end;
    if (terms.Find(start, end)) return end;
    end = StateHashWalk(start, write);
    if (!terms.HasQ()) terms.LearnQ(end, StateHashWalk(start + 256, write));
    terms.Learn(start, end);
    return end;
}

template <class Write>
[[gnu::always_inline]] inline uint64_t StateHashRememberedRun(uint64_t start, StateHashMemoPool& pool,
                                                              std::string_view site, StateHashMemo& memo,
                                                              StateRawRun raw, Write& write) {
    if (!memo.Holds(raw) || !memo.shared) [[unlikely]] {
        memo.Keep(raw);
        memo.shared = pool.For(site, memo.Bytes());
        if (!memo.shared) return StateHashWalk(start, write);
    }
    return StateHashRemembered(*memo.shared, start, write);
}

template <class AddRaw, class Write>
[[gnu::always_inline]] inline uint64_t StateHashRememberedRaw(uint64_t start, StateHashMemoPool& pool,
                                                              std::string_view site, StateHashMemo& memo, AddRaw& raw,
                                                              Write& write) {
    StateHashMemo::Raw bytes(memo);
    raw(bytes);
    if (!bytes.Same() || !memo.shared) memo.shared = pool.For(site, memo.Bytes());
    if (!memo.shared) return StateHashWalk(start, write);
    return StateHashRemembered(*memo.shared, start, write);
}

class BattleStateWriter : public StateFieldsOf<BattleStateWriter> {
public:
    virtual ~BattleStateWriter() = default;

    // A run of fields that a hot walk writes as
    //   w.Fields([&](auto& f) __attribute__((always_inline)) { f.Int("ID", ID); ... });
    // the body is made once for each form, so that the hash's and the digest's take no test of
    // the form and, made in line here, keep the chain in a register instead of storing it after
    // every field. The body writes through `f` only (a call that takes the writer goes outside).
    template <class Write>
    [[gnu::always_inline]] void Fields(Write&& write) {
        if (m_form == Form::Hash) {
            StateChain<StateHashForm> chain(m_value);
            write(chain);
            m_value = chain.value;
        } else if (m_form == Form::Digest) {
            StateChain<StateDigestForm> chain(m_value);
            write(chain);
            m_value = chain.value;
        } else {
            write(*this);
        }
    }

    // A run of fields of an object whose values seldom change: `raw(StateHashMemo::Raw&)` adds every
    // byte the run's values are worked out from (members, the elements of its lists, the pointers of
    // the constant texts it writes), and while they stay the same the state hash takes the run's
    // step from `memo` instead of walking it. The other forms walk the run as Fields does.
    template <class AddRaw, class Write>
    [[gnu::always_inline]] void Fields(StateHashMemo& memo, AddRaw&& raw, Write&& write) {
        if (m_form != Form::Hash) return Fields(write);
        StateHashMemo::Raw bytes(memo);
        raw(bytes);
        StateHashTerms& terms = memo.Own();
        if (!bytes.Same()) {
            // Values that changed once may well change again: learn from the next frame on.
            terms.Forget();
            m_value = StateHashWalk(m_value, write);
            return;
        }
        m_value = StateHashRemembered(terms, m_value, write);
    }
    // The same with the terms shared through `pool` by every object whose run named `site` has
    // the same raw bytes (which then hold no pointer of the object's own).
    template <class AddRaw, class Write>
    [[gnu::always_inline]] void Fields(StateHashMemoPool& pool, std::string_view site, StateHashMemo& memo,
                                       AddRaw&& raw, Write&& write) {
        if (m_form != Form::Hash) return Fields(write);
        m_value = StateHashRememberedRaw(m_value, pool, site, memo, raw, write);
    }

    // The same for a run whose raw bytes are one run of members, checked in one piece.
    template <class Write>
    [[gnu::always_inline]] void Fields(StateHashMemoPool& pool, std::string_view site, StateHashMemo& memo,
                                       StateRawRun raw, Write&& write) {
        if (m_form != Form::Hash) return Fields(write);
        m_value = StateHashRememberedRun(m_value, pool, site, memo, raw, write);
    }

    // A part with writers of its own (see STATE_WRITERS): the writer's own forms hand their chain
    // to the part's HashSyncState or DigestSyncState, any other writer goes to its WriteSyncState.
    template <class Part>
    [[gnu::always_inline]] void Write(const Part& part) {
        if (m_form == Form::Hash)
            m_value = part.HashSyncState(m_value);
        else if (m_form == Form::Digest)
            m_value = part.DigestSyncState(m_value);
        else
            part.WriteSyncState(*this);
    }

    // A group of fields: the battle itself, the map, a unit's property set.
    [[gnu::always_inline]] void Begin(StateKind kind) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Group(m_value, kind);
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Group(m_value, kind);
        else
            OnBegin(kind);
    }
    // One element of a list (a unit of a unit list, a skill of a unit): the hash takes its kind
    // (its index follows from the order), the dump names it by its index.
    [[gnu::always_inline]] void BeginElement(StateKind kind, size_t index) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Group(m_value, kind);
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Group(m_value, kind);
        else
            OnBeginElement(kind, index);
    }
    [[gnu::always_inline]] void End() {
        if (m_form == Form::Hash)
            m_value = StateHashForm::End(m_value);
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::End(m_value);
        else
            OnEnd();
    }

    [[gnu::always_inline]] void Int(std::string_view name, int64_t value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Value(m_value, 0x03, static_cast<uint64_t>(value));
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Value(m_value, 0x03, static_cast<uint64_t>(value));
        else
            OnInt(name, value);
    }
    // Written as its raw value: two Fix64 differ in the hash exactly when their bits differ.
    [[gnu::always_inline]] void Fix(std::string_view name, Fix64 value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Value(m_value, 0x04, static_cast<uint64_t>(value.RawValue()));
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Value(m_value, 0x04, static_cast<uint64_t>(value.RawValue()));
        else
            OnFix(name, value);
    }
    void Text(std::string_view name, std::string_view value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Text(m_value, value);
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Text(m_value, value);
        else
            OnText(name, value);
    }
    // A literal text ("BuffAction"_text): the same field as the text, its step worked out once.
    [[gnu::always_inline]] void Text(std::string_view name, StateText value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Text(m_value, value);
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Text(m_value, value);
        else
            OnText(name, value.text.Name());
    }
    // A plain element of a list of numbers, named "[index]" where names are read.
    [[gnu::always_inline]] void IntAt(size_t index, int64_t value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Value(m_value, 0x03, static_cast<uint64_t>(value));
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Value(m_value, 0x03, static_cast<uint64_t>(value));
        else
            OnInt(Index(index), value);
    }
    [[gnu::always_inline]] void FixAt(size_t index, Fix64 value) {
        if (m_form == Form::Hash)
            m_value = StateHashForm::Value(m_value, 0x04, static_cast<uint64_t>(value.RawValue()));
        else if (m_form == Form::Digest)
            m_value = StateDigestForm::Value(m_value, 0x04, static_cast<uint64_t>(value.RawValue()));
        else
            OnFix(Index(index), value);
    }
    // The name of a plain element of a list of numbers: "[3]".
    static std::string Index(size_t index) { return "[" + std::to_string(index) + "]"; }

protected:
    // Hash and Digest: the writer's own forms, whose value is the chain; Other: the On... calls.
    enum class Form : uint8_t { Other, Hash, Digest };
    BattleStateWriter() = default;
    BattleStateWriter(Form form, uint64_t start) : m_value(start), m_form(form) {}
    uint64_t Chain() const { return m_value; }

    // What a writer of the Other form does with each field.
    virtual void OnBegin(StateKind) {}
    virtual void OnBeginElement(StateKind kind, size_t) { OnBegin(kind); }
    virtual void OnEnd() {}
    virtual void OnInt(std::string_view, int64_t) {}
    virtual void OnFix(std::string_view, Fix64) {}
    virtual void OnText(std::string_view, std::string_view) {}

private:
    uint64_t m_value = 0;
    Form m_form = Form::Other;
};

// The writers of a class's synced fields, all three made from its one template WriteState(w), which
// writes through any writer of fields (BattleStateWriter or a StateChain): WriteSyncState for every
// writer (the dump, a filter), HashSyncState and DigestSyncState for the writer's own two forms,
// which take the chain and give it back as a number, so that a walk through the parts of a unit
// holds it in a register instead of storing it in the writer at each part. A class declares them
// with STATE_WRITERS(override) (STATE_WRITERS() outside a family; a family's base declares the
// three virtual by hand) and defines them with STATE_WRITERS_OF(Class) after its WriteState. Every
// class of a family that writes fields of its own defines all three: one that overrode only
// WriteSyncState would be hashed as its base.
#define STATE_WRITERS(Specifier)                                    \
    void WriteSyncState(BattleStateWriter& writer) const Specifier; \
    uint64_t HashSyncState(uint64_t chain) const Specifier;         \
    uint64_t DigestSyncState(uint64_t chain) const Specifier;       \
    template <class W>                                              \
    void WriteState(W& w) const

#define STATE_WRITERS_OF(Class)                                                         \
    void Class::WriteSyncState(BattleStateWriter& writer) const { WriteState(writer); } \
    [[gnu::flatten]] uint64_t Class::HashSyncState(uint64_t chain) const {              \
        StateChain<StateHashForm> c(chain);                                             \
        WriteState(c);                                                                  \
        return c.value;                                                                 \
    }                                                                                   \
    [[gnu::flatten]] uint64_t Class::DigestSyncState(uint64_t chain) const {            \
        StateChain<StateDigestForm> c(chain);                                           \
        WriteState(c);                                                                  \
        return c.value;                                                                 \
    }                                                                                   \
    template void Class::WriteState(BattleStateWriter&) const;                          \
    template void Class::WriteState(StateChain<StateHashForm>&) const;                  \
    template void Class::WriteState(StateChain<StateDigestForm>&) const

// A base class's fields inside a class's WriteState, through the base's own writers called without
// the virtual dispatch, so that the chain stays in a register there too.
template <class Base, class W>
[[gnu::always_inline]] inline void WriteBaseState(W& w, const Base& part) {
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>)
        w.value = part.Base::HashSyncState(w.value);
    else if constexpr (std::is_same_v<W, StateChain<StateDigestForm>>)
        w.value = part.Base::DigestSyncState(w.value);
    else
        part.Base::WriteState(w);
}
