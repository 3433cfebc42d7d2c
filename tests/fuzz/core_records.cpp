// Any bytes through the binary record reader: a clear error or a record, never a crash; a record
// read is written again and reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/XUtility.h"

namespace {

enum class Kind : int16_t { A = 1 };

struct Inner {
    std::string text;
    char16_t ch = 0;
    Kind kind = Kind::A;
    template <class V>
    static void VisitFields(V& v, Inner& r) {
        v("text", r.text);
        v("ch", r.ch);
        v("kind", r.kind);
    }
};

struct Record {
    bool flag = false;
    uint8_t u8 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    xrecord::Decimal money;
    Fix64 speed;
    Inner inner;
    std::string name;
    template <class V>
    static void VisitFields(V& v, Record& r) {
        v("flag", r.flag);
        v("u8", r.u8);
        v("i32", r.i32);
        v("u64", r.u64);
        v("f", r.f);
        v("d", r.d);
        v("money", r.money);
        v("speed", r.speed);
        v("inner", r.inner);
        v("name", r.name);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xrecord::MemoryStream in;
    in.bytes.assign(data, data + size);
    Record r;
    try {
        r = XUtility::Deserialize<Record>(in, 0);
    } catch (const xrecord::RecordError&) {
        return 0;
    }
    if (in.position > in.bytes.size()) std::abort();
    // What the reader gives, the writer takes (broken text bytes were read as U+FFFD).
    xrecord::MemoryStream once = XUtility::Serialize(r);
    Record back = XUtility::Deserialize<Record>(once, 0);
    if (XUtility::Serialize(back).bytes != once.bytes) std::abort();
    return 0;
}
