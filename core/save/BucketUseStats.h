/*
 * Names one record for the use statistics, so counters, times and versions are written together
 * whenever any of them has changed.
 */
#pragma once
#include "core/save/BucketBase.h"

namespace VLCore
{
// Use statistics: sessions, boots, install times and versions.
class BucketUseStats : public BucketBase
{
public:
    // Changing this text would make the next load find no record and start the statistics empty.
    static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
    static constexpr const char* KEY_STATS_SESSION_COUNT = "stats_session_count";
    static constexpr const char* KEY_STATS_BOOT_COUNT = "stats_boot_count";
    static constexpr const char* KEY_STATS_INSTALL_TIME = "stats_install_time";
    // Extends the text of the overall session key; whole keys are compared, so the two counts do
    // not mix.
    static constexpr const char* KEY_STATS_SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
    static constexpr const char* KEY_STATS_BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
    static constexpr const char* KEY_STATS_SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
    static constexpr const char* KEY_ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
    static constexpr const char* KEY_TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
    static constexpr const char* KEY_INTERSTITIALS_WATCHED = "interstitials_watched";
    // Current and original versions are separate entries, so updating one does not replace the
    // other.
    static constexpr const char* KEY_CURRENT_INSTALL_VERSION = "current_install_version";
    static constexpr const char* KEY_ORIGINAL_INSTALL_VERSION = "original_install_version";

    void AddKeys(KeyBucketMap& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};
} // namespace VLCore
