#include "haptics/HapticsAndroid.h"

#include "engine/device/Application.h"

namespace VLHaptics
{
bool HapticsAndroid::IsSupported() { return engine::Device::SystemMemorySizeMB() > 1023; }

void HapticsAndroid::Trigger(int type) { ++s_pulses; }
} // namespace VLHaptics
