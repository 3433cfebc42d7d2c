#pragma once
// Records with every field present, made by the generated field walk, so a field added to a schema
// is filled with no edit here: zeros, negatives, values past 32 bits, empty and non-ASCII texts
// among them, two elements in every list and map, every nested record filled the same way. Tests
// round-trip them; the codec benchmark encodes and decodes the full player.
//
// MakeFull<R> needs every record R holds complete: include the schema headers of those records
// (the player's are included here).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/SprotoField.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"

namespace player_fixture {

// A record type that holds itself (a person's children) is filled down to this depth of nesting;
// deeper record fields stay absent. The player's records nest less deeply.
inline constexpr int kMaxRecordDepth = 6;

// Hands out the values: each call gives the next one, so every field differs from its neighbours.
struct Seed {
    int64_t n = 0;
    int depth = 0;  // of the record being filled
    int64_t Integer() {
        ++n;
        switch (n % 7) {
            case 0: return 0;
            case 1: return n;
            case 2: return -n;
            case 3: return 0x7FFE + n;  // past the inline range
            case 4: return 100000 * n;
            case 5: return -10000000000LL - n;  // needs 8 bytes
            default: return (int64_t{1} << 40) + n;
        }
    }
    int64_t Key() { return 1000 + (++n); }
    std::string Text() {
        ++n;
        switch (n % 4) {
            case 0: return "";
            case 1: return "名字" + std::to_string(n);
            default: return "text" + std::to_string(n);
        }
    }
    std::string TextKey() { return "key" + std::to_string(++n); }
    std::string Bytes() {
        ++n;
        return std::string("\0\xFF", 2) + std::to_string(n);
    }
    bool Boolean() { return (++n % 2) == 0; }
};

template <class R>
void Fill(R& record, Seed& s);

namespace detail {

template <class T>
struct IsRecordPtr : std::false_type {};
template <class T>
struct IsRecordPtr<std::shared_ptr<T>> : std::true_type {
    using Record = T;
};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class V>
V Value(const sproto::FieldInfo& info, Seed& s) {
    if constexpr (std::is_same_v<V, bool>) {
        return s.Boolean();
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return s.Integer();
    } else if constexpr (std::is_same_v<V, std::string>) {
        return info.kind == sproto::FieldKind::Binary ? s.Bytes() : s.Text();
    } else {
        static_assert(IsRecordPtr<V>::value);
        auto record = std::make_shared<typename IsRecordPtr<V>::Record>();
        Fill(*record, s);
        return record;
    }
}

// Gives a map element a key of its own, so that both elements stay.
template <class R>
void SetKey(R& element, std::string_view key, Seed& s) {
    R::VisitFields(element, [&](const sproto::FieldInfo& info, auto field) {
        using V = typename decltype(field)::value_type;
        if (info.name != key) return;
        if constexpr (std::is_same_v<V, int64_t>) {
            field.Set(s.Key());
        } else if constexpr (std::is_same_v<V, std::string>) {
            field.Set(s.TextKey());
        }
    });
}

template <class FieldT>
void FillField(const sproto::FieldInfo& info, FieldT field, Seed& s) {
    using V = typename FieldT::value_type;
    if (info.kind == sproto::FieldKind::Record && s.depth >= kMaxRecordDepth) return;
    if constexpr (IsList<V>::value) {
        for (int i = 0; i < 2; ++i) field.Mutable().push_back(Value<typename V::value_type>(info, s));
    } else if constexpr (requires { typename V::key_type; }) {
        for (int i = 0; i < 2; ++i) {
            auto element = Value<typename V::mapped_type>(info, s);
            SetKey(*element, info.key, s);
            field.Insert(element);
        }
    } else {
        field.Set(Value<V>(info, s));
    }
}

}  // namespace detail

// Fills every field of the record and of every record it holds.
template <class R>
void Fill(R& record, Seed& s) {
    ++s.depth;
    R::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) { detail::FillField(info, field, s); });
    --s.depth;
}

// A fully filled record of any type (the records the player record does not hold, too).
template <class R>
R MakeFull(int64_t seed = 0) {
    R r;
    Seed s{seed};
    Fill(r, s);
    return r;
}

// The whole player record, every nested record type filled.
inline SprotoType::player::Player MakeFullPlayer() { return MakeFull<SprotoType::player::Player>(); }

}  // namespace player_fixture
