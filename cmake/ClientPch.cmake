# Precompiled headers. The headers that almost every unit of a target includes (the standard
# library, GoogleTest, nlohmann-json, the table records and the engine, UI and network headers
# under the managers and panels) are parsed once per target, or once per build for the test
# programs, instead of once per unit. A target's precompiled header is added to each of its units
# ahead of the unit's own includes; -DCLIENT_PCH=OFF builds without them, where each file's own
# includes must suffice (as they must anyway: a build with the option off shows it).
# A target's list holds headers of the libraries below it only: CMake marks a precompiled header a
# system header, which silences the warnings of what it includes, so each header's warnings stay
# those of its own library's units, which compile it without one.

set(CLIENT_PCH_STD
  <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory> <optional> <set> <sstream>
  <string> <string_view> <unordered_map> <utility> <variant> <vector>)
# Below the managers: what nearly every manager and panel includes (counted from the build's
# dependency lists), the generated table and protocol records among them.
set(CLIENT_PCH_CLIENT
  <fmt/format.h> <nlohmann/json.hpp>
  <base/Format.h> <base/Log.h> <base/OrderedMap.h> <base/Result.h>
  <engine/Coroutine.h> <engine/GameObject.h> <engine/ui/Image.h> <engine/ui/Text.h> <engine/ui/UIBuilder.h>
  <config/gen/ConfigTables.h> <config/gen/TableRecords.h> <config/Config.h> <config/ConfigPresets.h>
  <config/DescText.h>
  <protocol/battle/battle_log.h> <protocol/player/mode_state.h> <protocol/player/possessions.h>
  <net/NetManager.h> <core/ItemModel.h> <core/ResManager.h> <core/ui/UIManager.h> <core/ui/UIPanel.h>)
# The tables, which the battle and the client read.
set(CLIENT_PCH_TABLES
  <config/gen/ConfigTables.h> <config/gen/TableRecords.h> <config/Config.h> <config/DescText.h>)
# The battle's headers that most of its tests and skills include.
set(CLIENT_PCH_BATTLE ${CLIENT_PCH_TABLES}
  <battle/sim/core/BattleFunc.h> <battle/sim/setup/BattleInfo.h> <battle/sim/setup/BattleRecord.h>
  <battle/sim/units/Unit.h> <battle/sim/units/Hero.h> <battle/sim/units/Monster.h> <battle/sim/units/Tower.h>
  <battle/sim/battle/Battle.h>)
# The managers' headers that most panels include.
set(CLIENT_PCH_MANAGERS
  <modes/CheckPointModel.h> <modes/PveSystem.h> <player/CardSetModel.h> <player/ItemSystem.h>
  <player/PlayerSystem.h> <player/PlayerViews.h> <player/TowerModel.h> <services/ChannelSdks.h>)
set(CLIENT_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)

if(CLIENT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # ccache caches a unit that uses a precompiled header only when it may preprocess the unit with
  # it (the sloppiness the launcher sets, ClientOptions.cmake); without ccache the flag changes nothing.
  add_compile_options(-fpch-preprocess)
endif()

# client_precompile(<target> HEADERS <header>...): the target gets its own precompiled header.
# client_precompile(<target> FROM <host>): the target uses <host>'s (same compiler flags).
function(client_precompile target)
  if(NOT CLIENT_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FROM" "HEADERS" ${ARGN})
  if(ARG_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()
