/*
 * Hashes a byte span in one OpenSSL call and spells the digest as hexadecimal text, two characters
 * for each byte.
 */
#include "core/FileMD5.h"

#include <openssl/evp.h>

#include "base/Log.h"

std::string GetFileMD5(std::span<const uint8_t> file) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(file.data(), file.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        base::LogError("GetFileMD5 failed");
        return std::string();
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0xA7 becomes "a7".
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 15]);
    }
    return text;
}
