// level_lint: checks every shipped level scene of the play order and names each problem:
//   - every thrower, enemy and crate inside the camera's view, clear of the top HUD band, at the
//     three screen shapes 1080x1920, 1080x2340 and 1536x2048 and on the 1080x2340 one with a
//     notch and a home bar (the camera as the main scene has it, fitted to each shape and safe
//     area; the HUD band hangs from the safe area's top);
//   - nothing hidden behind another object from the camera (a thrower's or enemy's head, a
//     crate's near top edge, seen past every other piece and wall);
//   - moving pieces (slides, turns, sequences, riders on tracks) sampled over the time the level
//     is played: every sample in view as above (a moving wall too), and no piece hidden behind
//     another for longer than a short grace (a gate going by is fine, one parked in front is not);
//   - every enemy (standing, or riding a crate) of a colour that some thrower of the level has;
//   - a LevelSolution with a throw for every thrower, each naming a thrower of the level.
//   level_lint [SCENE...]    (no names: every shipped level)
// Exits 1 when any level has a problem.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/UiScaler.h"
#include "game/throw/Dart.h"
#include "tools/level_scan.h"
#include "util/CameraAutoFit.h"

using engine::Vector3;

namespace
{
struct Shape
{
    const char* name;
    int width, height;
    float top = 0, bottom = 0; // pixels a notch and a home bar cover
};
constexpr Shape SHAPES[] = {
    {"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"3:4", 1536, 2048}, {"19.5:9 notched", 1080, 2340, 180, 100}};
// The level badge and the buttons beside it reach this far down the 1080x1920 reference canvas.
constexpr float HUD_BOTTOM = 280;

struct Box
{
    Vector3 centre, half;
    engine::Quaternion rotation{1, 0, 0, 0};
};

std::vector<Box> BoxesOf(engine::SceneObject& object)
{
    std::vector<Box> out;
    for (engine::Collider* c : object.FindAllInSelfOrDescendants<engine::Collider>())
    {
        if (!c->Enabled()) continue;
        Box b;
        b.centre = c->WorldCenter();
        if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
        {
            b.half = box->WorldHalfExtents();
            b.rotation = c->WorldRotation();
        }
        else b.half = Vector3(c->BoundingRadius() * 0.6f); // limbs: a core that surely hides
        out.push_back(b);
    }
    return out;
}

// Whether the segment from a to b passes through the box (slab test in the box's own axes).
bool SegmentHitsBox(const Vector3& a, const Vector3& b, const Box& box)
{
    const engine::Quaternion inv = engine::Inverse(box.rotation);
    const Vector3 p = inv * (a - box.centre), q = inv * (b - box.centre), d = q - p;
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(d[axis]) < 1e-7f)
        {
            if (std::fabs(p[axis]) > box.half[axis]) return false;
            continue;
        }
        float near = (-box.half[axis] - p[axis]) / d[axis], far = (box.half[axis] - p[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

struct Camera
{
    Vector3 position{0, 0, 0}, rotation{0, 0, 0};
    float fieldOfView = 60;
    // How far the HUD's rows reach into the picture, as the camera fit is told (canvas units).
    float hudTopHeight = 0, hudBottomHeight = 0;
};

bool ReadMainCamera(Camera& out, std::string& error)
{
    std::ifstream in(engine::Application::ContentPath() / "scenes" / "Main.json");
    if (!in)
    {
        error = "no main scene";
        return false;
    }
    const nlohmann::json main = nlohmann::json::parse(in, nullptr, false);
    if (main.is_discarded() || !main.contains("objects")) return (error = "the main scene is not JSON", false);
    for (const auto& o : main["objects"])
    {
        if (o.value("name", "") != "Main Camera") continue;
        const auto& p = o.at("position");
        const auto& r = o.at("rotation");
        out.position = Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        out.rotation = Vector3(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
        for (const auto& c : o.at("components"))
        {
            const std::string type = c.value("type", "");
            if (type == "Camera" && c.contains("fieldOfView")) out.fieldOfView = c["fieldOfView"].get<float>();
            if (type == "VLGameplay.CameraAutoFit")
            {
                out.hudTopHeight = c.value("m_hudTopHeight", 0.0f);
                out.hudBottomHeight = c.value("m_hudBottomHeight", 0.0f);
            }
        }
        return true;
    }
    error = "the main scene has no Main Camera";
    return false;
}

std::string ColourName(RagdollColours c) { return RagdollColourName(c); }

// Moving pieces are sampled over the time a level is played: one full cycle of every pattern or
// the solution's flight, whichever is longer, plus the grace below, at a fixed step of game
// time (the patterns are advanced by hand, so the run does not depend on frame timing).
constexpr float SAMPLE_STEP = 0.05f;
// A piece may pass in front of another for this long (a sweeper or a gate going by); longer
// than this, it is parked in front of it and the player loses sight of what they aim at.
constexpr float HIDE_GRACE = 1.0f;
// From a release to the dart leaving the hand (the throw animation), at most.
constexpr float THROW_WINDUP = 0.5f;

class Linter
{
public:
    Linter(levelscan::Session& session, const Camera& authored)
    {
        engine::SceneObject& holder = engine::SceneObject::Create("Main Camera");
        holder.GetTransform().SetPosition(authored.position);
        holder.GetTransform().SetEulerAngles(authored.rotation);
        m_camera = &holder.AddComponent<engine::Camera>();
        m_camera->SetFieldOfView(authored.fieldOfView);
        auto& fit = holder.AddComponent<VLGameplay::CameraAutoFit>();
        session.App().KeepAcrossSceneLoads(holder);
        engine::SceneObject& ui = engine::SceneObject::Create("Scaler");
        auto& scaler = ui.AddComponent<engine::UiScaler>();
        scaler.SetReferenceResolution(engine::Vector2(1080, 1920));
        scaler.SetMatchWidthOrHeight(0.5f);
        session.App().KeepAcrossSceneLoads(ui);
        fit.SetHud(&scaler, authored.hudTopHeight, authored.hudBottomHeight);
        // The camera stands still and only its field of view follows the screen's shape: each
        // shape's projection is taken once, and the eye is the same for all of them.
        for (const Shape& shape : SHAPES)
        {
            engine::Screen::SetSize(shape.width, shape.height);
            engine::Screen::SetSafeArea({0, shape.bottom, float(shape.width), float(shape.height) - shape.top - shape.bottom});
            fit.Fit();
            View v;
            v.shape = &shape;
            v.hudTop = float(shape.height) - shape.top -
                       HUD_BOTTOM * scaler.ScaleFactor(engine::Vector2(shape.width, shape.height));
            v.toClip = m_camera->ProjectionMatrix() * m_camera->WorldToCameraMatrix();
            m_views.push_back(v);
        }
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::Screen::SetSafeArea({0, 0, float(engine::Screen::DEFAULT_WIDTH), float(engine::Screen::DEFAULT_HEIGHT)});
        fit.Fit();
        m_eye = m_camera->GetTransform().Position();
    }

    std::vector<std::string> Check(const levelscan::Level& level)
    {
        m_problems.clear();
        CheckColoursAndSolution(level);
        std::vector<Piece> pieces;
        for (Player* p : level.players) pieces.push_back({"thrower " + p->Name(), &p->Owner(), false});
        for (NPC* n : level.enemies) pieces.push_back({"enemy " + ColourName(n->RagdollColour()) + " " + n->Name(), &n->Owner(), false});
        for (Crate* c : level.crates) pieces.push_back({"crate " + c->Name(), &c->Owner(), true});
        std::vector<Piece> blockers = pieces;
        for (engine::SceneObject* w : level.walls) blockers.push_back({"wall " + w->Name(), w, false});
        std::vector<const engine::Transform*> movers;
        for (VLGameplay::PatternMovement* m : level.movements) movers.push_back(&m->MovementTransform());
        auto moves = [&movers](const engine::SceneObject& o) {
            return std::any_of(movers.begin(), movers.end(), [&o](const engine::Transform* t) {
                return &o.GetTransform() == t || o.GetTransform().IsChildOf(*t);
            });
        };
        // A moving wall must stay in view too: the player times a path by it.
        std::vector<Piece> framed = pieces;
        for (engine::SceneObject* w : level.walls)
            if (moves(*w)) framed.push_back({"wall " + w->Name(), w, false});

        const float seconds = PlayedSeconds(level) + HIDE_GRACE;
        const int samples = int(std::ceil(seconds / SAMPLE_STEP)) + 1;
        std::set<std::pair<size_t, size_t>> outReported, hiddenReported;
        std::map<std::pair<size_t, size_t>, int> hiddenRun;
        for (int k = 0; k < samples; ++k)
        {
            if (k > 0) Advance(level, SAMPLE_STEP);
            const float now = float(k) * SAMPLE_STEP;
            for (size_t i = 0; i < framed.size(); ++i)
                for (size_t v = 0; v < m_views.size(); ++v)
                {
                    if (outReported.count({i, v})) continue;
                    std::string where;
                    if (InView(*framed[i].object, m_views[v], where)) continue;
                    outReported.insert({i, v});
                    Problem(framed[i].label + " is out of view or under the HUD at " + m_views[v].shape->name + where +
                            (now > 0 ? At(now) : std::string()));
                }
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                const Vector3 target = SightPoint(*pieces[i].object, pieces[i].crate);
                for (size_t j = 0; j < blockers.size(); ++j)
                {
                    engine::SceneObject* object = pieces[i].object;
                    engine::SceneObject* other = blockers[j].object;
                    // A piece does not hide itself, nor does the crate it rides or the rider it carries.
                    if (other == object || other->GetTransform().IsChildOf(object->GetTransform()) ||
                        object->GetTransform().IsChildOf(other->GetTransform()))
                        continue;
                    bool hidden = false;
                    for (const Box& b : BoxesOf(*other)) hidden = hidden || SegmentHitsBox(m_eye, target, b);
                    int& run = hiddenRun[{i, j}];
                    run = hidden ? run + 1 : 0;
                    if (float(run) * SAMPLE_STEP <= HIDE_GRACE || hiddenReported.count({i, j})) continue;
                    hiddenReported.insert({i, j});
                    const float from = now - float(run - 1) * SAMPLE_STEP;
                    const bool still = !moves(*object) && !moves(*other);
                    Problem(pieces[i].label + " is hidden behind " + blockers[j].label + " from the camera" +
                            (still ? std::string() : Parked(from)));
                }
            }
        }
        return m_problems;
    }

private:
    struct View
    {
        const Shape* shape = nullptr;
        engine::Matrix4 toClip{1};
        float hudTop = 0;
    };
    struct Piece
    {
        std::string label;
        engine::SceneObject* object = nullptr;
        bool crate = false;
    };

    void Problem(const std::string& text) { m_problems.push_back(text); }
    static std::string At(float seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, " at %.2f s", seconds);
        return text;
    }

    static std::string Parked(float from)
    {
        char text[64];
        std::snprintf(text, sizeof text, " from %.2f s on, for longer than %.1f s", from, HIDE_GRACE);
        return text;
    }

    // How long the level is watched: the longest cycle of its movements (a sequence as a whole),
    // or the longest flight of its solution, whichever is longer.
    static float PlayedSeconds(const levelscan::Level& level)
    {
        float longest = 0;
        for (VLGameplay::PatternMovement* m : level.movements)
            if (!m->GetComponent<VLGameplay::Pattern>())
                longest = std::max(longest, m->Duration() * (m->m_pingpong ? 2.0f : 1.0f));
        for (VLGameplay::Pattern* p : level.patterns)
        {
            float cycle = 0;
            for (const VLGameplay::PatternMovement* m : p->Movements()) cycle += m->Duration();
            longest = std::max(longest, cycle * (p->m_pingpong ? 2.0f : 1.0f));
        }
        for (int i = 0; i < level.solution->ThrowCount(); ++i)
            longest = std::max(longest, THROW_WINDUP + levelscan::Length(levelscan::FlightPath(*level.solution, i)) / Dart::INITIAL_SPEED);
        return longest;
    }

    // Moves every running movement on by delta. A movement a sequence starts from another's end
    // is left for the next step: its start already holds the overshoot.
    static void Advance(const levelscan::Level& level, float delta)
    {
        std::vector<VLGameplay::PatternMovement*> running;
        for (VLGameplay::PatternMovement* m : level.movements)
            if (m->IsActive()) running.push_back(m);
        for (VLGameplay::PatternMovement* m : running) m->Advance(delta);
    }

    bool InView(engine::SceneObject& object, const View& view, std::string& where) const
    {
        const float height = float(view.shape->height);
        for (Box b : BoxesOf(object))
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                    {
                        // A margin for the idle animations, which swing limbs past the pose a
                        // level starts in.
                        const Vector3 half = b.half * 1.1f + Vector3(0.1f);
                        const Vector3 p = b.centre + b.rotation * Vector3(sx * half.x, sy * half.y, sz * half.z);
                        const glm::vec4 clip = view.toClip * glm::vec4(p, 1);
                        const float x = clip.x / clip.w, y = clip.y / clip.w;
                        const float screenY = (y * 0.5f + 0.5f) * height;
                        if (clip.w > 0 && x >= -1 && x <= 1 && screenY >= view.shape->bottom && screenY <= view.hudTop)
                            continue;
                        char text[96];
                        std::snprintf(text, sizeof text, " (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
                        where = text;
                        return false;
                    }
        return true;
    }

    void CheckColoursAndSolution(const levelscan::Level& level)
    {
        std::set<RagdollColours> throwers;
        for (Player* p : level.players) throwers.insert(p->RagdollColour());
        if (level.players.empty()) Problem("no thrower");
        for (NPC* n : level.enemies)
            if (!throwers.count(n->RagdollColour()))
                Problem("enemy " + n->Name() + " is " + ColourName(n->RagdollColour()) + ", a colour no thrower has");
        if (level.enemies.empty()) Problem("no enemy: the level is won before a throw");
        std::map<const Player*, int> throws;
        const LevelSolution& s = *level.solution;
        for (int i = 0; i < s.ThrowCount(); ++i)
        {
            Player* p = s.ThrowerOf(i);
            if (!p) Problem("solution throw " + std::to_string(i + 1) + " names no thrower");
            else ++throws[p];
        }
        for (Player* p : level.players)
            if (!throws.count(p)) Problem("thrower " + p->Name() + " has no throw in the LevelSolution");
    }

    // The point of a piece a player must see: the top of a thrower or an enemy, the near top edge
    // of a crate (its top may carry a rider).
    static Vector3 SightPoint(engine::SceneObject& object, bool crate)
    {
        Vector3 lo(1e9f), hi(-1e9f);
        for (const Box& b : BoxesOf(object))
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                    {
                        const Vector3 p = b.centre + b.rotation * Vector3(sx * b.half.x, sy * b.half.y, sz * b.half.z);
                        lo = glm::min(lo, p);
                        hi = glm::max(hi, p);
                    }
        if (lo.x > hi.x) return object.GetTransform().Position();
        const Vector3 centre = (lo + hi) * 0.5f;
        return crate ? Vector3(centre.x, hi.y - 0.05f, lo.z + 0.05f) : Vector3(centre.x, hi.y - 0.05f, centre.z);
    }

    engine::Camera* m_camera = nullptr;
    std::vector<View> m_views;
    Vector3 m_eye{0, 0, 0};
    std::vector<std::string> m_problems;
};
} // namespace

int main(int argc, char** argv)
{
    engine::Log::SetMuted(true);
    levelscan::Session session;
    Camera authored;
    std::string error;
    if (!ReadMainCamera(authored, error))
    {
        std::fprintf(stderr, "level_lint: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::pair<int, std::string>> slots = levelscan::ShippedSlots();
    if (argc > 1)
    {
        std::set<std::string> wanted(argv + 1, argv + argc);
        std::erase_if(slots, [&](const auto& s) { return !wanted.count(s.second); });
        if (slots.size() != wanted.size())
        {
            std::fprintf(stderr, "level_lint: not every name is a shipped level scene\n");
            return 1;
        }
    }
    Linter linter(session, authored);
    int bad = 0;
    for (const auto& [slot, scene] : slots)
    {
        levelscan::Level level;
        std::vector<std::string> problems;
        if (!session.Load(slot, scene, level, error)) problems.push_back("cannot be loaded: " + error);
        else problems = linter.Check(level);
        for (const std::string& p : problems) std::printf("%s (slot %d): %s\n", scene.c_str(), slot, p.c_str());
        if (!problems.empty()) ++bad;
    }
    std::printf("level_lint: %zu levels checked, %d with problems\n", slots.size(), bad);
    return bad == 0 ? 0 : 1;
}
