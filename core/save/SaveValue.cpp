/*
 * Names the held kind by its variant index, so NAMES must follow the order of Variant's
 * alternatives.
 */
#include "core/save/SaveValue.h"

namespace VLCore
{
const char* SaveValue::KindName() const
{
    static constexpr const char* NAMES[] = {"null", "bool", "int", "long", "float", "double", "text", "list", "table"};
    return NAMES[m_value.index()];
}
} // namespace VLCore
