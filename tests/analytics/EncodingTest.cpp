/*
 * Checks the digest, percent-encoding and form-encoding helpers against fixed expected strings.
 */
#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"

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

TEST(Encoding, PercentAndFormEncoding)
{
    // Encoding works on UTF-8 bytes, so the two-byte é becomes two escapes, while ~ stays as it
    // is.
    EXPECT_EQ(Encoding::UriEncode("a b/c~é"), "a%20b%2Fc~%C3%A9");
    EXPECT_EQ(Encoding::UriEncode("/a b/", true), "/a%20b/");
    // Malformed escapes pass through unchanged: %zz has no hex digits and the final %4 is cut
    // short.
    EXPECT_EQ(Encoding::UriDecode("a%20b%2fc%zz%4"), "a b/c%zz%4");
    // The & and = inside the value are escaped, so they can't be taken for field separators.
    EXPECT_EQ(Encoding::FormEncode({{"event", "CUSTOM_APP_EVENTS"}, {"custom_events", "[{\"a\":\"x&y=z\"}]"}}),
              "event=CUSTOM_APP_EVENTS&custom_events=%5B%7B%22a%22%3A%22x%26y%3Dz%22%7D%5D");
}
