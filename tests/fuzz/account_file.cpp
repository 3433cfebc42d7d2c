// The account file "AccountInfo<server>.data" is read from the device's folder, where anything may
// have changed it. The first byte picks what the rest is: (0) the file's whole text, read as it
// stands; (1) a check string, sealed under the target's own key and put in a record, which must
// read back as the same account. The key is there and sound, so no text is a key store fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "core/ProtectedText.h"
#include "engine/Paths.h"
#include "net/login/AccountSystem.h"

namespace {

// A key folder of its own under the temporary folder, with a fixed key, removed at exit.
std::string g_keys;

void RemoveKeys() {
    std::error_code ec;
    std::filesystem::remove_all(g_keys, ec);
}

bool SetUp() {
    base::SetLogEcho(false);
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "fuzz-account-XXXXXX";
    std::string folder = base.string();
    if (!::mkdtemp(folder.data())) std::abort();
    g_keys = folder;
    std::atexit(RemoveKeys);
    engine::Paths::SetProtectedStoragePath(folder);
    std::ofstream(folder + "/" + std::string(KeyStore::KeyFileName), std::ios::binary) << std::string(32, 'k');
    KeyStore::Reset();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    bool keyStoreFault = false;
    if (data[0] % 2 == 0) {
        auto read = AccountSystem::ReadAccountText(rest, keyStoreFault);
        if (keyStoreFault) __builtin_trap();  // the key is there and sound
        return 0;
    }
    auto sealed = ProtectedText::Protect(rest, "CheckString");
    if (!sealed) __builtin_trap();
    const std::string text = "{\"UserId\":42,\"CheckString\":\"" + *sealed + "\"}";
    auto read = AccountSystem::ReadAccountText(text, keyStoreFault);
    if (!read || read->plain || read->account.userId != 42 || read->account.checkString != rest) __builtin_trap();
    return 0;
}
