#pragma once
#include "engine/scene/Component.h"

// Gives a floor or a wall the colour of the current level's palette when it is first enabled.
class Recolour : public engine::Component
{
public:
    enum class Type : int32_t
    {
        Floor = 0,
        Wall = 1,
    };

    static void RegisterType();

    void RecolourFloor();
    void RecolourWall();

    void OnEnable() override;

    Type m_type = Type::Floor;

private:
    bool m_recoloured = false;
};
