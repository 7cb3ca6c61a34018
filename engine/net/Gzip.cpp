/*
 * Compresses and decompresses whole in-memory buffers with zlib. Compression sizes its output up
 * front and finishes in one call, while decompression, which cannot know the final size, loops
 * over a fixed buffer. Compression reports failure by throwing and decompression by returning
 * nullopt.
 */
#include "engine/net/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace engine::net
{
namespace
{
constexpr int GZIP_WINDOW_BITS = 15 + 16; // 15-bit window, gzip wrapper
constexpr int AUTO_WINDOW_BITS = 15 + 32; // accept gzip or zlib wrappers when reading
} // namespace

std::string Gzip::Compress(std::string_view data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    std::string out;
    // deflateBound needs the initialised stream, because the bound depends on its settings. With
    // this much room a single Z_FINISH call can consume all the input.
    out.resize(deflateBound(&stream, uLong(data.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    int result = deflate(&stream, Z_FINISH);
    size_t written = stream.total_out;
    // Released before the result is checked, so the throwing path frees zlib's state too.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    out.resize(written);
    return out;
}

std::optional<std::string> Gzip::Decompress(std::string_view data)
{
    z_stream stream{};
    if (inflateInit2(&stream, AUTO_WINDOW_BITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    std::string out;
    char buffer[16384];
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.append(buffer, sizeof(buffer) - stream.avail_out);
        // A full buffer may mean more output is held back, so the loop goes on even with no input
        // left. Spare room and no input mean the stream stopped early.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break; // truncated input
    }
    inflateEnd(&stream);
    // Output gathered before an error or truncation is discarded; empty input also ends here.
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}
} // namespace engine::net
