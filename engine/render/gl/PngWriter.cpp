/*
 * Turns raw RGBA pixels into a PNG in memory and puts the result on disk. Encode filters each row
 * against the row above it, deflates all rows as one zlib stream and wraps that in
 * length-prefixed, checksummed chunks. It signals failure with an empty vector, which Write checks
 * before it touches the disk. No state is kept between calls.
 */
#include "engine/render/gl/PngWriter.h"

#include <cstring>
#include <fstream>
#include <zlib.h>

namespace engine
{
namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    // Most significant byte first, as PNG requires whatever the host's byte order: 540 (0x21C)
    // becomes 00 00 02 1C.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    PutU32(out, uint32_t(data.size()));
    // The length above counts the data alone, while the checksum covers type and data, so its
    // start is marked here.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, uInt(out.size() - start));
    PutU32(out, uint32_t(crc));
}
} // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp)
{
    // Widening to size_t before multiplying keeps large dimensions from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    const size_t stride = size_t(width) * 4;
    // Each row: its filter byte (2, Up) and the difference from the row above it.
    std::vector<uint8_t> raw((stride + 1) * size_t(height));
    const uint8_t* above = nullptr;
    for (int y = 0; y < height; ++y)
    {
        // With bottomUp and height 960, output row 0 reads source row 959. The filter follows
        // output order, so above is the row written before.
        const uint8_t* row = rgba.data() + stride * size_t(bottomUp ? height - 1 - y : y);
        uint8_t* dst = raw.data() + (stride + 1) * size_t(y);
        dst[0] = 2;
        // The first row has nothing above and subtracts zero. Differences wrap modulo 256: 10
        // after 250 is stored as 16.
        for (size_t i = 0; i < stride; ++i) dst[1 + i] = uint8_t(row[i] - (above ? above[i] : 0));
        above = row;
    }
    // Goes in as the buffer's capacity and comes back as the compressed size, hence the resize.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filters per row, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, std::string& error)
{
    std::vector<uint8_t> png = Encode(width, height, rgba, bottomUp);
    if (png.empty())
    {
        error = "no image to write";
        return false;
    }
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            error = "cannot open " + temp.string() + " for writing";
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out.flush())
        {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    // The stream's scope has ended, so the file is closed before it is renamed.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
} // namespace engine
