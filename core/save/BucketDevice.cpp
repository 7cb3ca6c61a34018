/*
 * Declares the vendor identifier as this bucket's single key.
 */
#include "core/save/BucketDevice.h"

namespace VLCore
{
void BucketDevice::AddKeys(KeyBucketMap& keyBucketDict)
{
    AddKey(keyBucketDict, KEY_VENDOR_ID);
}
} // namespace VLCore
