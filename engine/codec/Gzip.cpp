#include "engine/codec/Gzip.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace engine
{
namespace
{
constexpr int GZIP_WINDOW_BITS = 15 + 16;   // 15-bit window, gzip wrapper
constexpr int DETECT_WINDOW_BITS = 15 + 32; // reading: recognise a gzip or zlib wrapper by its header
constexpr size_t CHUNK = 16384;

// One deflate state per thread, reset between streams: a fresh one allocates about 256 KB,
// which the C library hands back to the system when it is freed and then faults in again for
// the next stream (a save compresses one per bucket). A reset stream writes the same bytes.
class Deflater
{
public:
    ~Deflater()
    {
        if (m_ready) deflateEnd(&m_stream);
    }
    z_stream& Ready()
    {
        if (m_ready) deflateReset(&m_stream);
        else
        {
            m_stream = z_stream{};
            if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                throw std::runtime_error("gzip: deflateInit2 failed");
            m_ready = true;
        }
        return m_stream;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

Bytef* InputPointer(std::string_view bytes)
{
    // zlib never writes through next_in; its API just predates const.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}
} // namespace

std::string Gzip::Compress(std::string_view bytes)
{
    thread_local Deflater deflater;
    // Room for the worst case, kept from stream to stream: the stream is written there and only
    // its own bytes are copied out, instead of clearing a worst-case string for each.
    thread_local std::vector<Bytef> room;
    z_stream& stream = deflater.Ready();
    const size_t bound = deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32;
    if (room.size() < bound) room.resize(bound);
    stream.next_in = InputPointer(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = room.data();
    stream.avail_out = static_cast<uInt>(bound);
    const int result = deflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    return std::string(reinterpret_cast<const char*>(room.data()), stream.total_out);
}

std::optional<std::string> Gzip::Decompress(std::string_view input, size_t maxSize)
{
    if (input.empty()) return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, DETECT_WINDOW_BITS) != Z_OK) return std::nullopt;
    stream.next_in = InputPointer(input);
    stream.avail_in = static_cast<uInt>(input.size());

    std::string out;
    int rc = Z_OK;
    bool tooBig = false;
    while (rc == Z_OK)
    {
        const size_t used = out.size();
        if (used > maxSize)
        {
            tooBig = true;
            break;
        }
        // One byte of room beyond the cap shows a stream that does not end there.
        const size_t room = maxSize - used < CHUNK ? maxSize - used + 1 : CHUNK;
        out.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + (room - stream.avail_out));
        // No progress with output room left means the input ran out before the stream ended.
        if (rc == Z_BUF_ERROR && stream.avail_out != 0) break;
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    const bool complete = !tooBig && rc == Z_STREAM_END && stream.avail_in == 0 && out.size() <= maxSize;
    inflateEnd(&stream);
    if (!complete) return std::nullopt;
    return out;
}
} // namespace engine
