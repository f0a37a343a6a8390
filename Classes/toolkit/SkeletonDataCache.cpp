/*
 * Builds skeleton nodes from a table of parsed data in memory, while the settings store keeps
 * which atlas sits at which index. A request reads the stored flag and index, but believes them
 * only if the table entry agrees; otherwise it parses both files and records the result. Recording
 * takes the next index from the store, which clearRecords sets back to 1.
 */
#include "toolkit/SkeletonDataCache.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonFiles.h"
#include "skeleton/SkeletonNode.h"

std::array<std::shared_ptr<const skeleton::SkeletonData>, 200> mydata;

namespace {

// The atlas names of a run are kept under "1000" upward.
constexpr int kFirstNameKey = 1000;

// The atlas each filled entry was loaded for, so a stored index can be checked against this run's table.
std::array<std::string, SkeletonDataCache::kTableSize> entryAtlas;

std::string flagKey(const std::string& atlas) {
    return "SpineDataFlag_" + atlas;
}

std::string indexKey(const std::string& atlas) {
    return "SpineDataIndexNumber_" + atlas;
}

bool isUsableIndex(int index) {
    return index >= 1 && index < SkeletonDataCache::kTableSize;
}

// The entry that this run filled for the atlas at the stored index, or null.
std::shared_ptr<const skeleton::SkeletonData> filledEntry(int index, const std::string& atlas) {
    // The range check comes first because it guards both array reads. The name check catches an
    // index kept from an earlier run that now belongs to another atlas.
    if (!isUsableIndex(index) || !mydata[index] || entryAtlas[index] != atlas) {
        return nullptr;
    }
    return mydata[index];
}

// The caller must have checked "SpineIndex" with isUsableIndex, since the index goes straight into
// the arrays. With "SpineIndex" at 1 and "SpineResetData" at 1000, the atlas takes entry 1, its
// name goes under "1000", and the counters move to 2 and 1001.
void record(engine::UserDefault& store, const std::string& atlas,
            const std::shared_ptr<const skeleton::SkeletonData>& data) {
    store.setBoolForKey(flagKey(atlas), true);
    store.flush();

    const int index = store.getIntegerForKey("SpineIndex");
    mydata[index] = data;
    entryAtlas[index] = atlas;
    store.setIntegerForKey(indexKey(atlas), index);
    store.flush();

    store.setIntegerForKey("SpineIndex", index + 1);
    store.flush();

    const int nameKey = store.getIntegerForKey("SpineResetData");
    store.setStringForKey(std::to_string(nameKey), atlas);
    store.flush();

    store.setIntegerForKey("SpineResetData", store.getIntegerForKey("SpineResetData") + 1);
    store.flush();
}

}  // namespace

skeleton::SkeletonNode* SkeletonDataCache::createSkeletonNode(const std::string& json,
                                                              const std::string& atlas, float scale) {
    engine::UserDefault& store = *engine::UserDefault::getInstance();

    if (store.getBoolForKey(flagKey(atlas))) {
        // The lookup goes by atlas name alone; on a hit the JSON path is not consulted.
        if (auto data = filledEntry(store.getIntegerForKey(indexKey(atlas)), atlas)) {
            engine::log("%s Created From Cache Animations ", atlas.c_str());
            return skeleton::SkeletonNode::createWithData(std::move(data));
        }
        engine::log("skeleton cache: the stored record of \"%s\" is not this run's; loading it again",
                    atlas.c_str());
    }

    const skeleton::ReadResult<skeleton::Atlas> atlasRead = skeleton::loadAtlas(atlas);
    if (!atlasRead) {
        ENGINE_ASSERT(false, "Error reading atlas file.");
        engine::log("skeleton cache: %s", atlasRead.error.c_str());
        return skeleton::SkeletonNode::createEmpty();
    }
    const skeleton::ReadResult<skeleton::SkeletonData> dataRead =
        skeleton::loadSkeletonData(json, atlasRead.value, scale);
    if (!dataRead) {
        ENGINE_ASSERT(false,
                      dataRead.error.empty() ? "Error reading skeleton data file." : dataRead.error.c_str());
        return skeleton::SkeletonNode::createEmpty();
    }

    // A full table only stops the recording: at index 200 the node is still made from the data
    // just parsed.
    if (isUsableIndex(store.getIntegerForKey("SpineIndex"))) {
        record(store, atlas, dataRead.value);
    } else {
        engine::log("skeleton cache: no free entry for \"%s\"; loaded without caching", atlas.c_str());
    }
    return skeleton::SkeletonNode::createWithData(dataRead.value);
}

void SkeletonDataCache::clearRecords() {
    engine::UserDefault& store = *engine::UserDefault::getInstance();
    // NOTE: the bound comes from the store, so it is clamped to the cache's capacity: a corrupted value
    // must not make the launch walk millions of keys or run past the largest int.
    const int last = std::min(store.getIntegerForKey("SpineResetData"), kFirstNameKey + kTableSize - 1);
    // The loop includes the key the counter points at, one past the last recorded name: after two
    // atlases it visits 1000 to 1002. A counter below 1000 gives no pass at all.
    for (int key = kFirstNameKey; key <= last; ++key) {
        store.setBoolForKey(flagKey(store.getStringForKey(std::to_string(key))), false);
        store.flush();
    }
    store.setIntegerForKey("SpineIndex", 1);
    store.flush();
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setIntegerForKey("SpineResetData", kFirstNameKey);
    store.flush();
}

// The settings store is left alone, so flags may stay set; filledEntry then finds empty entries
// and reports misses.
void SkeletonDataCache::clearTable() {
    for (int i = 0; i < kTableSize; ++i) {
        mydata[i].reset();
        entryAtlas[i].clear();
    }
}
