#include "core/Debuger.h"

#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/Paths.h"

void Debuger::Init() {
    engine::FileResult<std::string> marker = engine::Paths::InFolder(engine::Folder::Persistent, MarkerFileName);
    DebugOn = marker && engine::Files::IsFile(*marker);
}

void Debuger::Log(std::string_view message) {
    if (DebugOn) engine::Debug::Log(message);
}

void Debuger::LogWarning(std::string_view message) {
    if (DebugOn) engine::Debug::LogWarning(message);
}

void Debuger::LogError(std::string_view message) {
    if (DebugOn) engine::Debug::LogError(message);
}
