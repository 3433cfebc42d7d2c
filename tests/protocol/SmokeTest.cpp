/*
 * Builds one generated record and checks the text it prints.
 */
#include <gtest/gtest.h>

#include "tests/protocol/SprotoType.h"

TEST(Smoke, Builds) {
    SprotoType::sprototest::Item item;
    item.id(5);
    EXPECT_EQ(item.ToString(), "{id:5;}");
}
