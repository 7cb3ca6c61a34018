// level_lint: checks every shipped level scene of the play order and names each problem:
//   - every thrower, enemy and crate inside the camera's view, clear of the top HUD band, at the
//     three screen shapes 1080x1920, 1080x2340 and 1536x2048 (the camera as the main scene has
//     it, fitted to each shape);
//   - nothing hidden behind another object from the camera (a thrower's or enemy's head, a
//     crate's near top edge, seen past every other piece and wall);
//   - every enemy (standing, or riding a crate) of a colour that some thrower of the level has;
//   - a LevelSolution with a throw for every thrower, each naming a thrower of the level.
// Moving pieces are checked where they stand when the level starts.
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
#include "tools/level_scan.h"
#include "util/CameraAutoFit.h"

using engine::Vector3;

namespace
{
struct Shape
{
    const char* name;
    int width, height;
};
constexpr Shape SHAPES[] = {{"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"3:4", 1536, 2048}};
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
            if (c.value("type", "") == "Camera" && c.contains("fieldOfView")) out.fieldOfView = c["fieldOfView"].get<float>();
        return true;
    }
    error = "the main scene has no Main Camera";
    return false;
}

std::string ColourName(RagdollColours c) { return RagdollColourName(c); }

class Linter
{
public:
    Linter(levelscan::Session& session, const Camera& authored) : m_session(session)
    {
        engine::SceneObject& holder = engine::SceneObject::Create("Main Camera");
        holder.GetTransform().SetPosition(authored.position);
        holder.GetTransform().SetEulerAngles(authored.rotation);
        m_camera = &holder.AddComponent<engine::Camera>();
        m_camera->SetFieldOfView(authored.fieldOfView);
        holder.AddComponent<VLGameplay::CameraAutoFit>();
        session.App().KeepAcrossSceneLoads(holder);
        engine::SceneObject& ui = engine::SceneObject::Create("Scaler");
        m_scaler = &ui.AddComponent<engine::UiScaler>();
        m_scaler->SetReferenceResolution(engine::Vector2(1080, 1920));
        m_scaler->SetMatchWidthOrHeight(0.5f);
        session.App().KeepAcrossSceneLoads(ui);
    }

    std::vector<std::string> Check(const levelscan::Level& level)
    {
        m_problems.clear();
        CheckColoursAndSolution(level);
        std::vector<std::pair<std::string, engine::SceneObject*>> pieces;
        for (Player* p : level.players) pieces.emplace_back("thrower " + p->Name(), &p->Owner());
        for (NPC* n : level.enemies) pieces.emplace_back("enemy " + ColourName(n->RagdollColour()) + " " + n->Name(), &n->Owner());
        for (Crate* c : level.crates) pieces.emplace_back("crate " + c->Name(), &c->Owner());
        CheckInView(pieces);
        CheckNothingHidden(level, pieces);
        return m_problems;
    }

private:
    void Problem(const std::string& text) { m_problems.push_back(text); }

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

    void CheckInView(const std::vector<std::pair<std::string, engine::SceneObject*>>& pieces)
    {
        for (const Shape& shape : SHAPES)
        {
            engine::Screen::SetSize(shape.width, shape.height);
            m_session.App().Step(); // the camera refits to the new shape
            const float hudTop = float(shape.height) - HUD_BOTTOM * m_scaler->ScaleFactor(engine::Vector2(shape.width, shape.height));
            const engine::Matrix4 toClip = m_camera->ProjectionMatrix() * m_camera->WorldToCameraMatrix();
            for (const auto& [label, object] : pieces)
            {
                bool reported = false;
                for (Box b : BoxesOf(*object))
                    for (float sx : {-1.0f, 1.0f})
                        for (float sy : {-1.0f, 1.0f})
                            for (float sz : {-1.0f, 1.0f})
                            {
                                if (reported) continue;
                                // A margin for the idle animations, which swing limbs past the
                                // pose a level starts in.
                                const Vector3 half = b.half * 1.1f + Vector3(0.1f);
                                const Vector3 p = b.centre + b.rotation * Vector3(sx * half.x, sy * half.y, sz * half.z);
                                const glm::vec4 clip = toClip * glm::vec4(p, 1);
                                const float x = clip.x / clip.w, y = clip.y / clip.w;
                                const float screenY = (y * 0.5f + 0.5f) * float(shape.height);
                                if (clip.w > 0 && x >= -1 && x <= 1 && y >= -1 && screenY <= hudTop) continue;
                                char where[96];
                                std::snprintf(where, sizeof where, " (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
                                Problem(label + " is out of view or under the HUD at " + shape.name + where);
                                reported = true;
                            }
            }
        }
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        m_session.App().Step();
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

    void CheckNothingHidden(const levelscan::Level& level, const std::vector<std::pair<std::string, engine::SceneObject*>>& pieces)
    {
        const Vector3 eye = m_camera->GetTransform().Position();
        std::vector<std::pair<std::string, engine::SceneObject*>> blockers = pieces;
        for (engine::SceneObject* w : level.walls) blockers.emplace_back("wall " + w->Name(), w);
        for (const auto& [label, object] : pieces)
        {
            const bool crate = object->GetComponent<Crate>() != nullptr;
            const Vector3 target = SightPoint(*object, crate);
            for (const auto& [otherLabel, other] : blockers)
            {
                // A piece does not hide itself, nor does the crate it rides or the rider it carries.
                if (other == object || other->GetTransform().IsChildOf(object->GetTransform()) ||
                    object->GetTransform().IsChildOf(other->GetTransform()))
                    continue;
                bool hidden = false;
                for (const Box& b : BoxesOf(*other)) hidden = hidden || SegmentHitsBox(eye, target, b);
                if (hidden) Problem(label + " is hidden behind " + otherLabel + " from the camera");
            }
        }
    }

    levelscan::Session& m_session;
    engine::Camera* m_camera = nullptr;
    engine::UiScaler* m_scaler = nullptr;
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
