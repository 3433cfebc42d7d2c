/*
 * Converts single JSON values to column values and back. The four integer overloads share
 * ReadInteger, which takes its range from the target type. The Fix64 overload reads its hundredths
 * through the same template as int64_t and then applies a narrower range of its own. Each refusal
 * is a TableJsonError that begins with the caller's path, so the message leads to the row and
 * column.
 */
#include "tools/tablewriter/TableJson.h"

#include <cmath>
#include <limits>

#include "config/DataReader.h"

namespace table {
namespace {

// T cannot be deduced from the arguments, so callers name it; it supplies the limits shown in the
// message.
template <class T>
[[noreturn]] void OutOfRange(const nlohmann::json& j, const std::string& path) {
    throw TableJsonError(path + ": " + j.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) +
                         " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
}

template <class T>
void ReadInteger(const nlohmann::json& j, T& v, const std::string& path) {
    // The JSON parser keeps non-negative integers as unsigned, and is_number_integer is true for
    // those too, so this test comes first. Comparing as uint64_t keeps large values from wrapping:
    // 3000000000 is refused for int32_t but fits uint32_t.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) OutOfRange<T>(j, path);
        v = static_cast<T>(u);
        return;
    }
    // Only values held as signed get here, which after parsing means negative ones.
    if (j.is_number_integer()) {
        int64_t s = j.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                s > static_cast<int64_t>(std::numeric_limits<T>::max()))
                OutOfRange<T>(j, path);
        } else {
            if (s < 0) OutOfRange<T>(j, path);
        }
        v = static_cast<T>(s);
        return;
    }
    // A number written as 1.0 or 1e3 is a float to the JSON library and is refused here, although
    // its value is whole.
    throw TableJsonError(path + ": an integer expected");
}

}  // namespace

void JsonRead(const nlohmann::json& j, int32_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, int64_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, uint32_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, uint64_t& v, const std::string& path) { ReadInteger(j, v, path); }

void JsonRead(const nlohmann::json& j, float& v, const std::string& path) {
    // Integers count as numbers too, so 3 is accepted for a float column.
    if (!j.is_number()) throw TableJsonError(path + ": a number expected");
    const double d = j.get<double>();
    // Beyond the float range the value would be stored as infinity (and dumped as null); below
    // its smallest step it would be stored as 0.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw TableJsonError(path + ": " + j.dump() + " is outside the float range");
    v = static_cast<float>(d);
    // A true 0 passes; 1e-50 does not, as the cast has turned it into 0.
    if (v == 0.0f && d != 0.0)
        throw TableJsonError(path + ": " + j.dump() + " is too small for a float: it would be 0");
}

void JsonRead(const nlohmann::json& j, bool& v, const std::string& path) {
    // The numbers 0 and 1 are not taken for booleans.
    if (!j.is_boolean()) throw TableJsonError(path + ": true or false expected");
    v = j.get<bool>();
}

void JsonRead(const nlohmann::json& j, std::string& v, const std::string& path) {
    if (!j.is_string()) throw TableJsonError(path + ": a text expected");
    v = j.get<std::string>();
}

void JsonRead(const nlohmann::json& j, Fix64& v, const std::string& path) {
    int64_t hundredths = 0;
    ReadInteger(j, hundredths, path + " (hundredths)");
    // The reader shifts the stored hundredths left by the 12 fraction bits before dividing, in
    // 64 bits: beyond this range the shift wraps and the value read back is another number.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min() >> 12;
    // With lowest this gives -2251799813685248 to 2251799813685247, both ends accepted.
    constexpr int64_t highest = std::numeric_limits<int64_t>::max() >> 12;
    if (hundredths < lowest || hundredths > highest)
        throw TableJsonError(path + " (hundredths): " + std::to_string(hundredths) +
                             " is outside the fixed-point range (" + std::to_string(lowest) + " to " +
                             std::to_string(highest) + ")");
    // 150 hundredths, that is 1.50, become 150 * 4096 / 100 = 6144 raw.
    v = Fix64::FromRaw(HundredthsToRaw(hundredths));
}

// The same conversion as TableWriter::WriteFix64, so a dump shows the hundredths that the file
// stores.
nlohmann::json JsonWrite(Fix64 v) { return RawToHundredths(v.RawValue()); }

}  // namespace table
