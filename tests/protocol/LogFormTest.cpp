// The log form of the generated records: "***" for every secret field at any depth, the exact
// text form beside it, and the tag table logging with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/protocol/SprotoMessages.h"
#include "tests/protocol/schema/secrets.h"

namespace {

using Credential = SprotoType::secrets::Credential;

std::shared_ptr<Credential> Cred(const std::string& user, const std::string& token) {
    auto c = std::make_shared<Credential>();
    c->user(user);
    c->token(token);
    c->pins({1234, 5678});
    return c;
}

TEST(LogForm, SecretsAreMaskedAtEveryDepthAndShapeOnly) {
    SprotoType::Unlock::request unlock;
    SprotoType::secrets::Account& account = unlock.mutable_account();
    account.id(7);
    account.mutable_login() = *Cred("ann", "t-login");
    account.mutable_login().remember(true);
    account.history({Cred("bob", "t-old"), nullptr});
    account.mutable_by_user()["cy"] = Cred("cy", "t-map");
    account.note("plain note");
    unlock.code("0000");
    unlock.mutable_plain().a(3);

    EXPECT_EQ(unlock.ToString(),
              "{account:{id:7;login:{user:ann;token:t-login;1234;5678;remember:True;};"
              "{user:bob;token:t-old;1234;5678;};{};"
              "cy,{user:cy;token:t-map;1234;5678;};note:plain note;};code:0000;plain:{a:3;};}");
    EXPECT_EQ(unlock.LogForm(),
              "{account:{id:7;login:{user:ann;token:***;***;remember:True;};"
              "{user:bob;token:***;***;};{};"
              "cy,{user:cy;token:***;***;};note:plain note;};code:***;plain:{a:3;};}");

    // Absent secrets print nothing, as in the text form; a present empty one is masked.
    Credential bare;
    bare.user("dee");
    EXPECT_EQ(bare.LogForm(), "{user:dee;}");
    bare.token("");
    EXPECT_EQ(bare.LogForm(), "{user:dee;token:***;}");

    // The table logs with the log form, whatever it was made from.
    const sproto::MessageInfo* info = sproto::FindMessage(tests::protocol::MessageTable(), SprotoType::Unlock::Tag);
    ASSERT_NE(info, nullptr);
    std::unique_ptr<sproto::SprotoTypeBase> received = info->request.make(unlock.encode());
    EXPECT_EQ(info->request.log(*received), unlock.LogForm());
    EXPECT_EQ(received->ToString(), unlock.ToString());
}

TEST(LogForm, RecordsWithoutSecretsLogTheirTextFormAndTheWalkNamesTheSecrets) {
    SprotoType::secrets::Plain plain;
    plain.a(-4);
    const sproto::SprotoTypeBase& base = plain;
    EXPECT_EQ(base.LogForm(), "{a:-4;}");

    std::string marked;
    for (const sproto::FieldInfo& f : Credential::kFieldInfo) {
        if (f.secret) marked += std::string(f.name) + ";";
    }
    EXPECT_EQ(marked, "token;pins;");
    for (const sproto::FieldInfo& f : SprotoType::secrets::Account::kFieldInfo) EXPECT_FALSE(f.secret) << f.name;
}

}  // namespace
