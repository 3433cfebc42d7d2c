// The formulas of "ClientConfig.lua": the sample script's answers, the load, the sandbox and the
// refused results.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "CoreFixture.h"
#include "base/Log.h"
#include "core/LuaManager.h"
#include "core/LuaSandbox.h"
#include "tests/core/SampleDir.h"

namespace {

using coretest::kSample;

// One interpreter lives through a whole test, so what a script leaves behind is still there for
// the next one. Scripts come in two ways: Load takes the packed file through the start-up path,
// and RunConfigScript runs a text directly.
class Lua : public CoreTest {
protected:
    Lua() {
        Add<ResManager>();
        lua = Add<LuaManager>();
    }
    // Loads the script through the resource manager as the start-up does.
    void Load() {
        // The load is a routine, and waiting until none runs for lua shows only that it ended,
        // with or without a table. A failed ASSERT leaves just this helper, so the calling test
        // goes on and has to check the table itself.
        lua->LoadConfigLua();
        ASSERT_TRUE(RunUntil([&] { return eng->routines().RunningCount(lua) == 0; }));
    }
    // Each script fails to run, its error naming the reason, and no configuration table is kept.
    void ExpectRefused(const std::vector<std::pair<std::string, std::string>>& scripts) {
        // EXPECT is used throughout, so one script that is wrongly accepted does not hide the
        // results of those after it.
        for (const auto& [script, why] : scripts) {
            base::Status run = lua->RunConfigScript(script);
            EXPECT_FALSE(run) << script;
            EXPECT_NE(run.Error().find(why), std::string::npos) << script << ": " << run.Error();
            EXPECT_FALSE(lua->ConfigLuaTable());
        }
    }
    LuaManager* lua = nullptr;
};

TEST_F(Lua, TheSampleScriptAnswersEveryFormulaAtItsResultIndex) {
    auto packed = engine::Files::ReadBytes(kSample + "/ClientConfig.lua");
    ASSERT_TRUE(packed) << packed.Error();
    // The sample is stored in packed form and is copied byte for byte, so the load unpacks it as
    // it would a shipped file.
    WriteFile(package.File("ClientConfig.lua"), *packed);
    EXPECT_FALSE(lua->ConfigLuaTable());
    Load();
    ASSERT_TRUE(lua->ConfigLuaTable());

    // The index counts a formula's return values from zero. Arguments are spelled int64_t, double
    // or bool because that type decides what Lua receives: an integer, a float or a boolean.
    struct Call {
        const char* name;
        std::vector<LuaArg> args;
        size_t index;
        int32_t expected;
    };
    // Formulas that return several values appear once for each value tested. RenameCost called
    // with 2, for example, gives 1 at index 0 and 100 at index 1.
    const std::vector<Call> calls = {
        {"TimeCostCrystal", {int64_t{61}, int64_t{1}}, 0, 2},
        {"TimeCostCrystal", {int64_t{61}, int64_t{2}}, 0, 1},
        {"GemStoneCostCrystal", {int64_t{3}}, 1, 30},
        {"DailyoGemUpperLimit", {int64_t{25}}, 0, 60},
        {"RenameCost", {int64_t{2}}, 0, 1},
        {"RenameCost", {int64_t{2}}, 1, 100},
        {"SplashTreasureSlot", {int64_t{2}, int64_t{3}}, 1, 23},
        {"BuyTreasureSlot", {int64_t{3}}, 1, 200},
        {"PveCampaignScore",
         {int64_t{1}, int64_t{2}, int64_t{4}, int64_t{4}, 185.25, 320.5, int64_t{3}, 410.0, 655.75},
         0,
         2035},
        {"PveEndlessScore", {int64_t{7}, int64_t{10}, 300.5, 95.5}, 0, 795},
        {"DungeonsScore", {int64_t{3}, int64_t{5}, 120.25, 40.0}, 0, 280},
        {"exchange_common_piece", {true, int64_t{7}}, 0, 5},
        {"exchange_common_piece", {true, int64_t{7}}, 1, 2000},
        {"exchange_common_piece", {false, int64_t{1}}, 1, 0},
        {"GetStardust", {int64_t{6}}, 0, 2},
        {"GetStardust", {int64_t{6}}, 1, 20},
        {"worker_price", {int64_t{2}}, 0, 1},
        {"worker_price", {int64_t{2}}, 1, 400},
        {"ExchangeCrystal", {int64_t{5}, int64_t{5}}, 1, 10},
        {"calc_refresh_black_market", {int64_t{1}}, 0, 20},
        {"calc_refresh_purple_market", {int64_t{2}}, 0, 60},
    };
    for (const Call& c : calls) {
        base::Result<int32_t> r = lua->ConfigCallResult(c.name, c.args, c.index);
        // The result must be known to hold a value before it is read below, so a failure ends the
        // test here and shows the error.
        ASSERT_TRUE(r) << c.name << ": " << r.Error();
        EXPECT_EQ(*r, c.expected) << c.name << "[" << c.index << "]";
    }
    // ConfigValue reads a plain number from the script's table, whereas ConfigCall runs a function
    // stored there.
    EXPECT_EQ(*lua->ConfigValue("total_refresh_count"), 5);
    EXPECT_EQ(*lua->ConfigValue("total_purple_refresh_count"), 3);
    // Asking for an index past the last return value is an error. A silent 0 could pass for a real
    // price or limit.
    EXPECT_FALSE(lua->ConfigCallResult("DailyoGemUpperLimit", {int64_t{25}}, 1)) << "there is no second result";
    EXPECT_FALSE(lua->ConfigCall("NoSuchFormula", {}));
}

// The stages fail one step later each time: no file, a file that does not unpack, and a script
// that returns a number instead of a table. The routine must end in all three cases, or Load would
// run into its wait limit. The last stage shows that earlier failures do not block a good load.
TEST_F(Lua, AFetchErrorOrABrokenFileStopsTheLoad) {
    base::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains("Loading error : " + engine::Paths::ToFileUri(package.File("ClientConfig.lua")) + "\n"));
    EXPECT_FALSE(lua->ConfigLuaTable());
    // With no table present, a formula call has to return an error and not touch the interpreter's
    // missing value.
    EXPECT_FALSE(lua->ConfigCall("TimeCostCrystal", {int64_t{1}, int64_t{1}}));

    WriteFile(package.File("ClientConfig.lua"), std::string_view("\xFF\xFF not compressed"));
    Load();
    EXPECT_FALSE(lua->ConfigLuaTable());
    WriteFile(package.File("ClientConfig.lua"), Packed("return 5"));
    Load();
    EXPECT_FALSE(lua->ConfigLuaTable());
    EXPECT_TRUE(log.Contains("ClientConfig.lua returns no table"));
    // The last hex escape ends at the "r" of return because that is no hex digit. A script
    // starting with a letter from a to f would be swallowed into the escape and need a split
    // literal.
    WriteFile(package.File("ClientConfig.lua"), Packed("\xEF\xBB\xBFreturn {v = 1}"));
    Load();
    EXPECT_TRUE(lua->ConfigLuaTable()) << "a text with the byte-order mark runs";
}

// A chunk compiled to Lua's binary form by another interpreter.
std::string BinaryChunk() {
    // A separate state keeps this compiler apart from the sandbox under test. It needs no
    // libraries, because the chunk is only compiled, never run.
    lua_State* L = luaL_newstate();
    std::string out;
    luaL_loadstring(L, "return {v = 1}");
    // lua_dump hands out the chunk in pieces, and the writer appends them to the string passed as
    // user data. The lambda captures nothing, so it converts to the C function pointer Lua
    // expects. Its 0 tells Lua to go on, and the final 0 keeps the debug information. Appending by
    // length matters because the bytes may include zeros.
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* ud) {
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
            return 0;
        },
        &out, 0);
    lua_close(L);
    return out;
}

TEST_F(Lua, TheScriptRunsWithoutFilesModulesBinaryChunksOrEndlessWork) {
    // load does not raise an error for a refused chunk but returns nil and a message, so that
    // script raises the message itself. The loop filling a table may meet the memory limit or the
    // instruction budget first, so no particular reason is demanded. The repeat of 1 << 30 asks
    // for a gigabyte in a single call and must fail on memory.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"return io.open('/etc/passwd')", "io"},
        {"return os.exit()", "os"},
        {"dofile('/etc/passwd')", "dofile"},
        {"loadfile('/etc/passwd')", "loadfile"},
        {"require('os')", "require"},
        {"local f, e = load(string.dump(function() return {} end)); error(e)", "binary chunk"},
        {BinaryChunk(), "binary chunk"},
        {"while true do end", "instruction budget exceeded"},
        {"local t = {} for i = 1, 1e9 do t[i] = i end", ""},
        {"return string.rep('x', 1 << 30)", "not enough memory"},
    };
    ExpectRefused(refused);
    // After all that the interpreter still works, and a loop inside a formula is stopped too.
    ASSERT_TRUE(lua->RunConfigScript("return {spin = function() while true do end end, ok = function() return 7 end}"));
    // The budget also covers formula calls made after the script has loaded. It is renewed between
    // calls: spin uses its share up, yet ok still returns 7 right after it.
    base::Result<std::vector<int32_t>> spin = lua->ConfigCall("spin", {});
    EXPECT_FALSE(spin);
    EXPECT_NE(spin.Error().find("instruction budget exceeded"), std::string::npos);
    EXPECT_EQ(*lua->ConfigCallResult("ok", {}, 0), 7);
    // Text chunks are still loaded by `load`.
    ASSERT_TRUE(lua->RunConfigScript("return load('return {v = 3}')()"));
    EXPECT_EQ(*lua->ConfigValue("v"), 3);
}

// Where Lua runs without the budget's hook (finalizers, pattern matching and the libraries' own C
// loops) the sandbox refuses or bounds the work; a pcall cannot catch the budget's end for good.
TEST_F(Lua, WorkOutsideTheInstructionHookIsRefusedOrCharged) {
    // Twelve repetitions on 5000 characters allow about 5001 to the 13th power of attempts, near
    // 1e48, all inside one C call that the hook cannot interrupt, so the estimate must refuse the
    // pattern beforehand. Size limits hold for plain searches too: 1048577 is one byte over 1 <<
    // 20. A __len answering 1 << 62 would make table.insert and table.remove shift elements that
    // many times.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"setmetatable({}, {__gc = function() while true do end end})", "__gc metamethods are not allowed"},
        {"collectgarbage()", "collectgarbage"},
        {"return string.find(string.rep('a', 5000), string.rep('a*', 12) .. 'b')", "could backtrack too long"},
        {"local s = string.rep('a', 5000) return s:match(string.rep('a-', 12) .. 'b')",
         "string.match: the pattern could backtrack"},
        {"for w in string.gmatch(string.rep('a', 3000), '^a*a*b') do end",
         "string.gmatch: the pattern could backtrack"},
        {"return string.gsub(string.rep('(', 3000), '%b()%b()', '')", "string.gsub: the pattern could backtrack"},
        {"return string.find(string.rep('a', (1 << 20) + 1), 'a', 1, true)", "string.find: a subject of 1048577 bytes"},
        {"return string.find('a', string.rep('a', 257))", "string.find: a pattern of 257 bytes"},
        // Each call fits, the loop does not.
        {"local s = string.rep('a', 1000) for i = 1, 1e6 do s:find('a*b') end", "instruction budget exceeded"},
        {"for i = 1, 1e6 do string.rep('ab', 1e5) end", "instruction budget exceeded"},
        {"while true do pcall(function() while true do end end) end", "instruction budget exceeded"},
        {"while true do pcall(error) end", "instruction budget exceeded"},
        {"return table.move({}, 1, 1 << 40, 2)", "table.move: a span over the sandbox's"},
        {"table.insert(setmetatable({}, {__len = function() return 1 << 62 end}), 1, 5)",
         "table.insert: a table with a __len"},
        {"table.remove(setmetatable({}, {__len = function() return 1 << 62 end}), 1)",
         "table.remove: a table with a __len"},
    };
    ExpectRefused(refused);
    // What stays within the bounds works as the library has it.
    ASSERT_TRUE(lua->RunConfigScript(R"(return {
        empty = #string.rep('', 1 << 62) + #string.rep('', 1 << 62, ''),
        found = string.find('level 42 of 60', '%d+'),
        count = select(2, string.gsub('a,b,,c', ',', ';')),
        words = (function() local n = 0 for _ in ('one two three'):gmatch('%a+') do n = n + 1 end return n end)(),
        moved = #table.move({1, 2, 3}, 1, 3, 2),
        meta = getmetatable(setmetatable({}, {__index = {}})) and 1 or 0})"));
    // "level " takes six characters, so the first digit is at 7. The list has three commas, and
    // select(2, ...) picks gsub's count over its text. Moving {1, 2, 3} one place up gives {1, 1,
    // 2, 3}, of length 4. The last entry shows that metatables without the refused fields are
    // still allowed.
    for (const auto& [name, value] : std::vector<std::pair<std::string, int32_t>>{
             {"empty", 0}, {"found", 7}, {"count", 3}, {"words", 3}, {"moved", 4}, {"meta", 1}}) {
        EXPECT_EQ(*lua->ConfigValue(name), value) << name;
    }
    // The script's table may answer through __index; a looping one is stopped by the budget.
    ASSERT_TRUE(lua->RunConfigScript(
        "return setmetatable({}, {__index = function(t, k) if k == 'v' then return 5 end while true do end end})"));
    // Reading a field can run script code through __index, so lookups need the budget as well. For
    // "spin" the loop happens while the function is being looked up, before there is anything to
    // call.
    EXPECT_EQ(*lua->ConfigValue("v"), 5);
    base::Result<std::vector<int32_t>> stuck = lua->ConfigCall("spin", {});
    EXPECT_FALSE(stuck);
    EXPECT_NE(stuck.Error().find("instruction budget exceeded"), std::string::npos) << stuck.Error();
}

// One-line loops whose work is all inside library functions or the VM's copies: each call is
// cheap in instructions, so only charging the bytes it allocates or parses stops the loop. Before,
// each of these held the start-up until its watchdog.
TEST_F(Lua, LoopsOverWorkInsideLibraryFunctionsSpendTheBudget) {
    // One mebibyte, so a single library call on it copies or scans that much while costing a few
    // instructions.
    const std::string big = "local s = string.rep('a', 1 << 20) ";
    // The values fall from 99999 to 0, so the first sort has to reorder the whole table, and later
    // rounds still compare their way through it.
    const std::string many = "local t = {} for i = 1, 100000 do t[i] = 100000 - i end ";
    // Work that allocates nothing must be charged by the bytes or values it visits. In the
    // rawequal case both strings have the same length and differ in their last byte, so the
    // comparison reads the full mebibyte before it can answer. In the select and math.max case
    // 10000 arguments are handed over in every round.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {big + "while true do local u = s:upper() end", "instruction budget exceeded"},
        {big + "while true do local u = s .. s end", "instruction budget exceeded"},
        {big + "while true do local u = string.format('%s', s) end", "instruction budget exceeded"},
        {many + "while true do local u = table.concat(t, ',') end", "instruction budget exceeded"},
        {many + "while true do table.sort(t) end", "instruction budget exceeded"},
        {"local s = '--' .. string.rep('x', 1 << 20) while true do load(s) end", "instruction budget exceeded"},
        {"while true do local u = string.rep('ab', 1 << 19) end", "instruction budget exceeded"},
        // One load whose reader gives the same piece for ever: a comment that never closes.
        {"local big, first = string.rep(' ', 1 << 16), true "
         "local f, e = load(function() if first then first = false return 'return --[[' end return big end) "
         "while true do end",
         "instruction budget exceeded"},
        // The budget's end cannot be caught for good inside a library call either.
        {big + "while true do pcall(function() while true do local u = s:upper() end end) end",
         "instruction budget exceeded"},
        {"table.sort(setmetatable({}, {__len = function() return 1 << 40 end}))", "table.sort: a table with a __len"},
        // Loops in C that make nothing new: values pushed onto a stack grown before, bytes scanned.
        {"local s = string.rep('a', 1 << 16) while true do local b = s:byte(1, -1) end", "instruction budget exceeded"},
        {many + "while true do local u = table.unpack(t) end", "instruction budget exceeded"},
        {many + "local function f(...) while true do local n = select('#', ...) + math.max(...) end end "
                "f(table.unpack(t, 1, 10000))",
         "instruction budget exceeded"},
        {"local s = string.rep('1', 1 << 20) while true do local n = tonumber(s) end", "instruction budget exceeded"},
        {big + "local a, b = s .. 'b', s .. 'c' while true do local e = rawequal(a, b) end",
         "instruction budget exceeded"},
        {"local f, s = string.rep('b', 1 << 12), string.rep('x', 1 << 12) "
         "while true do local a = string.unpack(f, s) end",
         "instruction budget exceeded"},
    };
    ExpectRefused(refused);
    // The same functions on a script's usual sizes stay well within it.
    ASSERT_TRUE(lua->RunConfigScript(R"(
        local t = {} for i = 1, 1000 do t[i] = (i * 7919) % 1000 end
        table.sort(t)
        local s = table.concat(t, ',')
        for i = 1, 200 do s = string.format('%d', i) .. s:upper() end
        return {first = t[1], last = t[1000], size = #s // 1000, parsed = load('return ' .. #t)(),
                byte = ('A'):byte(), third = select(3, table.unpack({4, 5, 6})), max = math.max(3, 9, 1),
                number = tonumber('42'), same = rawequal('x', 'x') and 1 or 0, packed = #string.pack('i4', 7)})"));
    // 7919 shares no factor with 1000, so the thousand remainders are 0 to 999 once each, and
    // sorting puts 0 first and 999 last. Joined they take 2890 digits and 999 commas, 3889
    // characters. Prefixing 1 to 200 adds 492 more, and 4381 // 1000 is 4. The i4 format packs a
    // number into four bytes.
    for (const auto& [name, value] : std::vector<std::pair<std::string, int32_t>>{{"first", 0},
                                                                                  {"last", 999},
                                                                                  {"size", 4},
                                                                                  {"parsed", 1000},
                                                                                  {"byte", 65},
                                                                                  {"third", 6},
                                                                                  {"max", 9},
                                                                                  {"number", 42},
                                                                                  {"same", 1},
                                                                                  {"packed", 4}}) {
        EXPECT_EQ(*lua->ConfigValue(name), value) << name;
    }
}

// The cap counts over the interpreter's life, not per script: after the second script has used it
// up, the third one's print is dropped too. Dropping is silent for the script, which still runs to
// its end and returns its table.
TEST_F(Lua, PrintsAreCappedForTheInterpreterWithOneNotice) {
    base::LogCapture log;
    ASSERT_TRUE(lua->RunConfigScript("print('short', 1, true) return {}"));
    EXPECT_TRUE(log.Contains("short\t1\ttrue"));
    ASSERT_TRUE(lua->RunConfigScript("local s = string.rep('p', 1 << 20) for i = 1, 100 do print(s) end return {}"));
    ASSERT_TRUE(lua->RunConfigScript("print('later') return {}"));
    size_t bytes = 0, notices = 0;
    for (const auto& line : log.Lines()) {
        bytes += line.text.size();
        if (line.text.find("further prints are dropped") != std::string::npos) ++notices;
    }
    // The 200 bytes of slack leave room for the notice and other short log lines, since the sum
    // covers everything captured.
    EXPECT_LE(bytes, luasandbox::kMaxPrintBytes + 200);
    EXPECT_EQ(notices, 1u);
    EXPECT_FALSE(log.Contains("later"));
}

// The estimate multiplies the pattern's length by the possible starts and by a factor for each
// item that can backtrack. A subject of 9 characters has 10 positions, so a* counts 10, while an
// optional item counts 2: "^a?b?c?" gives 7 * 2 * 2 * 2 = 56. An anchor cuts the starts to one. %b
// and a back reference count 10 like a repetition, and a frontier adds no factor.
TEST(LuaPatternWork, GrowsWithTheItemsThatCanBacktrack) {
    struct Case {
        const char* pattern;
        size_t subject;
        bool plain;
        // A double, because the product for a pattern with many repetitions quickly leaves the
        // range of 64-bit integers.
        double work;
    };
    // "[%]]*x" checks that the escaped bracket does not end the set. Otherwise the star would be
    // read as belonging to the wrong item.
    const Case cases[] = {
        {"abc", 9, false, 30},           // no specials: a plain search, every start
        {"a.c", 9, true, 30},            // plain
        {"^abc", 9, false, 4},           // one start, no repetition
        {"a*b", 9, false, 3 * 10 * 10},  // the starts, and a repetition
        {"^a*b*$", 9, false, 6 * 10 * 10},
        {"^a?b?c?", 9, false, 7 * 8},
        {"[%]]*x", 9, false, 6 * 10 * 10},
        {"%bxy", 9, false, 4 * 10 * 10},
        {"^(a)%1", 9, false, 6 * 10},
        {"^%f[%w]%w", 9, false, 9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(luasandbox::PatternWork(c.pattern, c.subject, c.plain), c.work) << c.pattern;
}

TEST_F(Lua, ResultsOutside32BitsOrNotWholeAreRefusedNotCut) {
    ASSERT_TRUE(lua->RunConfigScript(R"(return {
        big = function() return 1, 2^40 // 1 end,
        low = function() return -2147483648 end,
        high = function() return 2147483648 end,
        frac = function() return 1.5 end,
        whole = function() return 3.0, 2147483647.0 end,
        text = function() return "5" end,
        none = function() return nil end,
        args = function(a, b, c) return math.type(a) == "integer" and 1 or 0, math.type(b) == "float" and 1 or 0, c and 1 or 0 end,
        huge = 1e300})"));
    // The first result, 1, would fit, but the second is 1099511627776, and a single bad value
    // refuses the whole call.
    EXPECT_FALSE(lua->ConfigCall("big", {}));
    EXPECT_EQ(*lua->ConfigCallResult("low", {}, 0), INT32_MIN);
    // One above INT32_MAX. A plain cast would typically turn it into the lowest negative number,
    // while low above shows that this number itself is a valid result.
    EXPECT_FALSE(lua->ConfigCall("high", {}));
    base::Result<std::vector<int32_t>> frac = lua->ConfigCall("frac", {});
    EXPECT_FALSE(frac);
    EXPECT_NE(frac.Error().find("result 0 is not a whole number"), std::string::npos) << frac.Error();
    // Floats are accepted if they hold a whole number in range, since a division in Lua gives a
    // float even when it comes out even.
    EXPECT_EQ(*lua->ConfigCall("whole", {}), (std::vector<int32_t>{3, INT32_MAX}));
    // Lua itself would turn "5" into a number in arithmetic. Here the type has to be a number
    // already, so a string or nil is an error.
    EXPECT_FALSE(lua->ConfigCall("text", {}));
    EXPECT_FALSE(lua->ConfigCall("none", {}));
    // The three ones confirm that integer, float and boolean arguments arrive in Lua as those
    // types and are not merged into one number type.
    EXPECT_EQ(*lua->ConfigCall("args", {int64_t{1}, 2.0, true}), (std::vector<int32_t>{1, 1, 1}));
    // Single values pass through the same range check as results.
    EXPECT_FALSE(lua->ConfigValue("huge"));
}

TEST_F(Lua, GetTableGivesTheDataOfATable) {
    base::LogCapture log;
    // With true the text is a bare table expression, with false a chunk that must contain its own
    // return. A function has no counterpart in the data and becomes null, so its key is kept.
    // Consecutive values from 1, as in b, become an array.
    std::optional<nlohmann::json> t = lua->GetTable("{a = 1, b = {1, 2.5, 'x'}, f = function() end}", true);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, nlohmann::json::parse(R"({"a": 1, "b": [1, 2.5, "x"], "f": null})"));
    EXPECT_EQ(lua->GetTable("", true), std::nullopt);
    EXPECT_EQ(lua->GetTable("5", true), std::nullopt) << "not a table";
    // The assignment runs without error but returns nothing, and that already counts as a failure
    // and is logged.
    EXPECT_EQ(lua->GetTable("x = 1", false), std::nullopt);
    EXPECT_TRUE(log.Contains("lua do string error x = 1"));
    // Texts given to GetTable run under the same limits as the configuration script: no file
    // access and no endless loop.
    EXPECT_EQ(lua->GetTable("dofile('/etc/passwd')", false), std::nullopt);
    EXPECT_EQ(lua->GetTable("while true do end", false), std::nullopt);
    // An empty Lua table could be a list or a map. It is given as an object, so callers expecting
    // an array have to allow for that.
    EXPECT_EQ(*lua->GetTable("return {}", false), nlohmann::json::object());
}

// The frame's housekeeping rests once a cycle has ended and nothing was allocated since; what a
// later call leaves is still freed in the frames after it.
TEST_F(Lua, TheFramesFreeWhatEachCallLeftAfterResting) {
    ASSERT_TRUE(
        lua->RunConfigScript("return {Junk = function(n) local t = {} for i = 1, n do t[i] = {i} end return 1 end}"));
    // LUA_GCCOUNT reports the heap in kilobytes without collecting anything, so measuring does not
    // disturb what is measured.
    auto heapKb = [&] { return lua_gc(lua->LuaEnv(), LUA_GCCOUNT); };
    // The second round is the point of the test: it starts after the collector has come to rest
    // and fails if new garbage does not wake it.
    for (int round = 0; round < 2; ++round) {
        const int before = heapKb();
        ASSERT_TRUE(lua->ConfigCall("Junk", {int64_t{20000}}));
        // The tables made by Junk are unreachable once it returns. Growth of more than 500 KB
        // shows that they were not already freed during the call, so the frames below have
        // something to do.
        ASSERT_GT(heapKb(), before + 500) << "round " << round;
        // Collection is spread over frames, so the loop allows up to 3000 and stops as soon as the
        // heap is within 100 KB of its size before the call.
        for (int frame = 0; frame < 3000 && heapKb() > before + 100; ++frame) Tick();
        EXPECT_LE(heapKb(), before + 100) << "round " << round;
        for (int frame = 0; frame < 50; ++frame) Tick();  // rests
    }
}

}  // namespace
