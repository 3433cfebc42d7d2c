#include "tools/tablewriter/TableJson.h"

#include <cmath>
#include <limits>

#include "config/DataReader.h"

namespace table {
namespace {

template <class T>
void ReadInteger(const nlohmann::json& j, T& v, const std::string& path) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw TableJsonError(path + ": number out of range");
        v = static_cast<T>(u);
        return;
    }
    if (j.is_number_integer()) {
        int64_t s = j.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) || s > static_cast<int64_t>(std::numeric_limits<T>::max()))
                throw TableJsonError(path + ": number out of range");
        } else {
            if (s < 0) throw TableJsonError(path + ": number out of range");
        }
        v = static_cast<T>(s);
        return;
    }
    throw TableJsonError(path + ": an integer expected");
}

}  // namespace

void JsonRead(const nlohmann::json& j, int32_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, int64_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, uint32_t& v, const std::string& path) { ReadInteger(j, v, path); }
void JsonRead(const nlohmann::json& j, uint64_t& v, const std::string& path) { ReadInteger(j, v, path); }

void JsonRead(const nlohmann::json& j, float& v, const std::string& path) {
    if (!j.is_number()) throw TableJsonError(path + ": a number expected");
    v = static_cast<float>(j.get<double>());
}

void JsonRead(const nlohmann::json& j, bool& v, const std::string& path) {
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
    v = Fix64::FromRaw(HundredthsToRaw(hundredths));
}

nlohmann::json JsonWrite(Fix64 v) { return RawToHundredths(v.RawValue()); }

}  // namespace table
