#pragma once

#include <array>
#include <memory>
#include <string>

namespace skeleton {
class SkeletonData;
class SkeletonNode;
}  // namespace skeleton

/// Parsed skeleton data of each atlas this run has loaded, by table index. Index 0 is never used, so at
/// most 199 atlases are cached per run. An entry keeps its data (and the data its atlas and page
/// pictures) alive until the end of the run, whatever happens to the nodes made from it.
extern std::array<std::shared_ptr<const skeleton::SkeletonData>, 200> mydata;

/// The one loader of skeleton nodes. The first load of an atlas in a run parses the atlas and the JSON
/// file and records the entry in the settings store ("SpineDataFlag_%s", "SpineDataIndexNumber_%s",
/// "SpineIndex", and the atlas name under the key "SpineResetData" names, which then moves on by one);
/// later loads of the same atlas reuse the parsed data and write nothing.
///
/// The table is the truth: a stored flag whose entry this run has not filled (left by a run that ended
/// between two writes, or pointing at an index that is out of range or holds another atlas) counts as a
/// miss and is recorded again. With all 199 entries taken, a new atlas is loaded without caching.
class SkeletonDataCache {
public:
    static constexpr int kTableSize = 200;

    SkeletonDataCache() = delete;

    /// A new node of the skeleton `json` over the atlas `atlas` (the cache key, exactly as given). `scale`
    /// is the load scale of a first load; a hit ignores it. Never null: files that cannot be read are
    /// logged, recorded nowhere, and give an empty node that draws nothing.
    static skeleton::SkeletonNode* createSkeletonNode(const std::string& json, const std::string& atlas,
                                                      float scale);

    /// The launch's reset of what the last run recorded: the flag of every atlas named under "1000" up to
    /// "SpineResetData" (at most the 200 keys of the table's capacity) is cleared, then "SpineIndex" = 1,
    /// "IsAppOpenFirsTime_Spine" = false and "SpineResetData" = 1000; every write flushed.
    static void clearRecords();
    /// Empties the table, as it is when a process starts (a restart in tests).
    static void clearTable();
};
