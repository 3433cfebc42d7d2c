#pragma once
// The stages of the start-up machine, in order.
#include <cstdint>
#include <string_view>

enum class LoadingStage : int32_t {
    Begin = 0,
    ServerConf = 1,
    DataVersion = 2,
    HttpCheckVersion = 3,
    UpdateResources = 4,
    LoadResources = 5,
    ChoiseServer = 6,
    CreateConnect = 7,
    CheckVersion = 8,
    LoginAccount = 9,
    LoadPlayer = 10,
    LoadUIPanel = 11,
    EnterGame = 12,
    Finished = 13,
};
