#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace VLCore
{
// gzip streams (deflate with the gzip header and trailer) over byte strings.
class GZip
{
public:
    // A gzip stream of the bytes at zlib's default compression level.
    static std::string Compress(std::string_view bytes);
    // The bytes of one complete gzip (or zlib) stream, or none when the stream is damaged,
    // truncated or followed by anything else.
    static std::optional<std::string> Decompress(std::string_view stream);
};
} // namespace VLCore
