#include "tools/tablewriter/ConfigFile.h"

#include <fstream>
#include <sstream>

#include "config/Lzf.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace table {

std::vector<uint8_t> WriteTableData(const ConfigTables& tables) {
    TableWriter w;
    w.WriteHeader();
    WriteRows(w, tables);
    return w.Take();
}

std::vector<uint8_t> WriteConfigBin(const ConfigTables& tables) { return LzfCompress(WriteTableData(tables)); }

void ReadJsonSource(const std::string& path, ConfigTables& tables) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TableJsonError(path + ": cannot open");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (doc.is_discarded()) throw TableJsonError(path + ": not valid JSON");
    TablesFromJson(doc, tables, path);
}

}  // namespace table
