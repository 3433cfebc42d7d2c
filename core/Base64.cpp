/*
 * Wraps the OpenSSL block codec, with Decode checking the text itself before the codec sees it.
 */
#include "core/Base64.h"

#include <openssl/evp.h>

namespace base64 {

std::string Encode(std::span<const uint8_t> bytes) {
    // Three bytes make four characters, rounded up: 4 bytes give (4 + 2) / 3 = 2 groups, so 8
    // characters.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

base::Result<std::vector<uint8_t>> Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return base::Status::Fail("not base64: not whole groups of four");
    size_t padding = 0;
    // The size is at least 4 here, so looking two from the end stays in range.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!InAlphabet(text[i])) return base::Status::Fail("not base64: a character outside the alphabet");
    // The block decoder would also take blanks around the text; the check above already refused them.
    std::vector<uint8_t> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return base::Status::Fail("not base64");
    // "TQ==" gives n = 3 with padding = 2, which leaves 1 byte.
    out.resize(static_cast<size_t>(n) - padding);  // the decoder counts padding as bytes
    return out;
}

}  // namespace base64
