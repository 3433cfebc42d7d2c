/*
 * Numbers the start-up stages from 0 to 13 and turns a stage into its text, at compile time when
 * the stage is a constant.
 */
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

// The stage's name as the analytics reports write it.
constexpr std::string_view LoadingStageName(LoadingStage stage) {
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out an enumerator added without a name. A number cast from outside the list, such as 14, is
    // still a legal value because the underlying type is fixed; it matches no case and goes on to
    // "Unknown".
    switch (stage) {
        case LoadingStage::Begin: return "Begin";
        case LoadingStage::ServerConf: return "ServerConf";
        case LoadingStage::DataVersion: return "DataVersion";
        case LoadingStage::HttpCheckVersion: return "HttpCheckVersion";
        case LoadingStage::UpdateResources: return "UpdateResources";
        case LoadingStage::LoadResources: return "LoadResources";
        case LoadingStage::ChoiseServer: return "ChoiseServer";
        case LoadingStage::CreateConnect: return "CreateConnect";
        case LoadingStage::CheckVersion: return "CheckVersion";
        case LoadingStage::LoginAccount: return "LoginAccount";
        case LoadingStage::LoadPlayer: return "LoadPlayer";
        case LoadingStage::LoadUIPanel: return "LoadUIPanel";
        case LoadingStage::EnterGame: return "EnterGame";
        case LoadingStage::Finished: return "Finished";
    }
    return "Unknown";
}
