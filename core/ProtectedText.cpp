/*
 * Seals and opens texts with OpenSSL's AES-256-GCM and looks after the one key they share. Protect
 * gets the key through FolderKey with leave to make it, Unprotect without, and both then run
 * matching cipher steps over a buffer laid out as nonce, cipher text and tag. The key is cached in
 * one process-wide KeyState, guarded by its mutex, beside the folder it came from. Opening needs
 * the same field name as sealing, or the tag check fails.
 */
#include "core/ProtectedText.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/AtomicFile.h"
#include "core/Base64.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct KeyState {
    std::mutex mutex;
    std::string cachedFolder;
    std::vector<uint8_t> key;
};

KeyState& Keys() {
    static KeyState state;
    return state;
}

// Called with the mutex held. It must not lock again, since std::mutex is not recursive; the
// parameter reminds callers of that.
std::string FolderLocked(const KeyState&) { return engine::Paths::ProtectedStoragePath(); }

base::Status MakeOwnerOnlyFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::Status::Fail("Cannot create the key store " + folder + ": " + ec.message());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) return base::Status::Fail("Cannot restrict the key store " + folder + ": " + ec.message());
    return base::Status();
}

base::Result<std::vector<uint8_t>> ReadKeyFile(const std::string& path) {
    engine::FileResult<std::vector<uint8_t>> stored = engine::Files::ReadBytes(path);
    if (!stored) return stored.Status();
    if (stored->size() != kKeySize) return base::Status::Fail("the key in " + path + " has the wrong size");
    return stored;
}

// The key of the key store's folder (kept once read): the stored one, or, with `make` and none
// stored, a new one written there.
base::Result<std::vector<uint8_t>> FolderKey(bool make) {
    KeyState& s = Keys();
    std::lock_guard lock(s.mutex);
    const std::string folder = FolderLocked(s);
    if (folder.empty()) return base::Status::Fail("no key store folder");
    // The cache counts only for the folder it was read from, so a changed storage path leads to a
    // fresh read.
    if (!s.key.empty() && s.cachedFolder == folder) return s.key;
    if (make)
        if (base::Status made = MakeOwnerOnlyFolder(folder); !made) return made;
    const std::string path = engine::Paths::Join(folder, KeyStore::KeyFileName);
    std::error_code ec;
    std::vector<uint8_t> key;
    // symlink_status does not follow links, so a dangling link counts as present. A status error
    // other than "not found" also lands here, where the read decides; a new key is written only
    // when the path is known to be absent.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
        base::Result<std::vector<uint8_t>> stored = ReadKeyFile(path);
        if (!stored) return stored;
        // Puts owner-only access back on a key file whose permissions have changed. The result in
        // `ec` is not checked, so a failure here does not stop the key from being used.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        key = std::move(stored).Value();
    } else if (!make) {
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
            return base::Status::Fail("the key store " + folder + " is not a folder");
        return base::Status::Fail("the key store has no key (" + path + ")");
    } else {
        key.resize(kKeySize);
        if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
            return base::Status::Fail("no random bytes for a key");
        base::Status written =
            base::WriteFileAtomically(path, {}, key, base::MissingFolders::Fail, base::FileAccess::OwnerOnly);
        if (!written) return written;
    }
    // Reached only once the key has been read or written in full, so a failed attempt leaves the
    // cache as it was and the next call tries again.
    s.key = key;
    s.cachedFolder = folder;
    return key;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

}  // namespace

std::string KeyStore::Folder() {
    KeyState& s = Keys();
    std::lock_guard lock(s.mutex);
    return FolderLocked(s);
}

base::Result<std::vector<uint8_t>> KeyStore::SaveKey() { return FolderKey(true); }

base::Result<std::vector<uint8_t>> KeyStore::StoredKey() { return FolderKey(false); }

void KeyStore::Reset() {
    KeyState& s = Keys();
    std::lock_guard lock(s.mutex);
    s.cachedFolder.clear();
    s.key.clear();
}

base::Result<std::string> ProtectedText::Protect(std::string_view plain, std::string_view field) {
    base::Result<std::vector<uint8_t>> key = KeyStore::SaveKey();
    if (!key) return key.Status();
    // One buffer holds all three parts, so a 5-byte text takes 12 + 5 + 16 = 33 bytes, with the
    // body at offset 12 and the tag at 17.
    std::vector<uint8_t> sealed(kNonceSize + plain.size() + kTagSize);
    uint8_t* nonce = sealed.data();
    uint8_t* body = nonce + kNonceSize;
    uint8_t* tag = body + plain.size();
    // GCM must not see the same nonce twice under one key, so each call draws a new one; sealing
    // the same text again gives a different result.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) return base::Status::Fail("no random bytes for a nonce");
    Cipher ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order is fixed by GCM: key and nonce, then the field name as associated data (a null
    // output marks it), then the text, and the tag only after the final step. The && chain stops
    // at the first step that fails.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(field.data()),
                                static_cast<int>(field.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &n, reinterpret_cast<const uint8_t*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), body + n, &n) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
    if (!ok) return base::Status::Fail("encryption failed");
    return std::string(Prefix) + base64::Encode(sealed);
}

base::Result<std::string> ProtectedText::Unprotect(std::string_view stored, std::string_view field) {
    if (!IsProtected(stored)) return base::Status::Fail("not a protected value");
    base::Result<std::vector<uint8_t>> sealed = base64::Decode(stored.substr(Prefix.size()));
    if (!sealed) return sealed.Status();
    // An empty text still seals to 28 bytes, nonce and tag, so a smaller value cannot be split
    // into its parts. At exactly 28 the body size below is 0.
    if (sealed->size() < kNonceSize + kTagSize) return base::Status::Fail("a protected value too short");
    base::Result<std::vector<uint8_t>> key = KeyStore::StoredKey();
    if (!key) return key.Status();
    const uint8_t* nonce = sealed->data();
    const uint8_t* body = nonce + kNonceSize;
    const size_t bodySize = sealed->size() - kNonceSize - kTagSize;
    // Copied because EVP_CIPHER_CTX_ctrl takes a pointer to non-const data, while `sealed` is read
    // through const pointers.
    std::vector<uint8_t> tag(body + bodySize, body + bodySize + kTagSize);
    std::string plain(bodySize, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    Cipher ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    // The decrypted bytes are unverified until EVP_DecryptFinal_ex compares the tag, which must be
    // set before it. `plain` is therefore returned only when the whole chain succeeds.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const uint8_t*>(field.data()),
                                static_cast<int>(field.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), out, &n, body, static_cast<int>(bodySize)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), out + n, &n) == 1;
    if (!ok) return base::Status::Fail("the protected value does not open with this device's key");
    return plain;
}
