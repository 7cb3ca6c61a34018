/*
 * Checks small rendering parts one at a time: PNG encoding, the screen rectangle inside a window,
 * primitive meshes, font loading and layout, and rich text markup. The PNG tests pass the
 * encoder's bytes to a reader written here on top of zlib, so encoder and check share no code of
 * their own. One font test damages copies of a real font's bytes and expects each to be refused,
 * while the layout tests look at the quads a sound font returns. The layout tests share one lazily
 * loaded font and no other state, so the tests can run alone or in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <zlib.h>

#include "engine/device/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/PngWriter.h"
#include "engine/render/gl/PrimitiveGeometry.h"
#include "engine/render/passes/InterfacePass.h"

using namespace engine;

namespace
{
// Reads back what PngWriter wrote: the header, and the pixels through zlib and the row filters.
bool DecodePng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgba)
{
    // PNG stores its integers with the high byte first.
    auto u32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    std::vector<uint8_t> idat;
    // The first eight bytes are the PNG signature, which this reader skips without checking.
    // Chunks follow, each made of a 4-byte length, a 4-byte type, the data and a 4-byte checksum.
    size_t at = 8;
    // Twelve bytes is the size of a chunk with no data, so a shorter remainder ends the walk.
    while (at + 12 <= png.size())
    {
        uint32_t length = u32(at);
        std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // The checksum covers the type and the data but not the length field, hence the start at
        // +4 and the 4 added to the length.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], uInt(length + 4));
        if (crc != u32(at + 8 + length)) return false;
        if (type == "IHDR")
        {
            width = int(u32(at + 8));
            height = int(u32(at + 12));
            // Bit depth 8 and colour type 6 mean four bytes a pixel, RGBA. The stride below relies
            // on that.
            if (png[at + 16] != 8 || png[at + 17] != 6) return false;
        }
        // The compressed stream may be split over several IDAT chunks, so their data is joined
        // before it is inflated.
        if (type == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + length]);
        at += 12 + length;
    }
    size_t stride = size_t(width) * 4;
    // Each row is preceded by one byte naming its filter. A 7x5 picture has a stride of 28 and so
    // inflates to 29 * 5 = 145 bytes.
    std::vector<uint8_t> raw((stride + 1) * size_t(height));
    // On input this is the room in the buffer, on output the bytes written. Comparing it with the
    // buffer size afterwards catches a picture with too few rows.
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, idat.data(), uLong(idat.size())) != Z_OK || rawSize != raw.size()) return false;
    rgba.assign(stride * size_t(height), 0);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* src = &raw[(stride + 1) * size_t(y)];
        uint8_t* dst = &rgba[stride * size_t(y)];
        for (size_t i = 0; i < stride; ++i)
        {
            // The byte above is read from rows already decoded, so rows must be handled from the
            // top down. The first row has nothing above it and uses 0.
            uint8_t up = y > 0 ? rgba[stride * size_t(y - 1) + i] : 0;
            // Filter 0 stores bytes as they are and filter 2 stores the difference from the byte
            // above, modulo 256. A row with another filter makes the decode fail, so an encoder
            // that starts using one needs a new branch here.
            if (src[0] == 0) dst[i] = src[1 + i];
            else if (src[0] == 2) dst[i] = uint8_t(src[1 + i] + up);
            else return false;
        }
    }
    return true;
}

// Loaded on first use and then shared by the layout tests. A failed load is tried again on the
// next call, and the caller still gets the font back, so a test that depends on it should check
// IsLoaded.
Font& TestFont()
{
    static Font font;
    if (!font.IsLoaded()) font.Load(std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf");
    return font;
}
} // namespace

TEST(PngWriterTest, RoundTripsPixelsTopRowFirst)
{
    // Unequal, odd sides make a swap of width and height show up.
    const int w = 7, h = 5;
    std::vector<uint8_t> bottomUp(size_t(w * h * 4));
    // 37 is odd, so the pattern repeats only after 256 bytes. The picture has 7 * 5 * 4 = 140, so
    // no two bytes are equal and a misplaced row or channel cannot pass.
    for (size_t i = 0; i < bottomUp.size(); ++i) bottomUp[i] = uint8_t(i * 37 + 11);
    int dw = 0, dh = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(DecodePng(PngWriter::Encode(w, h, bottomUp, true), dw, dh, decoded));
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    // GL's bottom row is the picture's last.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(0, std::memcmp(&decoded[size_t(y * w * 4)], &bottomUp[size_t((h - 1 - y) * w * 4)], size_t(w * 4)));
    // Without the flip the rows come out in the order they went in.
    ASSERT_TRUE(DecodePng(PngWriter::Encode(w, h, bottomUp, false), dw, dh, decoded));
    EXPECT_EQ(decoded, bottomUp);
}

TEST(PngWriterTest, RefusesImagesItCannotHold)
{
    EXPECT_TRUE(PngWriter::Encode(0, 4, {}, false).empty());
    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes, and this buffer is one short.
    EXPECT_TRUE(PngWriter::Encode(2, 2, std::vector<uint8_t>(15), false).empty());
    std::string error;
    // The size and pixels are valid here, so the failure has to come from the path, and it has to
    // leave a message.
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/x.png", 1, 1, std::vector<uint8_t>(4), false, error));
    EXPECT_FALSE(error.empty());
}

// The limit is a width of three quarters of the height. At 1080x960 the screen is 960 * 3 / 4 =
// 720 wide and starts at (1080 - 720) / 2 = 180, while 720x960 sits exactly on the limit and gets
// no bars. An empty window still yields a 1x1 rectangle, never a zero size.
TEST(WindowTest, EveryPortraitShapeIsTheWholeWindowAndWiderOnesAreCentred3By4)
{
    struct Case
    {
        int w, h;
        Rect expected;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{540, 1170, {0, 0, 540, 1170}},
                          Case{432, 960, {0, 0, 432, 960}}, Case{720, 960, {0, 0, 720, 960}},
                          Case{1080, 960, {180, 0, 720, 960}}, Case{1, 1, {0, 0, 1, 1}}, Case{0, 0, {0, 0, 1, 1}}})
    {
        Rect r = Window::ScreenRectIn(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
}

// Vertices come as a plain triangle list, three to a facet. The cross product of two edges gives
// the direction the winding faces, which must agree with the stored normal.
TEST(PrimitiveGeometryTest, FacetsFaceOutwardWithUnitNormals)
{
    for (PrimitiveMesh mesh : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
    {
        auto v = PrimitiveGeometry::Build(mesh);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        for (size_t i = 0; i < v.size(); i += 3)
        {
            Vector3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            EXPECT_GT(glm::dot(glm::normalize(n), v[i].normal), 0.999f) << Mesh::PrimitiveName(mesh) << " winding";
            EXPECT_NEAR(glm::length(v[i].normal), 1.0f, 1e-4f);
            Vector3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            // These solids are convex and built around the origin, so an outward normal points the
            // same way as the vector from the origin to the facet's centre.
            EXPECT_GT(glm::dot(v[i].normal, centroid), 0) << Mesh::PrimitiveName(mesh) << " faces inward";
        }
    }
    // A plane encloses nothing, so the outward test has no meaning for it and its normals are
    // compared with straight up instead.
    auto plane = PrimitiveGeometry::Build(PrimitiveMesh::Plane);
    for (auto& vertex : plane) EXPECT_EQ(vertex.normal, Vector3(0, 1, 0));
}

// Each case alters a copy of the real font in one way and leaves the rest intact, so the refusal
// can be traced to that one change. The small helpers read and patch the TrueType tables in place,
// and the same checks then run on every case.
TEST(FontTest, ADamagedFontIsRefusedWithOneErrorAndDrawsNothing)
{
    std::ifstream in(std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 100000u);
    // TrueType numbers are also stored high byte first.
    auto u16 = [](const std::vector<uint8_t>& f, size_t at) { return uint32_t(f[at]) << 8 | f[at + 1]; };
    auto u32 = [&](const std::vector<uint8_t>& f, size_t at) { return u16(f, at) << 16 | u16(f, at + 2); };
    auto put16 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { f[at] = uint8_t(v >> 8), f[at + 1] = uint8_t(v); };
    auto put32 = [&](std::vector<uint8_t>& f, size_t at, uint32_t v) { put16(f, at, v >> 16), put16(f, at + 2, v); };
    // The directory entry of a table: tag, checksum, offset, length.
    auto entryOf = [&](const std::vector<uint8_t>& f, const char* tag) {
        // The table count is at byte 4 and the directory starts at byte 12 with 16 bytes an entry.
        // The result is the position of the entry, not of the table, so that a case can patch the
        // entry itself.
        for (size_t i = 0; i < u16(f, 4); ++i)
            if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
        ADD_FAILURE() << "no table " << tag;
        return size_t(0);
    };
    auto tableOf = [&](const std::vector<uint8_t>& f, const char* tag) { return size_t(u32(f, entryOf(f, tag) + 8)); };
    // The index and file offset of the font's first composite glyph (long locations in this font).
    auto firstComposite = [&](const std::vector<uint8_t>& f) {
        const size_t loca = tableOf(f, "loca"), glyf = tableOf(f, "glyf");
        const uint32_t glyphs = u16(f, tableOf(f, "maxp") + 4);
        for (uint32_t g = 0; g < glyphs; ++g)
        {
            const size_t at = glyf + u32(f, loca + 4 * g);
            // A glyph's length is the difference between its location and the next. Empty glyphs
            // are passed over because their location is where the next glyph's data begins. A
            // negative contour count marks a composite.
            if (u32(f, loca + 4 * (g + 1)) > u32(f, loca + 4 * g) && int16_t(u16(f, at)) < 0) return std::pair{g, at};
        }
        ADD_FAILURE() << "no composite glyph in the font";
        return std::pair{uint32_t(0), size_t(0)};
    };
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size)); };

    struct Case
    {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    const Case cases[] = {
        {"empty", [&] { return std::vector<uint8_t>(); }},
        {"cut to its header", [&] { return cut(100); }},
        {"cut in half", [&] { return cut(good.size() / 2); }},
        {"a table far past the end", [&] {
             auto f = good;
             // The offset is so high that adding a length of 256 or more wraps around in 32 bits,
             // which a bounds check done in 32-bit sums would miss.
             put32(f, entryOf(f, "glyf") + 8, 0xFFFFFF00u);
             return f;
         }},
        {"a glyph outside the glyph table", [&] {
             auto f = good;
             put32(f, tableOf(f, "loca") + 4 * 40, 0x7FFFFFF0u); // long locations in this font
             return f;
         }},
        {"a composite glyph that contains itself", [&] {
             auto f = good;
             const auto [g, at] = firstComposite(f);
             // The glyph header takes 10 bytes, then come the first part's flags at +10 and its
             // glyph index at +12.
             put16(f, at + 12, g); // its first part is itself
             return f;
         }},
        {"a composite part placed by matching points", [&] {
             // The rasteriser reads such a part's arguments as the next part, so the parts it
             // follows are not the ones the file declares.
             auto f = good;
             const size_t at = firstComposite(f).second;
             // Bit 2 of the flags says the part's arguments are x and y offsets. Clearing it turns
             // them into point numbers.
             put16(f, at + 10, u16(f, at + 10) & ~2u);
             return f;
         }},
        {"a character map of a format the reader cannot read", [&] {
             auto f = good;
             const size_t cmap = tableOf(f, "cmap");
             // Encoding records take 8 bytes and start 4 bytes into the table, with the subtable's
             // offset in their last four. The format is the first field of a subtable, and all of
             // them are changed so that no readable one is left to fall back on.
             for (size_t i = 0; i < u16(f, cmap + 2); ++i) put16(f, cmap + u32(f, cmap + 4 + 8 * i + 4), 2);
             return f;
         }},
        {"an em of no units", [&] {
             auto f = good;
             // Byte 18 of this table holds the units per em.
             put16(f, tableOf(f, "head") + 18, 0);
             return f;
         }},
        {"bytes that are not a font", [&] { return std::vector<uint8_t>(4096, 0x5a); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Listening starts before the load and ends after Layout, so a second complaint from
        // laying out text with a refused font would break the count of one.
        int token = Log::AddListener([&](Log::Level level, const std::string& text) {
            if (level != Log::Level::Info) errors.push_back(text);
        });
        const std::vector<uint8_t> bytes = c.make();
        Font font;
        EXPECT_FALSE(font.LoadFromMemory(bytes.data(), bytes.size(), "broken.ttf"));
        EXPECT_FALSE(font.IsLoaded());
        TextBlock text;
        text.rect = {0, 0, 500, 100};
        text.runs = {{"Level 1", Color::White(), 40}};
        EXPECT_TRUE(font.Layout(text).empty());
        // Removed before the ASSERT, which leaves the test at once on failure. The listener refers
        // to a local vector and must not outlive it.
        Log::RemoveListener(token);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken.ttf"), std::string::npos) << errors[0];
    }
    // The control: the untouched bytes load, so the refusals above come from the damage and not
    // from the way the font is fed in.
    Font font;
    EXPECT_TRUE(font.LoadFromMemory(good.data(), good.size(), "good.ttf")) << "the shipped font passes the check";
}

TEST(FontTest, DecodesUtf8AndMarksBrokenSequences)
{
    // Two and three byte sequences: C3 A9 gives 3 * 64 + 0x29 = 0xE9, and E2 82 AC gives 0x2000 +
    // 0x80 + 0x2C = 0x20AC.
    EXPECT_EQ(Font::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
    EXPECT_EQ(Font::DecodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The bad byte costs one replacement mark and decoding goes on with the next byte.
    EXPECT_EQ(Font::DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
}

TEST(FontTest, WrapsAtWordsAndAligns)
{
    Font& font = TestFont();
    ASSERT_TRUE(font.IsLoaded());
    float wordWidth = font.MeasureLine("Level", 40);
    ASSERT_GT(wordWidth, 40);

    // Counts lines by glyph tops. Letters on one line differ in height, so tops less than 20
    // pixels apart count as one line, which suits the 40 pixel text used here.
    auto lines = [](const std::vector<Font::Quad>& quads) {
        std::vector<float> tops;
        for (auto& q : quads)
            if (std::none_of(tops.begin(), tops.end(), [&](float t) { return std::abs(t - q.y1) < 20; }))
                tops.push_back(q.y1);
        return tops.size();
    };
    TextBlock block;
    block.runs = {{"Level 12", Color::White(), 40}};
    block.rect = Rect{0, 0, 400, 200};
    block.alignment = 4; // middle centre
    auto one = font.Layout(block);
    EXPECT_EQ(one.size(), 7u); // the space draws nothing
    EXPECT_EQ(lines(one), 1u);
    // Centred: as much room on the left as on the right, and about the middle vertically.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto& q : one)
    {
        minX = std::min(minX, q.x0), maxX = std::max(maxX, q.x1);
        minY = std::min(minY, q.y0), maxY = std::max(maxY, q.y1);
    }
    EXPECT_NEAR(minX, 400 - maxX, 6 + 2 * Font::SDF_PADDING);
    EXPECT_NEAR((minY + maxY) / 2, 100, 12);

    // The space and the digits need more than the 10 spare pixels, so the break falls at the
    // space.
    block.rect.width = wordWidth + 10; // room for one word a line
    EXPECT_EQ(lines(font.Layout(block)), 2u);
    // The box is still narrow, but single letters fit easily, so the three lines come from the
    // newlines alone.
    block.runs = {{"a\nb\nc", Color::White(), 40}};
    EXPECT_EQ(lines(font.Layout(block)), 3u);
    // A word longer than the line breaks inside it rather than running out of the box.
    block.runs = {{"WWWWWWWWWW", Color::White(), 40}};
    block.rect.width = 120;
    EXPECT_GE(lines(font.Layout(block)), 3u);
}

TEST(FontTest, RunsKeepTheirColourAndSize)
{
    Font& font = TestFont();
    TextBlock block;
    block.rect = Rect{0, 0, 1000, 200};
    block.runs = {{"ab", Color::Red(), 20}, {"cd", Color::Blue(), 60}};
    auto quads = font.Layout(block);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, Color::Red());
    EXPECT_EQ(quads[3].color, Color::Blue());
    // Compares d with b, two letters of similar height. The sizes are 60 and 20, and asking for
    // more than double rather than triple leaves room for differences between the glyphs.
    EXPECT_GT(quads[3].y1 - quads[3].y0, 2 * (quads[1].y1 - quads[1].y0));
    // Left to right without overlap.
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].x0, quads[i - 1].x0);
}

TEST(InterfacePassTest, ReadsRichTextMarkup)
{
    const Color base(0.2f, 0.2f, 0.2f, 0.5f);
    struct Case
    {
        std::string text;
        std::vector<std::string> runs;
    };
    // Known tags vanish from the text, and bold does not start a new run. Unknown tags and a
    // colour that cannot be read stay as literal text, and a closing tag with no opening one is
    // dropped.
    for (const Case& c : std::vector<Case>{{"plain", {"plain"}},
                                           {"<b>Level</b> 1", {"Level 1"}},
                                           {"a<color=#FF0000>b</color>c", {"a", "b", "c"}},
                                           {"<size=40>big</size>", {"big"}},
                                           {"<foo>x</foo>", {"<foo>x</foo>"}},
                                           {"1 < 2 > 0", {"1 < 2 > 0"}},
                                           {"<color=nope>x", {"<color=nope>x"}},
                                           {"</color>x", {"x"}}})
    {
        auto runs = InterfacePass::ParseRichText(c.text, base, 10, 2);
        std::vector<std::string> texts;
        for (auto& r : runs) texts.push_back(r.text);
        EXPECT_EQ(texts, c.runs) << c.text;
    }
    // Nested tags: the size change keeps the colour around it, and closing both returns to the
    // base. The base size of 10 is already in pixels and is not scaled, while size=30 becomes 30 *
    // 2 = 60.
    auto runs = InterfacePass::ParseRichText("a<color=#00FF0080>b<size=30>c</size></color>d", base, 10, 2);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, base);
    // The tag's alpha multiplies the base alpha: 0x80 is 128 / 255, times 0.5 gives about 0.25.
    EXPECT_EQ(runs[1].color, Color(0, 1, 0, 128.0f / 255.0f * 0.5f));
    EXPECT_FLOAT_EQ(runs[2].pixelSize, 60); // canvas units times the scale
    EXPECT_EQ(runs[2].color, runs[1].color);
    EXPECT_EQ(runs[3].color, base);
    EXPECT_FLOAT_EQ(runs[3].pixelSize, 10);
}
