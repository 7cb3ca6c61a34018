// level_sheet: the ramp of the shipped levels, from the content itself.
//   level_sheet [--png FILE] [--md FILE] [--ideas FILE] [--check]
// draws every shipped level top-down (floor, walls, crates, enemies, throwers, the tracks of moving
// pieces, and the solution's flight paths in the throwers' colours) into one contact sheet
// (docs/levels.png) and writes the ramp table (docs/levels.md): slot, scene, throwers, enemies per
// colour, crates, walls, moving pieces, solution length and the idea each level introduces (read
// from docs/level-ideas.txt, one "SCENE idea" per line). Paths default to the source folder's docs/.
// With --check nothing is written: it exits 1 when either file is not what the content makes.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/render/gl/PngWriter.h"
#include "motion/Spline.h"
#include "tools/level_scan.h"

using engine::Vector3;

namespace
{
// One opaque pixel colour; there is no alpha here because Canvas::Set writes it as 255.
struct Rgb
{
    uint8_t r, g, b;
};
constexpr Rgb BACKGROUND{0x5a, 0x2e, 0x3c}, FLOOR{0xf4, 0xe2, 0xd8}, WALL{0x8c, 0x8c, 0x98}, TRACK{0x6e, 0x6e, 0x7a},
    INK{0xff, 0xff, 0xff}, NEUTRAL{0xb0, 0xa8, 0xa0};

// Colours other than the three named ones fall to NEUTRAL, the same grey Draw uses for a throw
// that has no thrower.
Rgb TeamColour(RagdollColours c)
{
    switch (c)
    {
    case RagdollColours::Green: return {0x2f, 0xb0, 0x45};
    case RagdollColours::Blue: return {0x2a, 0x64, 0xe0};
    case RagdollColours::Red: return {0xe0, 0x36, 0x30};
    default: return NEUTRAL;
    }
}
// Scales each channel to 60% and drops the fraction: the green {47, 176, 69} becomes {28, 105,
// 41}. It sets crates and the ends of flight paths apart from the team colour itself.
Rgb Darker(Rgb c) { return {uint8_t(c.r * 0.6), uint8_t(c.g * 0.6), uint8_t(c.b * 0.6)}; }

// The arena as drawn: x from -5 to 5, z from -7 (near) to 11 (far, at the top).
constexpr float X0 = -5, X1 = 5, Z0 = -7, Z1 = 11, SCALE = 16;
// At 16 pixels per world unit the 10 x 18 arena makes a tile of 160 x 288 pixels. LABEL_H is extra
// room above the tile, so whoever places tiles has to add it to the row height.
constexpr int TILE_W = int((X1 - X0) * SCALE), TILE_H = int((Z1 - Z0) * SCALE), LABEL_H = 18, GAP = 6, COLUMNS = 8;

// An RGBA image, four bytes a pixel, rows from the top down. The shapes all end in Dot, which
// drops pixels outside the image, so callers may draw over the border without checking.
class Canvas
{
public:
    // The size_t cast comes first so that the byte count is multiplied in size_t rather than in
    // int.
    Canvas(int w, int h, Rgb fill) : m_w(w), m_h(h), m_px(size_t(w) * h * 4)
    {
        for (size_t i = 0; i < m_px.size(); i += 4) Set(i, fill);
    }
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    const std::vector<uint8_t>& Pixels() const { return m_px; }
    void Dot(int x, int y, Rgb c)
    {
        // The bounds test has to come before the offset is computed: an x past the right edge
        // would otherwise land on the next row.
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) Set((size_t(y) * m_w + x) * 4, c);
    }
    void Disc(float cx, float cy, float r, Rgb c)
    {
        // The box is a pixel wider than the radius on each side to make up for int() cutting
        // fractions. A pixel counts when its centre, at +0.5, lies within r.
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) Dot(x, y, c);
    }
    // A convex polygon, filled.
    void Polygon(const std::vector<engine::Vector2>& p, Rgb c)
    {
        // The extremes start inverted, so a polygon with no points gives a box that runs from high
        // to low and draws nothing.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto& v : p) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        for (int y = int(minY); y <= int(maxY) + 1; ++y)
            for (int x = int(minX); x <= int(maxX) + 1; ++x)
            {
                const float px = x + 0.5f, py = y + 0.5f;
                bool inside = true, anySign = false, positive = false;
                // A pixel is inside when its centre lies on the same side of each edge, so the
                // corners may run either way round but must be in order. For the square (0,0)
                // (2,0) (2,2) (0,2), the centre (0.5, 0.5) gives +1 on the first edge and +3 on
                // the second; (2.5, 0.5) gives +1, then -1, and is dropped.
                for (size_t i = 0; i < p.size() && inside; ++i)
                {
                    const engine::Vector2 a = p[i], b = p[(i + 1) % p.size()];
                    const float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                    // A centre practically on an edge's line has no usable sign, so this edge has
                    // no say and the others decide.
                    if (std::fabs(cross) < 1e-6f) continue;
                    if (!anySign) anySign = true, positive = cross > 0;
                    else if ((cross > 0) != positive) inside = false;
                }
                if (inside) Dot(x, y, c);
            }
    }
    // Stamps discs along the segment. The tracks' width of 1.5 gives a radius of 0.75, just over
    // the 0.71 from a pixel's corner to its centre, so a disc inside the image marks at least one
    // pixel; a thinner line could show holes.
    void Line(engine::Vector2 a, engine::Vector2 b, float width, Rgb c, float dash = 0)
    {
        const float length = glm::length(b - a);
        // Two steps per pixel of length leave no gaps between discs. The minimum of one keeps the
        // division below valid when a and b coincide, and such a line still draws a dot.
        const int steps = std::max(1, int(length * 2));
        for (int i = 0; i <= steps; ++i)
        {
            const float t = float(i) / float(steps);
            // The pattern repeats every two dashes, measured from a: with dash 3, distances 0 to 3
            // are drawn and those between 3 and 6 skipped. Each call starts it afresh.
            if (dash > 0 && std::fmod(t * length, dash * 2) > dash) continue;
            const engine::Vector2 p = a + (b - a) * t;
            Disc(p.x, p.y, width * 0.5f, c);
        }
    }
    // A few characters in a 3x5 pixel font, each pixel size x size.
    void Text(int x, int y, const std::string& text, int size, Rgb c)
    {
        // Each string holds five rows of three, top row first, read at r * 3 + col: the middle of
        // the third row is character 7. A new glyph needs all 15 characters, since the loops below
        // read up to index 14.
        static const std::map<char, const char*> GLYPHS = {
            {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
            {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001010010010"},
            {'8', "111101111101111"}, {'9', "111101111001111"}, {'B', "110101110101110"}, {' ', "000000000000000"}};
        for (char ch : text)
        {
            auto it = GLYPHS.find(ch);
            if (it != GLYPHS.end())
                for (int r = 0; r < 5; ++r)
                    for (int col = 0; col < 3; ++col)
                        if (it->second[r * 3 + col] == '1')
                            for (int dy = 0; dy < size; ++dy)
                                for (int dx = 0; dx < size; ++dx) Dot(x + col * size + dx, y + r * size + dy, c);
            // Three columns and a blank one. Characters without a glyph advance too, so they leave
            // a space and the rest keeps its place; at size 2 each takes 8 pixels.
            x += 4 * size;
        }
    }

private:
    // i is the byte offset of the pixel's red channel, not a pixel number, and is not checked
    // here: the constructor steps by 4 and Dot multiplies by 4 after its bounds test.
    void Set(size_t i, Rgb c)
    {
        m_px[i] = c.r;
        m_px[i + 1] = c.g;
        m_px[i + 2] = c.b;
        m_px[i + 3] = 255;
    }
    int m_w, m_h;
    std::vector<uint8_t> m_px;
};

// What Draw tallies for one level and Table prints. A colour with no enemies has no entry in the
// map, which Table reads as 0.
struct Counts
{
    int throwers = 0, crates = 0, walls = 0, moving = 0, throws = 0;
    std::map<RagdollColours, int> enemies;
    float solutionLength = 0;
};

// One canvas for all the levels, eight tiles to a row. Draw sets the current tile's origin, and P,
// Footprint and Track rely on it, so they make sense only within a Draw.
class Sheet
{
public:
    // The row count is rounded up: 9 tiles give (9 + 7) / 8 = 2 rows, and an image of 1334 x 630
    // pixels with the outer gaps.
    explicit Sheet(int tiles)
        : m_canvas(COLUMNS * (TILE_W + GAP) + GAP, ((tiles + COLUMNS - 1) / COLUMNS) * (TILE_H + LABEL_H + GAP) + GAP, BACKGROUND)
    {
    }
    const Canvas& Image() const { return m_canvas; }

    // Draws and counts in one pass; later shapes cover earlier ones, so the order of the blocks
    // matters. The level needs a solution, which a successful Session::Load ensures, and must
    // still be the loaded one, as its pointers are followed here.
    Counts Draw(int index, const levelscan::Level& level)
    {
        // The origin is the floor's top left corner, with the label above it. Index 9 is column 1,
        // row 1: x = 6 + 166 = 172, y = 6 + 312 + 18 = 336.
        m_ox = GAP + (index % COLUMNS) * (TILE_W + GAP);
        m_oy = GAP + (index / COLUMNS) * (TILE_H + LABEL_H + GAP) + LABEL_H;
        Counts counts;
        char label[32];
        std::snprintf(label, sizeof label, "%d %s", level.slot, level.scene.c_str());
        m_canvas.Text(m_ox + 2, m_oy - LABEL_H + 3, label, 2, INK);
        m_canvas.Polygon({P({X0, 0, Z0}), P({X1, 0, Z0}), P({X1, 0, Z1}), P({X0, 0, Z1})}, FLOOR);

        for (engine::SceneObject* wall : level.walls)
        {
            ++counts.walls;
            Footprint(*wall, WALL);
        }
        // Several movements can drive the same object. The set counts that object once, while each
        // movement still gets its own track.
        std::set<const engine::SceneObject*> movers;
        for (VLGameplay::PatternMovement* m : level.movements)
        {
            movers.insert(&m->MovementTransform().Owner());
            Track(*m);
        }
        counts.moving = int(movers.size());
        for (Crate* crate : level.crates)
        {
            ++counts.crates;
            Footprint(crate->Owner(), Darker(TeamColour(crate->CrateColour())));
        }
        const LevelSolution& s = *level.solution;
        counts.throws = s.ThrowCount();
        for (int i = 0; i < s.ThrowCount(); ++i)
        {
            const std::vector<Vector3> path = levelscan::FlightPath(s, i);
            // Measured on the smoothed path in world units, before P turns it into pixels, so
            // changing SCALE leaves the table alone.
            counts.solutionLength += levelscan::Length(path);
            const Rgb colour = s.ThrowerOf(i) ? TeamColour(s.ThrowerOf(i)->RagdollColour()) : NEUTRAL;
            for (size_t k = 1; k < path.size(); ++k) m_canvas.Line(P(path[k - 1]), P(path[k]), 2.2f, colour);
            if (!path.empty()) m_canvas.Disc(P(path.back()).x, P(path.back()).y, 2.5f, Darker(colour));
        }
        // Pieces over the paths, so every enemy shows.
        for (NPC* npc : level.enemies)
        {
            ++counts.enemies[npc->RagdollColour()];
            const engine::Vector2 p = P(npc->GetTransform().Position());
            // The larger white disc goes first and shows as a ring 1.3 pixels wide around the
            // colour, which keeps an enemy visible on a path of its own colour.
            m_canvas.Disc(p.x, p.y, 5.5f, INK);
            m_canvas.Disc(p.x, p.y, 4.2f, TeamColour(npc->RagdollColour()));
        }
        for (Player* player : level.players)
        {
            ++counts.throwers;
            const engine::Vector2 p = P(player->GetTransform().Position());
            m_canvas.Disc(p.x, p.y, 7, INK);
            m_canvas.Disc(p.x, p.y, 5.5f, TeamColour(player->RagdollColour()));
        }
        return counts;
    }

private:
    // Drops the height and flips z, since image rows grow downwards while far is at the top. In
    // the first tile, with its origin at (6, 24), the world's origin lands at (6 + 80, 24 + 176) =
    // (86, 200).
    engine::Vector2 P(const Vector3& w) const { return {m_ox + (w.x - X0) * SCALE, m_oy + (Z1 - w.z) * SCALE}; }

    // The ground outline of an object's box colliders.
    void Footprint(engine::SceneObject& object, Rgb colour)
    {
        // Colliders on child objects count too, each drawn as its own polygon; shapes other than
        // boxes are left out.
        for (engine::Collider* c : object.FindAllInSelfOrDescendants<engine::Collider>())
        {
            auto* box = dynamic_cast<engine::BoxCollider*>(c);
            if (!box) continue;
            const Vector3 h = box->WorldHalfExtents(), centre = c->WorldCenter();
            const engine::Quaternion q = c->WorldRotation();
            std::vector<engine::Vector2> corners;
            // The signs go round the rectangle, because Polygon joins neighbouring corners;
            // swapping two would make the edges cross. The rotation is applied before the
            // projection, so turned walls appear turned.
            for (auto [sx, sz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                corners.push_back(P(centre + q * Vector3(sx * h.x, 0, sz * h.z)));
            m_canvas.Polygon(corners, colour);
        }
    }

    // Where a moving piece goes: its slide, its spline, or the circle it turns through.
    void Track(VLGameplay::PatternMovement& m)
    {
        engine::Transform& target = m.MovementTransform();
        // The slide's ends and the spline's points are taken as relative to the moved object's
        // parent, so they go through its transform; without a parent they are world points
        // already.
        engine::Transform* space = target.Parent();
        auto world = [space](const Vector3& p) { return space ? space->LocalToWorldPoint(p) : p; };
        using T = VLGameplay::PatternMovement::TYPE;
        if (m.PatternType() == T::POSITION) m_canvas.Line(P(world(m.Initial())), P(world(m.End())), 1.5f, TRACK, 3);
        else if (m.PatternType() == T::SPLINE && m.m_spline.Get())
        {
            const VLGameplay::Spline& spline = *m.m_spline;
            // Sixty straight pieces; the last one ends at 60 / 60 = 1, so the curve is drawn to
            // its end.
            for (int k = 0; k < 60; ++k)
                m_canvas.Line(P(world(spline.GetPoint(k / 60.0f))), P(world(spline.GetPoint((k + 1) / 60.0f))), 1.5f, TRACK, 3);
        }
        else if (m.PatternType() == T::ROTATION)
        {
            // The circle's radius is the largest half diagonal among the boxes: half extents of 3
            // and 4 give 5. With no box it stays 0 and the track shrinks to a dot at the centre.
            float radius = 0;
            for (engine::Collider* c : target.Owner().FindAllInSelfOrDescendants<engine::Collider>())
                if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
                    radius = std::max(radius, std::hypot(box->WorldHalfExtents().x, box->WorldHalfExtents().z));
            const Vector3 c = target.Position();
            for (int k = 0; k < 48; ++k)
            {
                const float a0 = k * 2 * 3.14159265f / 48, a1 = (k + 1) * 2 * 3.14159265f / 48;
                m_canvas.Line(P(c + Vector3(std::cos(a0), 0, std::sin(a0)) * radius),
                              P(c + Vector3(std::cos(a1), 0, std::sin(a1)) * radius), 1.5f, TRACK, 3);
            }
        }
    }

    Canvas m_canvas;
    float m_ox = 0, m_oy = 0;
};

// Maps scene names to ideas, split at the first space, so an idea may contain spaces. A file that
// cannot be opened gives an empty map and blank idea cells; if a scene appears twice, the later
// line wins.
std::map<std::string, std::string> ReadIdeas(const std::filesystem::path& file)
{
    std::map<std::string, std::string> ideas;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        if (space != std::string::npos) ideas[line.substr(0, space)] = line.substr(space + 1);
    }
    return ideas;
}

// The text depends on nothing but the rows and ideas, with no time or path in it. That must stay
// so, because --check compares it byte for byte with the file.
std::string Table(const std::vector<std::pair<levelscan::Level, Counts>>& rows, const std::map<std::string, std::string>& ideas)
{
    std::ostringstream md;
    md << "# The levels\n\n"
          "Made by `build/level_sheet` from the level scenes (content/scenes) and the ideas in\n"
          "docs/level-ideas.txt; CI fails when this page or the contact sheet is not what the content makes.\n"
          "The level checker (tests/check_levels.sh) wins every level with its stored solution.\n\n"
          "![every level from above, with its solution's flight paths in the throwers' colours](levels.png)\n\n"
          "Enemies are counted per colour (green / blue / red), riders on crates included; moving pieces\n"
          "are the objects that slide, turn or ride a track; the solution is its throws and the length of\n"
          "their flight paths in world units (the arena is 10 wide).\n\n"
          "| slot | scene | throwers | enemies G/B/R | crates | walls | moving | solution | idea |\n"
          "|---:|---|---:|---|---:|---:|---:|---|---|\n";
    for (const auto& row : rows)
    {
        const auto& level = row.first;
        const auto& c = row.second;
        // Looks up with find because the counts are const here and operator[] would have to insert
        // the missing colour.
        auto e = [&c](RagdollColours k) { auto it = c.enemies.find(k); return it == c.enemies.end() ? 0 : it->second; };
        auto it = ideas.find(level.scene);
        char line[512];
        // The length is rounded to a whole number: 3 throws of 24.6 units read "3 throws, 25", and
        // a single throw loses the s.
        std::snprintf(line, sizeof line, "| %d | %s | %d | %d / %d / %d | %d | %d | %d | %d throw%s, %.0f | %s |\n", level.slot,
                      level.scene.c_str(), c.throwers, e(RagdollColours::Green), e(RagdollColours::Blue), e(RagdollColours::Red),
                      c.crates, c.walls, c.moving, c.throws, c.throws == 1 ? "" : "s", c.solutionLength,
                      it == ideas.end() ? "" : it->second.c_str());
        md << line;
    }
    return md.str();
}

// Compares whole contents in binary, matching how main writes them, so line ends are not
// translated on either side. A file that cannot be opened counts as different.
bool SameFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return have == bytes;
}
} // namespace

// Exits with 0 on success, 1 when a level cannot be loaded or --check finds a difference, and 2
// for bad arguments.
int main(int argc, char** argv)
{
    const std::filesystem::path docs = engine::Application::ContentPath().parent_path() / "docs";
    std::filesystem::path png = docs / "levels.png", md = docs / "levels.md", ideasFile = docs / "level-ideas.txt";
    bool check = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // An option with a value takes the next argument whatever it is; as the last argument it
        // has none and falls through to the usage message.
        if (a == "--check") check = true;
        else if (i + 1 < argc && (a == "--png" || a == "--md" || a == "--ideas"))
            (a == "--png" ? png : a == "--md" ? md : ideasFile) = argv[++i];
        else
        {
            std::fputs("usage: level_sheet [--png FILE] [--md FILE] [--ideas FILE] [--check]\n", stderr);
            return 2;
        }
    }
    // Muted before the session exists, so that what is logged while components register and scenes
    // load is silenced as well.
    engine::Log::SetMuted(true);
    levelscan::Session session;
    const auto slots = levelscan::ShippedSlots();
    // Sized from the slots before any level is loaded. Tiles are placed by position in this list,
    // not by slot number, so a slot whose scene is absent leaves no hole in the sheet.
    Sheet sheet(int(slots.size()));
    std::vector<std::pair<levelscan::Level, Counts>> rows;
    for (const auto& [slot, scene] : slots)
    {
        levelscan::Level level;
        std::string error;
        // One failed level ends the run before either file is touched, so a partial sheet is never
        // written.
        if (!session.Load(slot, scene, level, error))
        {
            std::fprintf(stderr, "level_sheet: %s cannot be loaded: %s\n", scene.c_str(), error.c_str());
            return 1;
        }
        // Has to happen before the next Load, which replaces the scene these pointers lead into.
        // The copy kept in rows is used afterwards just for its slot and scene name.
        Counts counts = sheet.Draw(int(rows.size()), level);
        rows.emplace_back(level, counts);
    }
    const std::string table = Table(rows, ReadIdeas(ideasFile));
    const std::vector<uint8_t> encoded =
        engine::PngWriter::Encode(sheet.Image().Width(), sheet.Image().Height(), sheet.Image().Pixels(), false);
    // Built the same way for both modes, so --check compares exactly the bytes that a normal run
    // would write.
    const std::string pngBytes(encoded.begin(), encoded.end());
    if (check)
    {
        // Both files are compared even if the first differs, so one run reports each that is out
        // of date.
        bool ok = true;
        if (!SameFile(md, table)) ok = false, std::printf("%s is not what the content makes: run build/level_sheet\n", md.c_str());
        if (!SameFile(png, pngBytes)) ok = false, std::printf("%s is not what the content makes: run build/level_sheet\n", png.c_str());
        if (ok) std::printf("level_sheet: %s and %s match the %zu shipped levels\n", md.c_str(), png.c_str(), rows.size());
        return ok ? 0 : 1;
    }
    std::ofstream(md, std::ios::binary) << table;
    std::ofstream(png, std::ios::binary) << pngBytes;
    std::printf("level_sheet: %zu levels drawn into %s, the table into %s\n", rows.size(), png.c_str(), md.c_str());
    return 0;
}
