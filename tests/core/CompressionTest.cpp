/*
 * Pins down the two encodings that saved records pass through, Base64 text and gzip streams. Each
 * has a round trip that must return the same bytes, zero bytes included, and a list of damaged
 * inputs that must be refused with an empty optional, not partly decoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/save/Base64.h"
#include "core/save/GZip.h"

using VLCore::Base64;
using VLCore::GZip;

TEST(Base64Test, EncodesAndDecodesTheStandardVectors)
{
    // The last case reaches both symbols at the end of the alphabet: the bits of fb ff bf split
    // into 62, 63, 62, 63, which is "+/+/".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), std::optional<std::string>(bytes)) << text;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, RejectsTextOutsideTheAlphabetOrBadlyPadded)
{
    // Covers wrong lengths, padding in the middle, line ends, the URL alphabet with - and _, and a
    // byte above 127.
    const char* cases[] = {"Zg=", "Zg", "Zg==Zg==", "Z===", "====", "=Zm9", "Zg=a", "Zm9v\n", "Zm9v YmFy",
                           "Zm-v", "Zm_v", "Zm9v\r\n", "Zm9\x80"};
    for (const char* text : cases) EXPECT_FALSE(Base64::Decode(text)) << "accepted: " << text;
}

TEST(GZipTest, CompressesToAGzipStreamThatDecompressesToTheSameBytes)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += "key_" + std::to_string(i % 97) + '\0';
    std::string stream = GZip::Compress(bytes);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer.
    ASSERT_GE(stream.size(), 18u);
    EXPECT_EQ(stream.substr(0, 3), std::string("\x1f\x8b\x08", 3)); // gzip magic, deflate
    EXPECT_LT(stream.size(), bytes.size() / 10);
    EXPECT_EQ(GZip::Decompress(stream), bytes);
    EXPECT_EQ(GZip::Decompress(GZip::Compress("")), std::string());
}

TEST(GZipTest, RejectsDamagedTruncatedOrTrailedStreams)
{
    std::string good = GZip::Compress("the player's progress, the player's progress");
    std::string badCrc = good;
    // The trailer is a 4-byte checksum followed by a 4-byte length, so the sixth byte from the end
    // lies in the checksum.
    badCrc[badCrc.size() - 6] ^= 0x55;
    const std::string cases[] = {
        "", "not a gzip stream", good.substr(0, good.size() - 4), good.substr(0, 10), good + "x", badCrc,
    };
    for (const std::string& stream : cases) EXPECT_FALSE(GZip::Decompress(stream)) << stream.size() << " bytes";
}
