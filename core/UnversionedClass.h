#pragma once

namespace VLCore
{
// The project's own start-up hook, made once by the start-up component after the debug logger.
class UnversionedClass
{
public:
    UnversionedClass();

private:
    // This game logs analytics only.
    void InitDebuggers();
};
} // namespace VLCore
