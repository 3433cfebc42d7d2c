#include "protocol/SprotoEncoder.h"

namespace sproto {

void Encoder::WriteList(const std::vector<int64_t>& list, int tag) {
    if (list.empty()) return;
    uint8_t* item = BeginItem(tag);
    uint8_t* at = m_data;
    size_t width = wire::IntegerListWidth(list);
    *at++ = static_cast<uint8_t>(width);
    if (width == 4) {
        for (int64_t v : list) at = wire::PutU32(at, static_cast<uint32_t>(v));
    } else {
        for (int64_t v : list) at = wire::Put(at, static_cast<uint64_t>(v));
    }
    m_data = at;
    EndItem(item);
}

void Encoder::WriteList(const std::vector<bool>& list, int tag) {
    if (list.empty()) return;
    uint8_t* item = BeginItem(tag);
    uint8_t* at = m_data;
    for (bool v : list) *at++ = v ? 1 : 0;
    m_data = at;
    EndItem(item);
}

void Encoder::WriteList(const std::vector<std::string>& list, int tag) {
    if (list.empty()) return;
    uint8_t* item = BeginItem(tag);
    uint8_t* at = m_data;
    for (const std::string& v : list) at = PutBytes(at, v);
    m_data = at;
    EndItem(item);
}

}  // namespace sproto
