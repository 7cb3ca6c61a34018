/*
 * Empties the component's list of request keys on destruction.
 */
#include "core/BaseBehaviour.h"

namespace VLCore
{
void BaseBehaviour::OnDestroy() { m_requestKeys.clear(); }
} // namespace VLCore
