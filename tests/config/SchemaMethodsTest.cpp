// "method" lines and "extend" blocks of the schema files: hand-written operations of a record.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/tablegen/Schema.h"

namespace {

// Parses the texts as schema files in this order; returns the schema, or the error after the
// file name.
tablegen::Schema Parse(const std::vector<std::string>& texts, std::string& error) {
    // Stays in step with texts: element i is the file of texts[i], so ParseSchemas reads the texts
    // in the order the caller gave, which lets a later one extend a record of an earlier one.
    std::vector<std::string> paths;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The process id keeps test processes that run at the same time apart, and the index keeps
        // the texts of one call apart.
        auto path = std::filesystem::temp_directory_path() /
                    ("methods_test_" + std::to_string(getpid()) + "_" + std::to_string(i) + ".schema");
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // closed before the parser opens the file.
        std::ofstream(path) << texts[i];
        paths.push_back(path.string());
    }
    // Stays default-constructed when parsing throws, so callers look at error before using the
    // result.
    tablegen::Schema s;
    error.clear();
    try {
        s = tablegen::ParseSchemas(paths);
    } catch (const tablegen::SchemaError& e) {
        error = e.what();
        // The directory and process id differ from run to run, so the text up to and including
        // ".schema:" (8 characters) is cut: "/tmp/methods_test_7_0.schema:5: x" becomes "5: x".
        auto colon = error.find(".schema:");
        if (colon != std::string::npos) error = error.substr(colon + 8);
    }
    for (auto& p : paths) std::filesystem::remove(p);
    return s;
}

}  // namespace

TEST(SchemaMethods, DeclaredInPlaceOrByExtendingAnotherFile) {
    std::string error;
    auto s = Parse({"record R\n  0 x string\n  derived xList list int32\n"
                    "  method int32_t GetXByLevel(int32_t level) const;  # one per line\nend\n"
                    "table 3 T\n  key id\n  0 id int32\nend\n",
                    "extend R\n  method ::Fix64 Other() const\nend\nextend T\n  method bool Ready() const\nend\n"},
                   error);
    ASSERT_EQ(error, "");
    // Points into s, so s has to outlive every use of r.
    const tablegen::Record* r = s.FindRecord("R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->methods,
              (std::vector<std::string>{"int32_t GetXByLevel(int32_t level) const", "::Fix64 Other() const"}));
    // The columns of table T are held by a record named TDefine, although the extend block names
    // the table as plain T.
    ASSERT_NE(s.FindRecord("TDefine"), nullptr);
    EXPECT_EQ(s.FindRecord("TDefine")->methods, (std::vector<std::string>{"bool Ready() const"}));
    EXPECT_EQ(r->columns.size(), 1u);  // a method is neither a column nor a derived member
    EXPECT_EQ(r->derived.size(), 1u);

    const std::pair<const char*, const char*> refused[] = {
        {"extend Nope\n  method int32_t F() const\nend\n", "1: extend: no record or table Nope"},
        {"record R\n  0 x int32\nend\nextend R\n  1 y int32\nend\n", "5: an extend block holds only 'method' lines"},
        {"record R\n  0 x int32\n  method int32_t\nend\n", "3: 'method DECLARATION' expected"},
    };
    for (auto [text, want] : refused) {
        Parse({text}, error);
        EXPECT_EQ(error, want) << text;
    }
}
