#include <gtest/gtest.h>

#include "engine/data/json.h"

using namespace engine;

TEST(Json, BadTextIsNullopt) {
    for (const char* text : {"", "{", "[1,]", "{'a':1}", "nul", "{\"a\":1} trailing", "\xff"})
        EXPECT_FALSE(JsonDecode(text)) << text;
    const auto ok = JsonDecode(R"({"a": [1, 2.5, "x"]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(JsonEncode(*ok), R"({"a":[1,2.5,"x"]})");
}

TEST(Json, GettersFallBackOnWrongTypeOrMissing) {
    const auto obj = *JsonDecode(R"({"n": 2.5, "s": "text", "b": true, "m": {}, "l": [1]})");
    EXPECT_EQ(JsonGetNumber(obj, "n", -1), 2.5);
    EXPECT_EQ(JsonGetString(obj, "s", "d"), "text");
    EXPECT_TRUE(JsonGetBool(obj, "b", false));
    EXPECT_TRUE(JsonIsMap(obj, "m"));
    EXPECT_TRUE(JsonIsList(obj, "l"));

    // Wrong types, missing keys, and a non-map holder all give the default.
    EXPECT_EQ(JsonGetNumber(obj, "s", -1), -1);
    EXPECT_EQ(JsonGetNumber(obj, "b", -1), -1);
    EXPECT_EQ(JsonGetString(obj, "n", "d"), "d");
    EXPECT_FALSE(JsonGetBool(obj, "n", false));
    EXPECT_EQ(JsonGetNumber(obj, "missing", 7), 7);
    EXPECT_FALSE(JsonIsMap(obj, "l"));
    EXPECT_FALSE(JsonIsList(obj, "m"));
    const auto list = *JsonDecode("[1, 2]");
    EXPECT_EQ(JsonGetNumber(list, "n", 3), 3);
    EXPECT_TRUE(JsonIsList(list));
    EXPECT_FALSE(JsonIsMap(list));
}

TEST(Json, EncodingBadUtf8DoesNotThrow) {
    const nlohmann::json j = {{"name", std::string("bad\xff")}};
    std::string out;
    EXPECT_NO_THROW(out = JsonEncode(j));
    EXPECT_TRUE(JsonDecode(out));
}
