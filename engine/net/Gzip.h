#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::net
{
// gzip streams (deflate with the gzip header and trailer) for request bodies.
class Gzip
{
public:
    static std::string Compress(std::string_view data);
    // None when the data is not a complete gzip (or zlib) stream.
    static std::optional<std::string> Decompress(std::string_view data);
};
} // namespace engine::net
