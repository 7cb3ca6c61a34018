/*
 * Pins down the JSON dialect of the save data in both directions: the exact characters the writer
 * produces, the type the reader gives a number, and the input that either refuses. JsonEncode
 * turns a SaveValue into text and JsonDecode turns text back, and both answer with an empty
 * optional on refusal. Tables are written in the order their keys were set, so the expected
 * strings depend on the order of the Set calls. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/JsonSerializer.h"

using VLCore::JsonSerializer;
using VLCore::SaveList;
using VLCore::SaveTable;
using VLCore::SaveValue;

namespace
{
// A refusal is recorded without ending the test, and the placeholder text then makes the caller's
// comparison fail instead of an empty optional being dereferenced.
std::string Encode(const SaveValue& value)
{
    std::optional<std::string> text = JsonSerializer::JsonEncode(value);
    EXPECT_TRUE(text.has_value());
    return text.value_or("<failed>");
}
} // namespace

TEST(JsonSerializerTest, WritesEveryKindOfValueCharacterForCharacter)
{
    SaveTable table;
    table.Set("null", SaveValue());
    table.Set("yes", true);
    table.Set("no", false);
    table.Set("int", -42);
    table.Set("long", int64_t{5000000000});
    table.Set("float", 0.25f);
    // A float is widened to double before it is written with 15 significant digits, so 0.1f shows
    // its rounding error as 0.100000001490116. The 0.25f above is exact in binary and stays short.
    table.Set("single", 0.1f);
    table.Set("double", 3.14159265358979323846);
    table.Set("big", 1e20);
    // The two small values sit on either side of the switch to exponent form: 1e-05 is written as
    // 1E-05, while 0.0001 stays plain.
    table.Set("small", 1e-05);
    table.Set("tiny", 0.0001);
    table.Set("text", "q\"b\\s/\b\f\n\r\t\x01\x7f \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    table.Set("list", SaveList{1, "x", SaveList{}});
    table.Set("table", SaveTable{{"k", 1.5f}, {"e", SaveTable{}}});

    EXPECT_EQ(Encode(table),
              "{\"null\":null, \"yes\":true, \"no\":false, \"int\":-42, \"long\":5000000000, \"float\":0.25, "
              "\"single\":0.100000001490116, \"double\":3.14159265358979, \"big\":1E+20, \"small\":1E-05, "
              "\"tiny\":0.0001, "
              "\"text\":\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u007f \\u00e9\\u20ac\\ud83d\\ude00\", "
              "\"list\":[1, \"x\", []], \"table\":{\"k\":1.5, \"e\":{}}}");
}

TEST(JsonSerializerTest, FormatsNumbersInTheGeneralFormWithFifteenDigits)
{
    // Plain form ends where 15 digits no longer suffice: 123456789012345 is written out, 1e15
    // becomes 1E+15. Rounding comes before that choice, so 999999999999999.9 rounds up and also
    // gives 1E+15. Negative zero loses its sign, and exponents have at least two digits.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {-2147483648.0, "-2147483648"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e100, "1E+100"},
        {-1.5e-7, "-1.5E-07"},
        {0.00012, "0.00012"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {999999999999999.9, "1E+15"},
        {-12.5, "-12.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(JsonSerializer::FormatNumber(value), text) << value;
}

TEST(JsonSerializerTest, SixtyFourBitIntegersKeepEveryDigitThroughAWriteAndARead)
{
    // A session id of 18 digits must not come out rounded in exponent form.
    const int64_t id = 544735462103175123;
    // INT64_MIN is included because it has no positive counterpart; a writer that negated the
    // number first would overflow.
    auto text = JsonSerializer::JsonEncode(SaveTable{{"app_session_id", id}, {"min", INT64_MIN}});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\"app_session_id\":544735462103175123, \"min\":-9223372036854775808}");
    auto back = JsonSerializer::JsonDecode(*text);
    ASSERT_TRUE(back);
    const SaveValue* read = back->Get<SaveTable>().Find("app_session_id");
    ASSERT_NE(read, nullptr);
    // Checks the type as well as the digits: a value read as a floating-point number would give
    // null here.
    ASSERT_NE(read->TryGet<int64_t>(), nullptr);
    EXPECT_EQ(*read->TryGet<int64_t>(), id);
}

TEST(JsonSerializerTest, RefusesNumbersThatAreNotFinite)
{
    // JSON has no spelling for NaN or infinity. One such number inside a list or table makes the
    // whole encoding fail; no partial text is returned.
    EXPECT_FALSE(JsonSerializer::JsonEncode(SaveList{1, std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_FALSE(JsonSerializer::JsonEncode(SaveTable{{"a", std::numeric_limits<double>::infinity()}}));
}

TEST(JsonSerializerTest, TypesNumbersByTheShapeOfTheirToken)
{
    struct Case
    {
        const char* token;
        SaveValue expected;
    };
    // The type does not follow from the value alone: 000000000007 is read as a 64-bit 7, and
    // -2147483648 as 64-bit although it would fit an int, while -2147483647 stays an int. A
    // fraction or exponent gives a float, or a double when the number is beyond float range, as
    // 1E+300 is.
    const Case cases[] = {
        {"123456789", 123456789},
        {"-12345678", -12345678},
        {"1234567890", 1234567890},
        {"2147483647", 2147483647},
        {"2147483648", int64_t{2147483648}},
        {"-2147483647", -2147483647},
        {"-2147483648", int64_t{-2147483648LL}},
        {"12345678901", int64_t{12345678901}},
        {"123456789012", int64_t{123456789012}},
        {"000000000007", int64_t{7}},
        {"1.5", 1.5f},
        {"3.0", 3.0f},
        {"-0.25", -0.25f},
        {"1E+20", 1e20f},
        {"1E-05", 1e-05f},
        {"1.00000002004088E+20", 1e20f},
        {"1E+300", 1e300},
    };
    for (const Case& c : cases)
    {
        std::optional<SaveValue> value = JsonSerializer::JsonDecode(c.token);
        ASSERT_TRUE(value) << c.token;
        // Compares which alternative the value holds apart from its content, so a wrong type is
        // reported by its kind name.
        EXPECT_EQ(value->Raw().index(), c.expected.Raw().index()) << c.token << " read as " << value->KindName();
        EXPECT_EQ(*value, c.expected) << c.token;
    }
}

TEST(JsonSerializerTest, RejectsMalformedText)
{
    // Beyond broken structure, a carriage return is refused wherever it stands between tokens, and
    // so are numbers with a leading plus or a leading point. The row of twenty nines exceeds the
    // 64-bit range and is refused, not turned into a floating-point number.
    const char* cases[] = {
        "", " ", "{", "}", "[", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{,\"a\":1}", "[1,]", "[1 2]", "{a:1}",
        "{\"a\":1 \"b\":2}", "tru", "nul", "True", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12g4\"", "{\"a\":1}x",
        "\r{}", "{}\r", "{\"a\":\r1}", "1-2", "--1", "1.2.3", "99999999999999999999", "-", "+1", ".5",
    };
    for (const char* text : cases) EXPECT_FALSE(JsonSerializer::JsonDecode(text)) << "accepted: " << text;
}

TEST(JsonSerializerTest, ReadsStructureBetweenBlanksTabsAndLineFeeds)
{
    std::optional<SaveValue> value =
        JsonSerializer::JsonDecode(" \t\n{ \"a\" : [ 1 , true , null ] ,\n\"b\":{\"c\":\"d\"}, \"a\":[false] }\n");
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->Is<SaveTable>());
    const SaveTable& table = value->Get<SaveTable>();
    // Three members are written but two names are distinct, so the second "a" must replace the
    // first and not add an entry.
    EXPECT_EQ(table.Size(), 2u);
    // A repeated name keeps its last value.
    EXPECT_EQ(*table.Find("a"), SaveValue(SaveList{false}));
    EXPECT_EQ(*table.Find("b"), SaveValue(SaveTable{{"c", "d"}}));
}

TEST(JsonSerializerTest, ReadsEscapesAndJoinsSurrogatePairs)
{
    const std::pair<const char*, std::string> cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xc3\xa9\xe2\x82\xac"},
        {R"("\ud83d\ude00!")", "\xf0\x9f\x98\x80!"},
        {R"("raw é stays")", "raw \xc3\xa9 stays"},
        // A surrogate without its partner has no UTF-8 spelling.
        {R"("\ud83dx")", "\xef\xbf\xbdx"},
        {R"("\ude00")", "\xef\xbf\xbd"},
        {R"("\ud83d\u0041")", "\xef\xbf\xbd" "A"},
        {R"("\ud83d\ud83d\ude00")", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::optional<SaveValue> value = JsonSerializer::JsonDecode(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, SaveValue(expected)) << text;
    }
}

TEST(JsonSerializerTest, TextOfEveryCharacterSurvivesWritingAndReading)
{
    std::string text;
    // Starts at 1, which leaves out the zero character; the escape test at the end covers it.
    for (int c = 1; c < 128; ++c) text += static_cast<char>(c);
    // The literals are split because a hex escape takes in as many hex digits as follow, so the
    // "c" and the "de" would otherwise become part of the escape before them.
    text += "\xc3\xbc" "n\xc3\xaf" "c\xc3\xb6" "de \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x8e\xaf \xef\xbf\xbf";
    // The text serves as a key as well as a value, so names must be escaped and read back by the
    // same rules. The empty string checks the other extreme.
    SaveTable table{{text, text}, {"list", SaveList{text, ""}}};

    std::string encoded = Encode(table);
    // The output must be printable ASCII throughout, which also shows that no raw control or UTF-8
    // byte slipped past the escaping.
    for (char c : encoded) ASSERT_TRUE(c >= 32 && c <= 126) << "unescaped character " << int(c);
    std::optional<SaveValue> decoded = JsonSerializer::JsonDecode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, SaveValue(table));
}

TEST(JsonSerializerTest, DamagedUtf8IsWrittenAsReplacementCharacters)
{
    // The byte ff can never begin a character, and c3 announces a second byte that the end of the
    // text cuts off. Each becomes one U+FFFD, and the intact letters around them are kept.
    EXPECT_EQ(Encode(std::string("a\xff" "b\xc3")), "\"a\\ufffdb\\ufffd\"");
}

TEST(JsonSerializerTest, RefusesNestingDeeperThanItWouldEverWrite)
{
    // The brackets balance in both texts, so depth is the only ground for refusing the second. The
    // limit lies somewhere between 100 and 100000 levels.
    EXPECT_TRUE(JsonSerializer::JsonDecode(std::string(100, '[') + std::string(100, ']')));
    EXPECT_FALSE(JsonSerializer::JsonDecode(std::string(100000, '[') + std::string(100000, ']')));
}

// A table shaped like a played folder's: analytics events and saved lists kept as JSON texts
// inside texts (a quote or backslash every few characters), counters, 64-bit stamps, fractions,
// nested lists and tables, non-ASCII names. Its text goes into the stored records as it is, so
// any change to the writer must leave every byte of it in place.
TEST(JsonSerializerTest, ARepresentativeStoreTableIsWrittenByteForByte)
{
    SaveTable table;
    for (int i = 0; i < 2; ++i)
        table.Set("item_json" + std::to_string(i),
                  "{\"event_info_created\":179894056090" + std::to_string(i) +
                      ", \"app_session_id\":1186765568875267377, \"game_info_id\":\"Dartline Games.Dartline\", "
                      "\"player\":\"Jos\\u00e9 \\\"J\\\"\", \"path\":\"C:\\\\x\", \"event_info_type\":\"game_level_progress\"}");
    table.Set("unlocked_itemsthrower", "{\"savedList\":[\"cap\",\"crown\",\"head_band\",\"top_hat\"]}");
    table.Set("current_cosmeticthrower", "halo");
    table.Set("stats_install_time", "1798940560900");
    table.Set("progress_manager_level", 25);
    table.Set("stats_boot_count", -1);
    table.Set("simple_bank_money", int64_t{98765432101});
    table.Set("progress_reward_current_progress", 0.375f);
    table.Set("time_spent", 12.5);
    table.Set("ratio", 1.0 / 3.0);
    table.Set("MUSIC_ENABLED", true);
    table.Set("nothing", SaveValue());
    // An empty name is a legal key and must be written as "":"" and not skipped.
    table.Set("", "");
    table.Set("caf\xc3\xa9 \xe2\x82\xac", "line\nnext\ttab\r\x01\x1f\x7f \xf0\x9f\x8e\xaf end");
    table.Set("note", "He said \"caf\xc3\xa9\" \\ then\x01 left \xf0\x9f\x8e\xaf; \"ok\"\n\xff end of a long note");
    // Puts a list and a table inside a list, so separators are checked at two levels at once. The
    // number -9000000000 does not fit 32 bits, and 0.1f shows its widened digits here too.
    table.Set("lists", SaveList{SaveList{1, 2}, SaveTable{{"k", "v\"w"}}, int64_t{-9000000000}, 0.1f});

    // The pieces are raw literals that join into one line, so the backslashes seen here are
    // exactly those in the output.
    EXPECT_EQ(Encode(table),
              R"({"item_json0":"{\"event_info_created\":1798940560900, \"app_session_id\":1186765568875267377, )"
              R"(\"game_info_id\":\"Dartline Games.Dartline\", \"player\":\"Jos\\u00e9 \\\"J\\\"\", \"path\":\"C:\\\\x\", )"
              R"(\"event_info_type\":\"game_level_progress\"}", )"
              R"("item_json1":"{\"event_info_created\":1798940560901, \"app_session_id\":1186765568875267377, )"
              R"(\"game_info_id\":\"Dartline Games.Dartline\", \"player\":\"Jos\\u00e9 \\\"J\\\"\", \"path\":\"C:\\\\x\", )"
              R"(\"event_info_type\":\"game_level_progress\"}", )"
              R"("unlocked_itemsthrower":"{\"savedList\":[\"cap\",\"crown\",\"head_band\",\"top_hat\"]}", )"
              R"("current_cosmeticthrower":"halo", "stats_install_time":"1798940560900", "progress_manager_level":25, )"
              R"("stats_boot_count":-1, "simple_bank_money":98765432101, "progress_reward_current_progress":0.375, )"
              R"("time_spent":12.5, "ratio":0.333333333333333, "MUSIC_ENABLED":true, "nothing":null, "":"", )"
              R"("caf\u00e9 \u20ac":"line\nnext\ttab\r\u0001\u001f\u007f \ud83c\udfaf end", )"
              R"("note":"He said \"caf\u00e9\" \\ then\u0001 left \ud83c\udfaf; \"ok\"\n\ufffd end of a long note", )"
              R"("lists":[[1, 2], {"k":"v\"w"}, -9000000000, 0.100000001490116]})");
}

// Each character that must be escaped, at every place within and around a run of plain text, is
// spelled the same: a run is never cut short or carried past it.
TEST(JsonSerializerTest, EscapesAreTheSameWhereverTheyFallInAText)
{
    // The zero character is built with an explicit length, since a plain literal would end at it
    // and give an empty string. The cut-off sequence e2 82 yields two replacements, one for each
    // byte. Space and tilde are the two ends of the printable range and must pass unchanged.
    const std::pair<std::string, std::string> escapes[] = {
        {"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"}, {"\t", "\\t"}, {std::string(1, '\0'), "\\u0000"},
        {"\x1f", "\\u001f"}, {"\x7f", "\\u007f"}, {"\xc3\xa9", "\\u00e9"}, {"\xf0\x9f\x98\x80", "\\ud83d\\ude00"},
        {"\xff", "\\ufffd"}, {"\xe2\x82", "\\ufffd\\ufffd"}, {" ", " "}, {"~", "~"},
    };
    // Long texts too: a character can fall across the point where the writer makes more room.
    std::vector<size_t> places;
    // The two bands give 41 + 21 = 62 starting places, and with 13 spellings 806 texts are
    // checked.
    for (size_t before = 0; before <= 40; ++before) places.push_back(before);
    for (size_t before = 1010; before <= 1030; ++before) places.push_back(before);
    for (const auto& [raw, spelled] : escapes)
        for (const size_t before : places)
        {
            // Varies the length of the second run together with the first, between 17 and 39,
            // without a third loop: before = 30 gives 17 + 7 = 24.
            const size_t after = 17 + before % 23;
            // The character stands twice in a row, with no plain run between the two, and once
            // more at the very end, so an escape is tried after a run, directly after another
            // escape, and as the last thing written.
            const std::string text = std::string(before, 'a') + raw + raw + std::string(after, 'b') + raw;
            EXPECT_EQ(Encode(text),
                      "\"" + std::string(before, 'a') + spelled + spelled + std::string(after, 'b') + spelled + "\"")
                << "escape of byte " << int(static_cast<unsigned char>(raw[0])) << " after " << before;
        }
}
