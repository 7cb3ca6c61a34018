/*
 * Runs the static registration of three spline types and then three pattern types, so one call
 * covers both headers.
 */
#include "motion/RegisterMotionComponents.h"

#include "motion/PatternMovement.h"
#include "motion/Spline.h"

namespace VLGameplay
{
void RegisterMotionComponents()
{
    Spline::RegisterType();
    SplineDrawer::RegisterType();
    SplinePlacer::RegisterType();
    PatternMovement::RegisterType();
    Pattern::RegisterType();
    PatternDrawer::RegisterType();
}
} // namespace VLGameplay
