/*
 * Checks the hashing, text encoding and gzip helpers against known answers, round trips and
 * malformed input. Decoders that can fail return an optional, so the tests keep a failed decode
 * (nullopt) apart from a valid empty result.
 */
#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"
#include "engine/net/Gzip.h"

#include <gtest/gtest.h>

using namespace engine::net;

TEST(Crypto, KnownDigests)
{
    EXPECT_EQ(Encoding::Hex(Crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Encoding::Hex(Crypto::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Encoding::HexUpper(Crypto::Md5("abc")), "900150983CD24FB0D6963F7D28E17F72");
    // RFC 4231, test case 2.
    EXPECT_EQ(Encoding::Hex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Encoding, Base64RoundTripsAndRejectsJunk)
{
    // RFC 4648 examples.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : cases)
    {
        EXPECT_EQ(Encoding::Base64Encode(plain), encoded);
        EXPECT_EQ(Encoding::Base64Decode(encoded), std::optional<std::string>(plain));
    }
    // The length is passed explicitly because the first byte is zero; built from the bare literal,
    // the string would be empty.
    std::string binary("\x00\xff\x10\x80", 4);
    EXPECT_EQ(Encoding::Base64Decode(Encoding::Base64Encode(binary)), binary);
    // Three kinds of bad input: a character outside the alphabet, a lone character that carries 6
    // bits and so less than one byte, and data after padding.
    EXPECT_EQ(Encoding::Base64Decode("Zm9v!"), std::nullopt);
    EXPECT_EQ(Encoding::Base64Decode("Z"), std::nullopt);
    EXPECT_EQ(Encoding::Base64Decode("Zm9=v"), std::nullopt);
}

TEST(Encoding, PercentAndFormEncoding)
{
    EXPECT_EQ(Encoding::UriEncode("a b/c~é"), "a%20b%2Fc~%C3%A9");
    EXPECT_EQ(Encoding::UriEncode("/a b/", true), "/a%20b/");
    // Escapes are read in either case, while "%zz" and the cut-off "%4" are not valid escapes and
    // pass through unchanged.
    EXPECT_EQ(Encoding::UriDecode("a%20b%2fc%zz%4"), "a b/c%zz%4");
    EXPECT_EQ(Encoding::FormEncode({{"event", "CUSTOM_APP_EVENTS"}, {"custom_events", "[{\"a\":\"x&y=z\"}]"}}),
              "event=CUSTOM_APP_EVENTS&custom_events=%5B%7B%22a%22%3A%22x%26y%3Dz%22%7D%5D");
}

TEST(Gzip, RoundTripWithTheGzipHeader)
{
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "{\"category\":\"progression\",\"n\":" + std::to_string(i) + "}";
    std::string packed = Gzip::Compress(text);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer, which makes 18.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(uint8_t(packed[0]), 0x1f);
    EXPECT_EQ(uint8_t(packed[1]), 0x8b);
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(Gzip::Decompress(packed), text);
    // Half a stream must give no result at all, not the part that could be unpacked.
    EXPECT_EQ(Gzip::Decompress(packed.substr(0, packed.size() / 2)), std::nullopt);
    EXPECT_EQ(Gzip::Decompress("not gzip"), std::nullopt);
    EXPECT_EQ(Gzip::Decompress(Gzip::Compress("")), "");
}
