#include "core/save/GZip.h"

#include <zlib.h>

#include "engine/net/Gzip.h"

namespace VLCore
{
namespace
{
// windowBits of 15 with 32 added: inflate recognises the gzip (or zlib) wrapper by its header.
constexpr int DETECT_WINDOW_BITS = 15 + 32;
constexpr size_t CHUNK = 16384;

Bytef* InputPointer(std::string_view bytes)
{
    // zlib never writes through next_in; its API just predates const.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}
} // namespace

std::string GZip::Compress(std::string_view bytes)
{
    // The same stream the network layer sends: deflate at the default level, gzip wrapper.
    return engine::net::Gzip::Compress(bytes);
}

std::optional<std::string> GZip::Decompress(std::string_view input)
{
    if (input.empty()) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, DETECT_WINDOW_BITS) != Z_OK) return std::nullopt;
    stream.next_in = InputPointer(input);
    stream.avail_in = static_cast<uInt>(input.size());

    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        size_t used = out.size();
        out.resize(used + CHUNK);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(CHUNK);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + (CHUNK - stream.avail_out));
        // No progress with output room left means the input ran out before the stream ended.
        if (rc == Z_BUF_ERROR && stream.avail_out != 0) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    bool complete = rc == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) return std::nullopt;
    return out;
}
} // namespace VLCore
