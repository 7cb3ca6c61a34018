#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
// gzip streams (deflate with the gzip header and trailer) over byte strings: request bodies on
// the wire and the records of the save store.
class Gzip
{
public:
    // A gzip stream of the bytes at zlib's default compression level.
    static std::string Compress(std::string_view bytes);
    // The bytes of one complete gzip (or zlib) stream, or none when the stream is damaged,
    // truncated, followed by anything else, or would inflate to more than `maxSize` bytes
    // (a small stream can claim gigabytes; the cap stops before they are allocated).
    static std::optional<std::string> Decompress(std::string_view stream,
                                                 size_t maxSize = std::numeric_limits<size_t>::max());
};
} // namespace engine
