#include "tools/tablewriter/ConfigFile.h"

#include <set>

#include "base/FileRead.h"
#include "base/TextEscape.h"
#include "config/Lzf.h"
#include "config/gen/TableFields.h"

namespace table {
namespace {

// The JSON text as a document. A member given twice in one object is refused, naming the object
// ("src.json.Hero[3]"), instead of letting one of the two silently win. `path` is the file's name
// as messages show it.
nlohmann::json ParseJson(const std::string& text, const std::string& path) {
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;   // the member being read, in an object
        size_t index = 0;  // the element being read, in an array
    };
    std::vector<Level> levels;
    std::string repeated;
    auto where = [&] {
        std::string at = path;
        for (size_t i = 0; i + 1 < levels.size(); ++i)
            at +=
                levels[i].object ? "." + base::EscapeText(levels[i].key) : "[" + std::to_string(levels[i].index) + "]";
        return at;
    };
    auto valueDone = [&] {
        if (!levels.empty() && !levels.back().object) ++levels.back().index;
    };
    using Event = nlohmann::json::parse_event_t;
    auto watch = [&](int, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start: levels.push_back({true, {}, {}, 0}); break;
            case Event::array_start: levels.push_back({false, {}, {}, 0}); break;
            case Event::key: {
                Level& level = levels.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second && repeated.empty())
                    repeated = where() + ": member " + base::QuoteText(level.key) + " given twice";
                break;
            }
            case Event::object_end:
            case Event::array_end:
                levels.pop_back();
                valueDone();
                break;
            case Event::value: valueDone(); break;
        }
        return true;
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text, watch, true, true);
    } catch (const nlohmann::json::exception& e) {  // also a number beyond any number type
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string reason = e.what();
        if (const size_t close = reason.find("] "); reason.starts_with("[json.") && close != std::string::npos)
            reason.erase(0, close + 2);
        throw TableJsonError(path + ": not valid JSON: " + base::EscapeText(reason));
    }
    if (!repeated.empty()) throw TableJsonError(repeated);
    return doc;
}

}  // namespace

std::vector<uint8_t> WriteTableData(const ConfigTables& tables) {
    TableWriter w;
    w.WriteHeader();
    WriteRows(w, tables);
    return w.Take();
}

std::vector<uint8_t> WriteConfigBin(const ConfigTables& tables) { return LzfCompress(WriteTableData(tables)); }

void ReadJsonSource(const std::string& path, ConfigTables& tables) {
    base::Result<std::string> text = base::ReadFileText(path);
    if (!text) throw TableJsonError(text.Error());
    const std::string shown = base::EscapeText(path);
    TablesFromJson(ParseJson(*text, shown), tables, shown);
}

void RowSources::Read(const std::string& path, ConfigTables& tables) {
    std::map<std::string, size_t> before;
    WalkTables([&](const TableInfo& t, auto rows) { before[t.name] = (tables.*rows).size(); });
    ReadJsonSource(path, tables);
    WalkTables([&](const TableInfo& t, auto rows) {
        const size_t end = (tables.*rows).size();
        if (end > before[t.name]) m_spans[t.name].push_back({path, before[t.name], end});
    });
}

std::string RowSources::Place(std::string_view table, size_t row) const {
    if (auto it = m_spans.find(table); it != m_spans.end())
        for (const Span& span : it->second)
            if (row >= span.first && row < span.end)
                return base::EscapeText(span.path) + "." + std::string(table) + "[" + std::to_string(row - span.first) +
                       "]";
    return std::string(table) + "[" + std::to_string(row) + "]";
}

}  // namespace table
