#pragma once
// A daily task point always reaches the server as an UpdateDailyTask request, whether or not a
// stored entry of its type took it: tests read the points a manager gave from those requests.
#include <cstdint>
#include <string>
#include <vector>
#include "protocol/meta/tasks.h"

namespace testsupport {

// The text of the request one point of `kind` by `num` sends.
inline std::string DailyPoint(int32_t kind, int32_t num) {
    SprotoType::UpdateDailyTask::request request;
    request.task_type(kind);
    request.value(num);
    return request.ToString();
}

// The texts of the daily points among the requests of a recording sink, in their order.
template <class Sent>
std::vector<std::string> DailyPointsSent(const std::vector<Sent>& sent) {
    std::vector<std::string> out;
    for (const auto& s : sent)
        if (s.tag == SprotoType::UpdateDailyTask::Tag) out.push_back(s.text);
    return out;
}

}  // namespace testsupport
