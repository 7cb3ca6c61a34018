#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine
{
// Encodes 8-bit RGBA images as PNG (colour type 6, one zlib stream, the Up filter, which suits
// rendered frames with their large flat areas).
class PngWriter
{
public:
    // rgba holds width * height * 4 bytes, top row first unless bottomUp (GL's row order).
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp);
    // Writes the file; false with the reason in error.
    static bool Write(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, std::string& error);
};
} // namespace engine
