#pragma once
// The sandbox the configuration script runs in (core/LuaManager.h): the libraries it gets, the
// memory cap and the instruction budget. The script may arrive by download, so nothing it does may
// hold the main thread past its budget, also where Lua itself runs without hooks:
// - finalizers run with hooks off: `setmetatable` refuses a metatable with a `__gc` field and
//   `collectgarbage` is gone;
// - pattern matching runs in C and can backtrack for ever: `string.find`, `match`, `gmatch` and
//   `gsub` take subjects of at most kMaxSubject bytes and patterns of at most kMaxPattern, refuse
//   a pattern whose worst case on its subject passes kMaxMatchWork steps (PatternWork), and charge
//   that worst case to the budget;
// - the C loops of `string.rep` (an empty piece repeated), `table.move` (a span) and
//   `table.insert` / `table.remove` (a length from `__len`) are bounded the same way;
// - the work done inside library functions and the VM's copies (`..`, `upper`, `format`,
//   `table.concat`, `string.rep`, `load`) is charged by the bytes it allocates, one instruction
//   per kBytesPerInstruction; `load` also charges the bytes it parses, and `table.sort` n log2 n
//   of the table's own length (a `__len` metamethod is refused there); the C loops that make
//   nothing new are charged what they loop over: `string.byte` and `table.unpack` the values they
//   push, `select`, `math.min` and `math.max` their arguments, `tonumber`, `rawequal` and
//   `string.pack` / `unpack` / `packsize` the bytes of their strings. By work, never by time:
//   the scripts' answers feed battle scores, which must not depend on the machine;
// - once the budget is spent every instruction raises the error again, so a `pcall` that catches
//   it cannot keep the script going;
// - `print` writes to the client's log at most kMaxPrintBytes per interpreter, then one notice.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct lua_State;

namespace luasandbox {

inline constexpr size_t kMaxSubject = size_t{1} << 20;
inline constexpr size_t kMaxPattern = 256;
inline constexpr double kMaxMatchWork = 1e7;
// The most elements a table function moves in one call (the memory cap holds fewer).
inline constexpr int64_t kMaxTableSpan = int64_t{1} << 22;
// Bytes allocated inside a budgeted call that cost one instruction.
inline constexpr size_t kBytesPerInstruction = 16;
inline constexpr size_t kMaxPrintBytes = size_t{64} << 10;

// A new interpreter under a memory cap, with the sandbox's libraries; nullptr when none can be
// made. Close frees it.
lua_State* Open(size_t memoryCap);
void Close(lua_State* L);

// Runs the function on top of the stack (with `argCount` arguments under it) under a budget of
// `instructions`; the lua_pcall status.
int Call(lua_State* L, int argCount, int64_t instructions);

// The most steps matching `pattern` against a subject of `subject` bytes can take, found from its
// items: every start position, times the subject for each item that can repeat (`*`, `+`, `-`),
// balance (`%b`) or back-reference, times two for each optional item, times the pattern's length.
// A plain search is the starts times the pattern's length.
double PatternWork(std::string_view pattern, size_t subject, bool plain);

}  // namespace luasandbox
