// Decoding untrusted records: malformed bytes raise DecodeError and nothing else; whatever decodes
// encodes again to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/SprotoFrame.h"
#include "protocol/package.h"
#include "protocol/player/player.h"

namespace {

// Reads each field as one kind of value, picked by its tag, so that every reader meets hostile bytes;
// nested records are read as record lists.
class AnyRecord final : public sproto::SprotoTypeBase {
public:
    AnyRecord() : sproto::SprotoTypeBase(0) {}
    explicit AnyRecord(std::span<const uint8_t> bytes) : AnyRecord() {
        sproto::Decoder d(bytes);
        decode(d);
    }
    std::string ToString() const override { return "{}"; }
    size_t EncodedSize() const override { return sproto::wire::kEmptyRecordSize; }
    uint8_t* EncodeTo(uint8_t* out) const override { return sproto::wire::PutEmptyRecord(out); }
    void decode(sproto::Decoder& d) override {
        for (int64_t tag = d.NextTag(); tag >= 0; tag = d.NextTag()) {
            switch (tag % 7) {
                case 0: Try([&] { d.ReadInteger(); }); break;
                case 1: Try([&] { d.ReadBoolean(); }); break;
                case 2: Try([&] { d.ReadString(); }); break;
                case 3: Try([&] { d.ReadIntegerList(); }); break;
                case 4: Try([&] { d.ReadBooleanList(); }); break;
                case 5: Try([&] { d.ReadStringList(); }); break;
                default: Try([&] { d.ReadRecordList<AnyRecord>(); }); break;
            }
        }
    }

private:
    template <class F>
    static void Try(F f) {
        try {
            f();
        } catch (const sproto::DecodeError&) {}
    }
};

template <class R>
void RoundTrip(std::span<const uint8_t> bytes) {
    std::string text;
    std::vector<uint8_t> again;
    try {
        R record(bytes);
        text = record.ToString();
        again = record.encode();
    } catch (const sproto::DecodeError&) {
        return;
    }
    R back(again);
    if (back.ToString() != text || back.encode() != again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    try {
        AnyRecord any(bytes);
    } catch (const sproto::DecodeError&) {}
    RoundTrip<SprotoType::package>(bytes);
    RoundTrip<SprotoType::player::Player>(bytes);
    try {
        sproto::Frame frame = sproto::DecodeFrame(bytes);
        frame.DecodeBody<SprotoType::package>();
    } catch (const sproto::DecodeError&) {}
    return 0;
}
