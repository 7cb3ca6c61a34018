/*
 * Checks Base64 conversion against known encodings and malformed text, and gzip compression by
 * round trip, by comparison with zlib driven directly, and on damaged or oversized input. The
 * decoders answer with an optional, so an empty result and a refusal are different outcomes:
 * unpacking a packed empty string gives an empty string, while unpacking no bytes at all gives no
 * value.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <zlib.h>

#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"

using engine::Base64;
using engine::Gzip;
using Padding = engine::Base64::Padding;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors)
{
    // The last row holds the bits 111110 111111 111110 111111, that is 62, 63, 62, 63, so it
    // covers the two symbols that are neither letters nor digits.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), std::optional<std::string>(bytes)) << text;
        EXPECT_EQ(Base64::Decode(text, Padding::Optional), std::optional<std::string>(bytes)) << text;
        std::string appended = "{\"";
        Base64::Append(bytes, appended);
        EXPECT_EQ(appended, std::string("{\"") + text);
    }
    // All 256 byte values, the zero byte included, so the text has to travel as a std::string with
    // a length; a C string would end at its first byte.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, PaddingIsRequiredOnlyWhenAsked)
{
    struct Case
    {
        const char* text;
        bool required; // accepted with Padding::Required
        bool optional; // accepted with Padding::Optional
    };
    // Optional padding means all or none: "Zg" passes, but the half-padded "Zg=" fails in both
    // modes. A lone "Z" holds just 6 bits, too few for a byte.
    const Case cases[] = {
        {"Zg", false, true},     {"Zm8", false, true},     {"Zg=", false, false},   {"Z", false, false},
        {"Zg==Zg==", false, false}, {"Z===", false, false}, {"====", false, false},  {"=Zm9", false, false},
        {"Zg=a", false, false},  {"Zm9v\n", false, false}, {"Zm9v YmFy", false, false}, {"Zm-v", false, false},
        {"Zm_v", false, false},  {"Zm9v\r\n", false, false}, {"Zm9\x80", false, false}, {"Zm9v!", false, false},
        {"Zm9=v", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Base64::Decode(c.text, Padding::Required).has_value(), c.required) << c.text;
        EXPECT_EQ(Base64::Decode(c.text, Padding::Optional).has_value(), c.optional) << c.text;
    }
    EXPECT_EQ(Base64::Decode("Zm8", Padding::Optional), std::optional<std::string>("fo"));
}

TEST(GzipTest, CompressesToAGzipStreamThatDecompressesToTheSameBytes)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += "key_" + std::to_string(i % 97) + '\0';
    std::string stream = Gzip::Compress(bytes);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(stream.size(), 18u);
    EXPECT_EQ(stream.substr(0, 3), std::string("\x1f\x8b\x08", 3)); // gzip magic, deflate
    EXPECT_LT(stream.size(), bytes.size() / 10);
    EXPECT_EQ(Gzip::Decompress(stream), bytes);
    EXPECT_EQ(Gzip::Decompress(Gzip::Compress("")), std::string());
}

// The one deflate state a thread keeps is reset between streams: each stream is what a fresh
// state writes, whatever came before it on this thread or another.
TEST(GzipTest, EachStreamIsTheSameAsAFreshDeflateWrites)
{
    auto fresh = [](const std::string& bytes) {
        z_stream s{};
        // Window bits of 15 plus 16 ask zlib for a gzip wrapper instead of a zlib one. The
        // comparison is byte for byte, so these settings have to give the same output as
        // Gzip::Compress.
        deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        // Room for the whole stream lets a single deflate call with Z_FINISH complete it; the
        // string is then cut to total_out.
        std::string out(deflateBound(&s, uLong(bytes.size())) + 32, '\0');
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        s.avail_in = uInt(bytes.size());
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = uInt(out.size());
        deflate(&s, Z_FINISH);
        out.resize(s.total_out);
        deflateEnd(&s);
        return out;
    };
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "level_" + std::to_string(i * 7919 % 1000) + ';';
    // The order matters: short and empty texts follow a large one, and the large one returns at
    // the end, so leftovers in a reused state would show in a later stream.
    const std::string texts[] = {big, "short", "", big.substr(100, 3000), big};
    for (const std::string& t : texts) EXPECT_EQ(Gzip::Compress(t), fresh(t)) << t.size();
    std::string other;
    std::thread([&] { other = Gzip::Compress("short"); }).join();
    EXPECT_EQ(other, fresh("short"));
}

TEST(GzipTest, RejectsDamagedTruncatedOrTrailedStreams)
{
    std::string good = Gzip::Compress("the player's progress, the player's progress");
    std::string badCrc = good;
    // The trailer is four checksum bytes and then four length bytes, so size - 6 lands in the
    // checksum and leaves the length true.
    badCrc[badCrc.size() - 6] ^= 0x55;
    const std::string cases[] = {
        "", "not a gzip stream", good.substr(0, good.size() - 4), good.substr(0, 10), good + "x", badCrc,
    };
    for (const std::string& stream : cases) EXPECT_FALSE(Gzip::Decompress(stream)) << stream.size() << " bytes";
}

TEST(GzipTest, StopsAtTheSizeCapWithoutInflatingTheRest)
{
    // 64 MiB of zeros packs into about 64 KB; with a 1 MiB cap the read gives up at the cap.
    const std::string bomb = Gzip::Compress(std::string(64u << 20, '\0'));
    EXPECT_FALSE(Gzip::Decompress(bomb, 1u << 20));

    const std::string exact(100000, 'x');
    const std::string packed = Gzip::Compress(exact);
    EXPECT_EQ(Gzip::Decompress(packed, exact.size()), exact); // the cap itself is allowed
    EXPECT_FALSE(Gzip::Decompress(packed, exact.size() - 1));
    EXPECT_FALSE(Gzip::Decompress(Gzip::Compress("a"), 0));
    EXPECT_EQ(Gzip::Decompress(Gzip::Compress(""), 0), std::string());
}
