// The schema compiler: what it accepts, what it refuses, and the header size it gives each record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/sprotogen/Dispatch.h"
#include "tools/sprotogen/Schema.h"

namespace {

using sprotogen::Schema;
using sprotogen::SchemaError;

// Compiles the given texts as one schema. Resolve runs once, after the last file is parsed, so a
// type may be used before the file that declares it. A SchemaError thrown on the way passes to the
// caller.
Schema Parse(const std::vector<std::string>& files) {
    Schema schema;
    // The position i is the file number that Type::file and the include lists report, and it also
    // builds the name shown in errors, so files[1] is file1.sproto.
    for (size_t i = 0; i < files.size(); ++i) schema.Parse(i, files[i], "file" + std::to_string(i) + ".sproto");
    schema.Resolve();
    return schema;
}

// Searches by dotted name, such as player.Basic or Load.response, and returns null for an unknown
// one. The tests dereference the result at once, so they must pass a name the schema declares.
const sprotogen::Type* FindType(const Schema& schema, const std::string& fullName) {
    for (const sprotogen::Type* t : schema.AllTypes()) {
        if (t->FullName() == fullName) return t;
    }
    return nullptr;
}

// The expected count is one header entry per field plus one for each run of unused tags below a
// field. Item has two fields and a gap at tag 0, so 3. Hero has five fields with gaps at 0 and at
// 5-6, so 7. The package record starts at tag 0 without gaps, so its three fields give 3.
TEST(Sprotogen, MaxFieldCountOfTagLayouts) {
    std::string basic = ".Basic {\n";
    // Leaving out 14 and 15 makes one gap of two tags, which costs a single entry: 29 fields, the
    // gap at tag 0 and this one give 31.
    for (int tag = 1; tag <= 31; ++tag) {
        if (tag != 14 && tag != 15) basic += "f" + std::to_string(tag) + " " + std::to_string(tag) + " : integer\n";
    }
    basic += "}\n";
    Schema s =
        Parse({".g { .Item { id 1 : integer  count 2 : integer }\n"
               ".Hero { a 1 : integer b 2 : integer c 3 : integer d 4 : integer e 7 : integer } }\n"
               ".package { type 0 : integer session 1 : integer timestamp 2 : integer }\n" +
               basic});
    EXPECT_EQ(FindType(s, "g.Item")->MaxFieldCount(), 3);
    EXPECT_EQ(FindType(s, "g.Hero")->MaxFieldCount(), 7);
    EXPECT_EQ(FindType(s, "Basic")->MaxFieldCount(), 31);
    EXPECT_EQ(FindType(s, "package")->MaxFieldCount(), 3);
    // A group that holds just nested types has no fields, so its count is 0.
    EXPECT_EQ(FindType(s, "g")->MaxFieldCount(), 0);
}

// Three types are called Item here, so a lookup that starts from the wrong scope finds a record of
// the wrong full name instead of failing.
TEST(Sprotogen, NamesResolveFromTheInnermostScopeOutward) {
    Schema s =
        Parse({".player { .Item { id 1 : integer } .Basic { items 1 : *Item(id)  other 2 : rep.Item } }\n"
               ".Item { x 1 : string }\n",
               "# another file reopens the group\n.rep { .Item { y 1 : integer } }\n.player { }\n"
               "Load 100 { request { } response { p 1 : player.Basic  top 2 : Item } }\n"});
    const sprotogen::Type* basic = FindType(s, "player.Basic");
    // Plain Item inside player.Basic stops at player.Item and never reaches the top-level Item of
    // the same file.
    EXPECT_EQ(basic->fields[0].record->FullName(), "player.Item");
    // The key in *Item(id) is resolved to the field of the record itself, not kept as a bare name.
    EXPECT_EQ(basic->fields[0].keyField->name, "id");
    // The rep group is declared in the second file, after this use in the first, and the dotted
    // name still finds it.
    EXPECT_EQ(basic->fields[1].record->FullName(), "rep.Item");
    const sprotogen::Type* response = FindType(s, "Load.response");
    // Neither Load.response nor Load declares an Item, so the search goes on outward to the top
    // level.
    EXPECT_EQ(response->fields[1].record->FullName(), "Item");
    // A message is a type too: it carries the message flag and its tag, and its request and
    // response are types nested in it.
    EXPECT_TRUE(FindType(s, "Load")->message);
    EXPECT_EQ(FindType(s, "Load")->messageTag, 100);
}

// Each case must make the Parse helper throw a SchemaError, whether from reading a file or from
// resolving names. Only the exception's type is checked here; the wording is covered by the tests
// that follow.
TEST(Sprotogen, BrokenSchemasAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
    };
    // Several refusals keep the generated C++ valid. Accessors are member functions named after
    // their field, so a field A in class A would read as a constructor, and a field encode would
    // clash with the record's own encode. In the circle of nested types, A needs B complete to
    // name B.Y while B needs A complete to name A.X, so neither class can be defined first.
    const Case cases[] = {
        {"unknown type", {".A { b 1 : B }"}},
        {"descending tags", {".A { a 2 : integer  b 1 : integer }"}},
        {"repeated tag", {".A { a 1 : integer  b 1 : integer }"}},
        {"repeated field", {".A { a 1 : integer  a 2 : integer }"}},
        {"fields given twice", {".A { a 1 : integer }", ".A { b 2 : integer }"}},
        {"map of integers", {".A { a 1 : *integer(id) }"}},
        {"missing key field", {".I { id 1 : integer } .A { a 1 : *I(nope) }"}},
        {"list key field", {".I { id 1 : *integer } .A { a 1 : *I(id) }"}},
        {"double", {".A { a 1 : double }"}},
        {"fixed point", {".A { a 1 : integer(2) }"}},
        {"unclosed", {".A { a 1 : integer"}},
        {"stray character", {".A { a 1 : integer; }"}},
        {"message twice", {"M 1 { request { } }", "M 2 { request { } }"}},
        {"message response by name", {".R { } M 1 { response R }"}},
        {"reserved field name", {".A { encode 1 : integer }"}},
        {"field named after its class", {".A { A 1 : integer }"}},
        {"nested type named after its outer type", {".A { .A { } }"}},
        {"circle of nested types", {".A { .X { } b 1 : B.Y } .B { .Y { } a 1 : A.X }"}},
        {"tag too large", {".A { a 70000 : integer }"}},
        {"walk member name", {".A { VisitFields 1 : integer }"}},
        {"encoding member name", {".A { EncodeTo 1 : integer }"}},
        {"presence member name", {".A { LowFieldBits 1 : integer }"}},
        {"message tag twice", {"M 1 { request { } }", "N 1 { response { } }"}},
        {"log member name", {".A { LogForm 1 : integer }"}},
        {"field named like the field values", {".A { Values 1 : integer }"}},
        {"nested type named like the field values", {".A { .Values { } a 1 : integer }"}},
        // A secret marker that marks no field, or two.
        {"marker without a field", {".A {\n# @secret\na 1 : string\n}"}},
        {"marker on a message", {"M 1 {  # @secret\n request { a 1 : string }\n}"}},
        {"marker on two fields", {".A {\na 1 : string  b 2 : string # @secret\n}"}},
        // No circle of types, but each file's header would need the other's first.
        {"files that include each other",
         {".A { .X { } f 1 : integer } .C { y 1 : B.Y }", ".B { .Y { } g 1 : integer } .D { x 1 : A.X }"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Parse(c.files), SchemaError);
    }
}

TEST(Sprotogen, RefusalsNameWhatClashes) {
    // Returns the text of the refusal, or an empty string when the schema is accepted. The empty
    // string contains none of the expected words, so a missing refusal fails the checks below.
    auto message = [](const std::vector<std::string>& files) {
        try {
            Parse(files);
        } catch (const SchemaError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    std::string tags = message({"Load 100 { request { } }", "\n\nSave 100 { response { } }"});
    EXPECT_NE(tags.find("Load (file0.sproto:1)"), std::string::npos) << tags;
    EXPECT_NE(tags.find("Save"), std::string::npos) << tags;
    EXPECT_NE(tags.find("file1.sproto:3"), std::string::npos) << tags;
    EXPECT_NE(tags.find("tag 100"), std::string::npos) << tags;
    // C in file0 holds B.Y from file1, and D in file1 holds A.X from file0, so the text has to
    // name both files.
    std::string files =
        message({".A { .X { } f 1 : integer } .C { y 1 : B.Y }", ".B { .Y { } g 1 : integer } .D { x 1 : A.X }"});
    EXPECT_NE(files.find("file0.sproto"), std::string::npos) << files;
    EXPECT_NE(files.find("file1.sproto"), std::string::npos) << files;
}

TEST(Sprotogen, HeadersIncludeOnlyTheFilesWhoseRecordsTheyNest) {
    // file0: the group g and a record with a nested type; file1 names that nested type and g's
    // types; file2 only names top-level and group types.
    Schema s = Parse({".g { .Item { id 1 : integer } }\n.Museum { .Statue { id 1 : integer } level 1 : integer }",
                      ".g { .Hall { best 1 : Museum.Statue  item 2 : Item } }",
                      ".Plain { m 1 : Museum  i 2 : *g.Item(id) }\nM 5 { request { h 1 : g.Hall } }"});
    // The group g and the message M have no fields of their own, just nested types, and go into
    // the forward header. The records with fields do not, even when they are nested in such a
    // type, as M.request is.
    EXPECT_TRUE(FindType(s, "g")->InForwardHeader());
    EXPECT_TRUE(FindType(s, "M")->InForwardHeader());
    EXPECT_FALSE(FindType(s, "M.request")->InForwardHeader());
    EXPECT_FALSE(FindType(s, "Museum")->InForwardHeader());
    EXPECT_FALSE(FindType(s, "Museum.Statue")->InForwardHeader());
    // Entry i lists the files that the header of file i includes. File1 uses Museum.Statue, and
    // C++ cannot name a class nested in Museum before Museum is defined, so it needs file0. File2
    // uses Museum, g.Item and g.Hall, which can be declared ahead, so its list is empty.
    EXPECT_EQ(s.HeaderIncludes(), (std::vector<std::vector<size_t>>{{}, {0}, {}}));
    // Sources include every file whose records their fields hold, to read them.
    EXPECT_EQ(s.SourceIncludes(), (std::vector<std::vector<size_t>>{{}, {0}, {0, 1}}));
    // A type with fields lives in the file that gives them.
    Schema reopened = Parse({".A { .X { } }", ".A { f 1 : integer }"});
    EXPECT_EQ(FindType(reopened, "A")->file, 1u);
    // The nested type stays with the file that declares it, although its outer type now belongs to
    // file1.
    EXPECT_EQ(FindType(reopened, "A.X")->file, 0u);
}

// The underscore is added only where the plain name is a C++ keyword; main is not one and stays as
// it is.
TEST(Sprotogen, KeywordFieldsGetAnUnderscoreInCppOnly) {
    EXPECT_EQ(sprotogen::CppFieldName("typeid"), "typeid_");
    EXPECT_EQ(sprotogen::CppFieldName("main"), "main");
    // The Has prefix already keeps the name from being a keyword, so no underscore is added. Only
    // the first letter is raised, and the rest, underscores included, is kept.
    EXPECT_EQ(sprotogen::HasName("typeid"), "HasTypeid");
    EXPECT_EQ(sprotogen::HasName("check_points"), "HasCheck_points");
    EXPECT_EQ(sprotogen::HasName("r_weapon_extra_pct"), "HasR_weapon_extra_pct");
}

// Two things are tracked: secret belongs to a marked field, and holdsSecret belongs to a record
// that reaches such a field through any depth of records and lists.
TEST(Sprotogen, SecretMarkersMarkTheirFieldAndEveryRecordThatHoldsIt) {
    Schema s =
        Parse({".Cred {\n"
               "  user 1 : string   # @secret? no: a word of its own only (@secretive)\n"
               "  token 2 : string  # the @secret marker\n"
               "  pins 3 : *integer #@secret\n"
               "}\n"
               ".Wallet { cards 1 : *Holder(id) }\n"
               ".Holder { id 1 : integer  owner 2 : Person }\n"
               ".Person { kids 1 : *Person  cred 2 : Cred }\n"
               ".Loop { next 1 : Loop  n 2 : integer }\n"
               "M 9 { request { p 1 : Person } response { n 1 : integer } }\n"});
    const sprotogen::Type* cred = FindType(s, "Cred");
    EXPECT_TRUE(cred->fields[0].secret);  // "@secret?" ends the word; "@secretive" does not
    EXPECT_TRUE(cred->fields[1].secret);
    // The marker also counts directly after the comment sign, and on a list of integers.
    EXPECT_TRUE(cred->fields[2].secret);
    // This needs a schema of its own, because the user field above is already marked by another
    // word in its comment.
    Schema plain = Parse({".Cred { user 1 : string # @secretive\n}"});
    EXPECT_FALSE(FindType(plain, "Cred")->fields[0].secret);
    EXPECT_FALSE(FindType(plain, "Cred")->holdsSecret);

    // The mark travels from Cred to Person, Holder and Wallet, and to M.request through its
    // Person. Wallet is declared before Holder, and Holder before Person, so the result cannot
    // depend on the order of declaration.
    for (const char* holder : {"Cred", "Person", "Holder", "Wallet", "M.request"}) {
        EXPECT_TRUE(FindType(s, holder)->holdsSecret) << holder;
    }
    // Loop refers to itself, so the search has to end on a circle and still answer no. M.response
    // stays unmarked although the request of the same message holds a secret.
    for (const char* clean : {"Loop", "M.response"}) EXPECT_FALSE(FindType(s, clean)->holdsSecret) << clean;
    EXPECT_FALSE(FindType(s, "Person")->fields[1].secret);  // holding a secret is not being one
}

// The client's own schemas: the secrets are marked where the log must hide them, and a message
// added with a tag already taken stops the build, naming both messages.
TEST(Sprotogen, ClientSchemasMarkTheirSecretsAndRefuseARepeatedTag) {
    // Without the variable the schemas are looked for under the current directory. The directory
    // iterator throws if the folder is not there, which fails the test.
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "protocol";
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() == ".sproto") paths.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting keeps a file's number, and so its
    // fileN.sproto name in an error, the same from run to run.
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());
    std::vector<std::string> files;
    for (const auto& path : paths) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back(text.str());
    }
    Schema client = Parse(files);
    // The whole set is compared, so an extra marker fails the test just as a lost one does.
    // Marking a new field means adding its full name, such as Bind.request.token, to the list
    // below.
    std::set<std::string> secrets;
    for (const sprotogen::Type* t : client.AllTypes()) {
        for (const sprotogen::Field& f : t->fields) {
            if (f.secret) secrets.insert(t->FullName() + "." + f.name);
        }
    }
    // Tokens, passwords, the ids of the device and a store purchase's receipt.
    EXPECT_EQ(secrets,
              (std::set<std::string>{
                  "Bind.request.token", "ChangePassword.request.password", "CreateAccount.response.check_string",
                  "Login.request.token", "Login.response.password", "CreateAccount.request.device_id",
                  "ClientInfo.device_id", "OstrelFlow.deviceId", "OstrelFlow.imei", "OstrelFlow.adId",
                  "PayProduct.request.receipt", "PushRegister.request.device_token"}));

    // LoadProfile takes tag 100, which LoadPlayer already has. The file goes last, so the clash is
    // found against the client's complete set.
    files.push_back("# a newer message\n\nLoadProfile 100 {\n\trequest {\n\t}\n}\n");
    try {
        Parse(files);
        // Reached only when Parse returns normally; without this line an accepted clash would pass
        // unnoticed.
        ADD_FAILURE() << "a repeated tag was accepted";
    } catch (const SchemaError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("LoadPlayer"), std::string::npos) << what;
        EXPECT_NE(what.find("LoadProfile"), std::string::npos) << what;
        EXPECT_NE(what.find("tag 100"), std::string::npos) << what;
    }
}

// The dispatch manifest against a small schema: rows in the file's order, managers numbered by
// their first row, each row's part resolved.
const char* kDispatchSchema =
    "Load 100 { request { uid 1 : integer } response { player 1 : integer } }\n"
    "Notify 101 { request { n 1 : integer } }\n"
    "Bare 102 { response { } }\n";

TEST(SprotogenDispatch, RowsKeepTheirOrderAndResolveTheirPart) {
    Schema s = Parse({kDispatchSchema});
    // The text mixes a comment line, a blank line, runs of spaces and a trailing comment, none of
    // which may become a row or a word.
    const sprotogen::Manifest m = sprotogen::ParseManifest(
        s,
        "# tag manager operation part\n\n101  Mail  SCNotify  push   # a comment\n100 Players SCLoad response\n"
        "102 Mail SCBare response\n",
        "dispatch.txt");
    ASSERT_EQ(m.rows.size(), 3u);
    // Numbers follow the first appearance in the file, not the tag: Mail comes first with tag 101
    // and gets 0, then Players with tag 100 gets 1.
    EXPECT_EQ(m.managers, (std::vector<std::string>{"Mail", "Players"}));
    EXPECT_EQ(m.rows[0].line, 3);
    // A push is handled from the message's request record, and a response row from its response
    // record.
    EXPECT_EQ(m.rows[0].part->FullName(), "Notify.request");
    EXPECT_FALSE(m.rows[0].response);
    EXPECT_EQ(m.rows[1].part->FullName(), "Load.response");
    EXPECT_EQ(m.rows[1].managerId, 1);
    EXPECT_EQ(m.rows[2].operation, "SCBare");
    // The third row reuses the number Mail got from the first.
    EXPECT_EQ(m.rows[2].managerId, 0);
}

TEST(SprotogenDispatch, EachRefusalNamesTheManifestLine) {
    Schema s = Parse({kDispatchSchema});
    struct Case {
        const char* manifest;
        const char* error;
    };
    // A tag can fail in two ways: 0x64 and 999999 are not accepted as tags at all, while 9999 is
    // well formed but belongs to no message. For a repeated tag or operation the error stands on
    // the later line and points back to the first.
    const Case cases[] = {
        {"100 Players SCLoad", "dispatch.txt:1: expected 'tag manager operation part', found 3 words"},
        {"100 Players SCLoad response extra", "dispatch.txt:1: expected 'tag manager operation part', found 5 words"},
        {"\n0x64 Players SCLoad response", "dispatch.txt:2: '0x64' is not a message tag"},
        {"999999 Players SCLoad response", "dispatch.txt:1: '999999' is not a message tag"},
        {"9999 Players SCLoad response", "dispatch.txt:1: no message of the schemas has tag 9999"},
        {"100 Players SCLoad reply", "dispatch.txt:1: the part must be 'response' or 'push', found 'reply'"},
        {"101 Mail SCNotify response", "dispatch.txt:1: Notify (101) has no response"},
        {"102 Mail SCBare push", "dispatch.txt:1: Bare (102) has no request part to push"},
        {"100 9Players SCLoad response", "dispatch.txt:1: '9Players' cannot be a manager name"},
        {"100 Players delete response", "dispatch.txt:1: 'delete' cannot be an operation name"},
        {"100 Players kManagerId response", "dispatch.txt:1: 'kManagerId' cannot be an operation name"},
        {"100 Players SCLoad response\n# moved\n100 Mail SCLoad response",
         "dispatch.txt:3: tag 100 is given twice (first on line 1)"},
        {"100 Players SCLoad response\n101 Players SCLoad push",
         "dispatch.txt:2: Players has the operation SCLoad twice (first on line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        try {
            sprotogen::ParseManifest(s, c.manifest, "dispatch.txt");
            ADD_FAILURE() << "accepted";
        } catch (const SchemaError& e) {
            // The whole text is compared, so rewording an error in the manifest parser means
            // changing it here too.
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // One operation name under two managers is two handlers.
    EXPECT_NO_THROW(sprotogen::ParseManifest(s, "100 Players SCLoad response\n101 Mail SCLoad push", "dispatch.txt"));
}

}  // namespace
