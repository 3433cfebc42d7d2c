// The store stand-in: purchases answered only when the answers are taken (never inside the
// request), as scripted (paid by default), paid orders kept unfinished until finished, and no
// receipt in the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/ChannelSdks.h"
#include "services/StoreSdk.h"

namespace {

using Outcome = StoreSdk::Outcome;

class StoreSdkTest : public ::testing::Test {
protected:
    StoreSdkTest() { StoreSdk::Reset(); }
    ~StoreSdkTest() override { StoreSdk::Reset(); }
    SdkTrace trace;
};

TEST_F(StoreSdkTest, PurchasesAreAnsweredLaterAsScriptedAndPaidOrdersStayUntilFinished) {
    StoreSdk::ScriptOutcomes({Outcome::Cancelled, Outcome::Paid, Outcome::Failed});
    for (const char* product : {"p.a", "p.b", "p.c", "p.d"}) StoreSdk::Purchase(product);
    EXPECT_EQ(StoreSdk::Unfinished().size(), 2u) << "paid at once, answered later";

    const std::vector<StoreSdk::Answer> answers = StoreSdk::TakeAnswers();
    ASSERT_EQ(answers.size(), 4u);
    struct Case {
        const char* product;
        Outcome outcome;
    };
    // The script's three, then paid again once it is used up.
    const Case expected[] = {
        {"p.a", Outcome::Cancelled}, {"p.b", Outcome::Paid}, {"p.c", Outcome::Failed}, {"p.d", Outcome::Paid}};
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(expected[i].product);
        EXPECT_EQ(answers[i].product_id, expected[i].product);
        EXPECT_EQ(answers[i].outcome, expected[i].outcome);
        const bool paid = expected[i].outcome == Outcome::Paid;
        EXPECT_EQ(answers[i].order.order_id.empty(), !paid);
        if (paid) {
            EXPECT_EQ(answers[i].order.receipt, StoreSdk::ReceiptOf(answers[i].order.order_id, expected[i].product));
        }
    }
    EXPECT_TRUE(StoreSdk::TakeAnswers().empty()) << "each answer is given once";
    EXPECT_NE(answers[1].order.order_id, answers[3].order.order_id);

    // Unfinished in order until finished; an unknown id changes nothing.
    ASSERT_EQ(StoreSdk::Unfinished().size(), 2u);
    EXPECT_EQ(StoreSdk::Unfinished()[0].order_id, answers[1].order.order_id);
    StoreSdk::Finish("no-such-order");
    StoreSdk::Finish(answers[1].order.order_id);
    ASSERT_EQ(StoreSdk::Unfinished().size(), 1u);
    EXPECT_EQ(StoreSdk::Unfinished()[0].order_id, answers[3].order.order_id);

    // One line per call; the receipt is never written.
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(lines.front(), "Store.Purchase(p.a)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Store.Answer(p.a, cancelled)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Store.Answer(p.b, paid, " + answers[1].order.order_id + ")"),
              lines.end());
    for (const std::string& line : lines) EXPECT_EQ(line.find("receipt:"), std::string::npos) << line;
}

TEST_F(StoreSdkTest, AvailabilityIsASettingBackOnAtReset) {
    EXPECT_TRUE(StoreSdk::Available());
    StoreSdk::SetAvailable(false);
    EXPECT_FALSE(StoreSdk::Available());
    StoreSdk::Reset();
    EXPECT_TRUE(StoreSdk::Available());
}

}  // namespace
