// One font file through the check, the rasteriser and the layout of a line of text, with the
// glyphs the interface uses and a few it does not.
#include <cstddef>
#include <cstdint>

#include "engine/render/gl/Font.h"
#include "engine/device/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejected input says why; millions of such lines would only slow the run.
    engine::Log::SetMuted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Font font;
    if (!font.LoadFromMemory(data, size, "fuzz.ttf")) return 0;
    engine::TextBlock block;
    block.rect = {0, 0, 400, 200};
    block.runs = {{"Level 12 WAVE fi\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xaf", engine::Color::White(), 40}};
    font.Layout(block);
    return 0;
}
