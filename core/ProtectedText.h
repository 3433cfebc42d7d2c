#pragma once
// Credentials kept on the device are stored sealed: AES-256-GCM under a key that lives in the key
// store, apart from the saves, so that a copy of the save folder alone reveals nothing and a
// changed value is noticed. The stored form is "protected:v1:" followed by the base64 of the
// 12-byte nonce, the cipher text and the 16-byte tag; the field name is bound in as associated
// data, so a value cannot be moved to another field.
//
// KeyStore stands in for the platform's protected credential storage: one random 32-byte key in
// a file readable by its owner only ("save.key"), in a folder of its own (created with owner-only
// access): the platform's protected storage, engine::Paths::ProtectedStoragePath() (unless set,
// the persistent folder's path followed by ".keys", beside it).
// Sealing makes the key on first use; opening only reads it, so that a missing key is a fault of
// the key store, never a reason to make another that opens nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "core/JsonRecord.h"

class KeyStore {
public:
    static constexpr std::string_view KeyFileName = "save.key";

    static std::string Folder();
    // The key, made and stored on first use. Fails when the folder cannot be made or the stored
    // key cannot be read or has the wrong size.
    static base::Result<std::vector<uint8_t>> SaveKey();
    // The stored key, never made: what opens values sealed before. Fails (naming the key file)
    // when there is none, it cannot be read or it has the wrong size; a new key would open none
    // of them.
    static base::Result<std::vector<uint8_t>> StoredKey();
    // Forgets the key read so far (tests that swap folders).
    static void Reset();
};

class ProtectedText : public SecretCodec {
public:
    static constexpr std::string_view Prefix = "protected:v1:";

    static base::Result<std::string> Protect(std::string_view plain, std::string_view field);
    static base::Result<std::string> Unprotect(std::string_view stored, std::string_view field);
    static bool IsProtected(std::string_view stored) { return stored.starts_with(Prefix); }

    base::Result<std::string> Seal(std::string_view field, std::string_view plain) override {
        return Protect(plain, field);
    }
    base::Result<std::string> Open(std::string_view field, std::string_view stored) override {
        return Unprotect(stored, field);
    }
    bool IsSealed(std::string_view stored) const override { return IsProtected(stored); }
};
