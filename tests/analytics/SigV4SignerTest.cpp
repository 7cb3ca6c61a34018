/*
 * Checks request signing against known answers at three depths. The first test sends a table of
 * requests through Sign and compares the whole Authorization header, then repeats the check with a
 * session token. The second calls the stages that lead to a signature one by one, so a mismatch
 * can be traced to the canonical text, the string to sign or the key. The last covers the Host
 * value taken from the URL when the caller supplies none. Credentials and time are fixed
 * constants, which makes every expected signature reproducible.
 */
#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"
#include "engine/net/SigV4Signer.h"

#include <gtest/gtest.h>

using namespace engine::net;

namespace
{
// The published example credentials and moment of the signing algorithm's test suite.
const SigningCredentials EXAMPLE{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""};
// Handed to Sign explicitly, so the date in the scope and the signature do not depend on the clock
// of the machine running the test.
const auto EXAMPLE_TIME = std::chrono::system_clock::from_time_t(1440938160); // 2015-08-30 12:36:00 UTC
// Used for both the URL and the Host header. The host is part of what is signed, so changing it
// invalidates each signature in the table.
const std::string HOST = "example.amazonaws.com";

// One row of the table: the request to build and the two variable parts of the Authorization
// header it must produce.
struct Vector
{
    const char* name;
    const char* method;
    // Appended directly to the host name, so it has to begin with a slash.
    const char* pathAndQuery;
    HeaderList headers; // besides Host
    const char* body;
    // Lower-case names in sorted order joined by semicolons, copied as they stand into the
    // expected header.
    const char* signedHeaders;
    const char* signature;
};

// Returns the first header with exactly this spelling. A missing header yields an empty string, so
// the comparison fails with a readable difference instead of stopping the test.
std::string AuthorizationOf(const Request& request)
{
    for (const auto& [name, value] : request.headers)
        if (name == "Authorization") return value;
    return "";
}
} // namespace

TEST(SigV4Signer, PublishedTestSuite)
{
    // One value split into adjacent literals that the language joins. It is signed, so altering a
    // single character changes the expected signature.
    const std::string STS_TOKEN =
        "AQoDYXdzEPT//////////wEXAMPLEtc764bNrC9SAPBSM22wDOk4x4HIZ8j4FZTwdQWLWsKWHGBuFqwAeMicRXmxfpSPfIeoIYRqTflfKD8YUu"
        "wthAx7mSEI/qkPpKPi/kMcGdQrmGdeehM4IC1NtBmUpp2wUE8phUZampKsburEDy0KPkyQDYwT7WZ0wq5VSXDvp75YU9HFvlRd8Tx6q6fE8Y"
        "QcHNVXAkiY9q6d+xo0rKwT38xVqr7ZD0u0iPPkUL64lIZbqBAz+scqKmlzm8FDrypNC9Yjc8fPOLn9FX9KSYvKTr4rvx3iSIlTJabIQwj2ICC"
        "R/oLxBA==";
    // Several rows pin down normalisation. The paths "//" and "/example/.." both reduce to "/", so
    // they share the signature of get-vanilla. Param2 placed before Param1 must be sorted before
    // hashing. The bytes e1 88 b4 are one UTF-8 character, signed in percent-encoded form. Header
    // values lose outer spaces and have inner runs of spaces reduced to one, while repeated
    // headers merge into one entry with their values in the order given.
    const std::vector<Vector> vectors = {
        {"get-vanilla", "GET", "/", {}, "", "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-vanilla-empty-query-key", "GET", "/?Param1=value1", {}, "", "host;x-amz-date",
         "a67d582fa61cc504c4bae71f336f98b97f1ea3c7a6bfe1b6e45aec72011b9aeb"},
        {"get-vanilla-query-order-key-case", "GET", "/?Param2=value2&Param1=value1", {}, "", "host;x-amz-date",
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        {"get-vanilla-query-unreserved", "GET",
         "/?-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz="
         "-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
         {}, "", "host;x-amz-date", "9c3e54bfcdf0b19771a7f523ee5669cdf59bc7cc0884027167c21bb143a40197"},
        {"get-vanilla-utf8-query", "GET", "/?\xe1\x88\xb4=bar", {}, "", "host;x-amz-date",
         "2cdec8eed098649ff3a119c94853b13c643bcf08f8b0a1d91e12c9027818dd04"},
        {"get-utf8", "GET", "/\xe1\x88\xb4", {}, "", "host;x-amz-date",
         "8318018e0b0f223aa2bbf98705b62bb787dc9c0e678f255a891fd03141be5d85"},
        {"get-space", "GET", "/example space/", {}, "", "host;x-amz-date",
         "652487583200325589f1fba4c7e578f72c47cb61beeca81406b39ddec1366741"},
        {"get-unreserved", "GET", "/-._~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {}, "",
         "host;x-amz-date", "07ef7494c76fa4850883e2b006601f940f8a34d404d0cfa977f52a65bbf5f24f"},
        {"get-slash", "GET", "//", {}, "", "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-relative", "GET", "/example/..", {}, "", "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-header-value-trim", "GET", "/", {{"My-Header1", " value1"}, {"My-Header2", " \"a   b   c\""}}, "",
         "host;my-header1;my-header2;x-amz-date", "acc3ed3afb60bb290fc8d2dd0098b9911fcaa05412b367055dee359757a9c736"},
        {"get-header-key-duplicate", "GET", "/",
         {{"My-Header1", "value2"}, {"My-Header1", "value2"}, {"My-Header1", "value1"}}, "",
         "host;my-header1;x-amz-date", "c9d5ea9f3f72853aea855b47ea873832890dbdd183b4468f858259531a5138ea"},
        {"post-vanilla", "POST", "/", {}, "", "host;x-amz-date",
         "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        {"post-vanilla-query", "POST", "/?Param1=value1", {}, "", "host;x-amz-date",
         "28038455d6de14eafc1f9222cf5aa6f1a96197d7deb8263271d420d138af7f11"},
        {"post-header-key-sort", "POST", "/", {{"My-Header1", "value1"}}, "", "host;my-header1;x-amz-date",
         "c5410059b04c1ee005303aed430f6e6645f61f4dc9e1461ec8f8916fdf18852c"},
        {"post-header-value-case", "POST", "/", {{"My-Header1", "VALUE1"}}, "", "host;my-header1;x-amz-date",
         "cdbc9802e29d2942e5e10b5bccfdd67c5f22c7c4e8ae67b53629efa58b974b7d"},
        {"post-x-www-form-urlencoded", "POST", "/", {{"Content-Type", "application/x-www-form-urlencoded"}},
         "Param1=value1", "content-type;host;x-amz-date",
         "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"},
        {"post-x-www-form-urlencoded-parameters", "POST", "/",
         {{"Content-Type", "application/x-www-form-urlencoded; charset=utf8"}}, "Param1=value1",
         "content-type;host;x-amz-date", "1a72ec8f64bd914b0e42e42607c7fbce7fb2c7465f63e3092b3b0d39fa77a6fe"},
    };

    // Shared by all the rows, so the results also show that signing one request leaves nothing
    // behind that alters the next.
    SigV4Signer signer("us-east-1", "service");
    for (const auto& vector : vectors)
    {
        SCOPED_TRACE(vector.name);
        Request request;
        request.method = vector.method;
        request.url = "https://" + HOST + vector.pathAndQuery;
        request.headers = vector.headers;
        // Added after the row's own headers, although the expected list puts host before
        // my-header1. The match therefore depends on the signer sorting names itself.
        request.headers.emplace_back("Host", HOST);
        request.body = vector.body;
        // No row contains X-Amz-Date, yet each expected list names it, so Sign has to add that
        // header before it signs.
        signer.Sign(request, EXAMPLE, EXAMPLE_TIME);
        // The scope reads 20150830/us-east-1/service: the day from the fixed time, then the
        // signer's two constructor arguments. Wrapping the first literal in std::string is what
        // lets the pointers after it be joined with plus.
        EXPECT_EQ(AuthorizationOf(request),
                  std::string("AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
                              "SignedHeaders=") +
                      vector.signedHeaders + ", Signature=" + vector.signature);
    }

    // Temporary credentials: the token is added before signing and is itself signed.
    Request request;
    request.method = "POST";
    request.url = "https://" + HOST + "/";
    request.headers.emplace_back("Host", HOST);
    // The rows above use an empty token and expect no x-amz-security-token in the list; here a
    // non-empty one must appear there.
    signer.Sign(request, {EXAMPLE.accessKeyId, EXAMPLE.secretAccessKey, STS_TOKEN}, EXAMPLE_TIME);
    EXPECT_EQ(AuthorizationOf(request),
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
              "SignedHeaders=host;x-amz-date;x-amz-security-token, "
              "Signature=85d96828115b5dc0cfc3bd16ad9e210dd772bbebba041836c64533a82be05ead");
    // The signature shows that the token was signed; this loop shows that the same value also
    // travels in the request.
    bool tokenSent = false;
    for (const auto& [name, value] : request.headers) tokenSent |= name == "X-Amz-Security-Token" && value == STS_TOKEN;
    EXPECT_TRUE(tokenSent);
}

TEST(SigV4Signer, IntermediateStepsOfTheVanillaRequest)
{
    Request request;
    request.method = "GET";
    request.url = "https://example.amazonaws.com/";
    // The date is supplied by hand because this test calls the stages directly and skips Sign,
    // which would otherwise add it.
    request.headers = {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}};
    std::string signedHeaders;
    std::string canonical = SigV4Signer::CanonicalRequest(request, &signedHeaders);
    // The layout is method, path, query, one line per header, a blank line, the signed names and
    // the SHA-256 of the body. Query and body are both empty here, hence the empty third line and
    // the hash of empty input.
    EXPECT_EQ(canonical, "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n"
                         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    SigV4Signer signer("us-east-1", "service");
    // The scope's day is the first eight characters of the timestamp, and the last line is the
    // hash of the canonical text, so any change to that text shows up here.
    EXPECT_EQ(signer.StringToSign("20150830T123600Z", canonical),
              "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
              "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
    // The documented signing-key derivation example (service "iam").
    EXPECT_EQ(Encoding::Hex(SigV4Signer("us-east-1", "iam").SigningKey(EXAMPLE.secretAccessKey, "20150830")),
              "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9");
    EXPECT_EQ(SigV4Signer::AmzDate(EXAMPLE_TIME), "20150830T123600Z");

    // A repeated query name sorts by value, byte by byte (upper case first).
    request.url = "https://example.amazonaws.com/?Param1=value2&Param1=Value1";
    // The list of signed names is optional output; a null pointer is accepted.
    canonical = SigV4Signer::CanonicalRequest(request, nullptr);
    // Cuts the text before the host line, leaving method, path and query. "Value1" comes first
    // because V is 0x56 and v is 0x76.
    EXPECT_EQ(canonical.substr(0, canonical.find("\nhost:")), "GET\n/\nParam1=Value1&Param1=value2");
}

TEST(SigV4Signer, HostAddedFromTheUrlAsTheClientSendsIt)
{
    // A port is kept unless it is the default of its scheme: 8443 stays, while 443 under https and
    // 80 under http are dropped. The name is also lowered in case, and a URL without a path is
    // accepted.
    EXPECT_EQ(SigV4Signer::HostOf("https://127.0.0.1:8443/x"), "127.0.0.1:8443");
    EXPECT_EQ(SigV4Signer::HostOf("https://Example.COM:443/"), "example.com");
    EXPECT_EQ(SigV4Signer::HostOf("http://example.com:80"), "example.com");

    Request request;
    request.method = "POST";
    request.url = "https://127.0.0.1:8443/";
    SigV4Signer("us-west-2", "kinesis").Sign(request, EXAMPLE, EXAMPLE_TIME);
    // Stops the test here if nothing was added, since the next line indexes the first header.
    ASSERT_FALSE(request.headers.empty());
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>("Host", "127.0.0.1:8443")));
    EXPECT_NE(AuthorizationOf(request).find("/20150830/us-west-2/kinesis/aws4_request"), std::string::npos);
}
