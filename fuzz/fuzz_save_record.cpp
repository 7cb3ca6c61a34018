// One stored bucket record, as the preference store hands it to the save store: the JSON reader,
// the record's "compressed"/"data" members, Base64, gzip (with its size cap) and the key table,
// then the writer on whatever came out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/BucketBase.h"
#include "core/save/JsonSerializer.h"
#include "engine/device/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejected input says why; millions of such lines would only slow the run.
    engine::Log::SetMuted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<VLCore::SaveValue> record = VLCore::JsonSerializer::JsonDecode(text);
    if (!record || !record->Is<VLCore::SaveTable>()) return 0;
    std::string error;
    std::optional<VLCore::SaveTable> table = VLCore::BucketBase::BuildDecompressedData(record->Get<VLCore::SaveTable>(), error);
    if (table) VLCore::JsonSerializer::JsonEncode(*table);
    return 0;
}
