#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

// The root of every chunk scene. A chunk scene ("Template", "B00".."B60") holds exactly one
// root object, and that root carries both a `Chunk` and a `Level`: every dart, thrower, crate
// and enemy of the scene sits below it, so each finds its `Level` as its nearest ancestor and the
// whole chunk goes when the root is destroyed.
//
//   {"objects": [{"name": "B00", "components": [{"type": "Chunk", "m_endPoint": [0, 0, 0]},
//                                               {"type": "Level"}],
//                 "children": [ ...scenery, throwers, crates... ]}]}
//
// As it comes to life the chunk moves itself to where the previous chunk ended and registers
// with the scenario manager.
class Chunk : public engine::Component
{
public:
    static void RegisterType();

    const engine::Vector3& EndPoint() const { return m_endPoint; }
    void SetEndPoint(const engine::Vector3& endPoint) { m_endPoint = endPoint; }
    // Destroys the chunk's own object (with all its content) at the end of the frame.
    void HandleCleanChunks();

    void OnCreate() override;

    // Offset from the chunk's own position to where the next chunk begins.
    engine::Vector3 m_endPoint{0.0f, 0.0f, 0.0f};
};
