// Save files and "server_conf.json" are read from disk and from the server: whatever the text,
// reading either gives a record or a refusal, and a record read back from its own writing is
// the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "core/JsonRecord.h"
#include "core/SaveRecords.h"
#include "core/ServerConf.h"

namespace {

// Seals by prefixing, so that no key store is needed.
struct PrefixCodec : SecretCodec {
    base::Result<std::string> Seal(std::string_view, std::string_view plain) override {
        return "sealed:" + std::string(plain);
    }
    base::Result<std::string> Open(std::string_view, std::string_view stored) override {
        return std::string(stored.substr(7));
    }
    bool IsSealed(std::string_view stored) const override { return stored.starts_with("sealed:"); }
};

template <class R>
void RoundTrip(std::string_view text, PrefixCodec& codec) {
    base::Result<R> first = RecordFromJson<R>(text, &codec);
    if (!first) {
        if (first.Error().empty()) std::abort();
        return;
    }
    const std::string written = RecordToJson(*first, &codec);
    base::Result<R> second = RecordFromJson<R>(written, &codec);
    if (!second || RecordToJson(*second, &codec) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (base::SetLogEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PrefixCodec codec;
    RoundTrip<SettingDevice>(text, codec);
    RoundTrip<SettingSave>(text, codec);
    RoundTrip<SettingData>(text, codec);
    RoundTrip<RtsCameraSave>(text, codec);
    RoundTrip<MailsSave>(text, codec);
    RoundTrip<EndlessCardSet>(text, codec);
    RoundTrip<ServerConfFile>(text, codec);
    return 0;
}
