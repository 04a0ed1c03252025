/*
 * Checks the decode, encode and lookup helpers that work on nlohmann::json values. Text goes in
 * through JsonDecode, which answers bad input with an empty optional, and comes back out through
 * JsonEncode; the getters are then tried on decoded maps and lists. Each test builds its own
 * input, so they can run in any order.
 */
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

TEST(Json, NestingIsBoundedAndRefusedWithAnError) {
    // Wraps inner in depth copies of open and close, so depth 2 with the map pieces gives
    // {"a":{"a":1}}.
    auto nested = [](int depth, const char* open, const char* inner, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // The last case has a real depth of 1: its escaped quote keeps the string open, so the bracket
    // after it is text as well.
    const Case cases[] = {
        {"lists at the limit", nested(kJsonMaxDepth, "[", "", "]"), true},
        {"maps at the limit", nested(kJsonMaxDepth, "{\"a\":", "1", "}"), true},
        {"one past the limit", nested(kJsonMaxDepth + 1, "[", "", "]"), false},
        {"maps one past the limit", nested(kJsonMaxDepth + 1, "{\"a\":", "1", "}"), false},
        {"100,000 deep, never closed", std::string(100000, '['), false},
        {"100,000 deep, closed", nested(100000, "[", "", "]"), false},
        {"brackets inside a string do not count", "[\"" + std::string(100000, '[') + "\\\"[\"]", true},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto value = JsonDecode(c.text, &error);
        EXPECT_EQ(value.has_value(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_NE(error.find("nested deeper than"), std::string::npos) << c.name << ": " << error;
        }
    }
    std::string error;
    // A plain syntax error gets its own message, so callers can tell it from the depth limit.
    EXPECT_FALSE(JsonDecode("[1,]", &error));
    EXPECT_EQ(error, "not valid JSON");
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
    // true is not read as 1, and further down 2.5 is not read as true.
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
    // nlohmann's dump throws on invalid UTF-8 by default, so JsonEncode has to deal with the stray
    // byte itself and still give text that decodes.
    EXPECT_NO_THROW(out = JsonEncode(j));
    EXPECT_TRUE(JsonDecode(out));
}
