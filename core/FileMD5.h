#pragma once
// The MD5 digest of a file's bytes, the form in which data lists and the table loader name files:
// 32 lower-case hexadecimal digits. Lives above the battle libraries, which never need it.
#include <cstdint>
#include <span>
#include <string>

// The digest of the bytes; the empty text when the platform's digest fails (logged).
std::string GetFileMD5(std::span<const uint8_t> file);
