/*
 * Checks the table that shares parsed skeleton data between nodes. `mydata` holds the data in
 * memory, while the user defaults hold the flag, index and counters that lead to it. A load counts
 * as a hit only when both sides agree: the flag is stored and the index leads to an entry this run
 * filled for the same atlas. The tests tell a hit from a parse by the log line, the data pointer
 * and the stored records, and use `restart` to begin a new run with the table empty.
 */
#include <string>

#include "ToolkitStage.h"

namespace {

using SkeletonCache = SkeletonStage;

// The records a load may write, read back as text so a whole state compares in one go.
std::string records(const std::string& atlas) {
    // Nothing is written here, so a missing key shows as 0 or as empty text. After one load `next`
    // is 2 and `names` is 1001: each is the next free place, with the atlas name stored under
    // 1000.
    engine::UserDefault& s = *engine::UserDefault::getInstance();
    return "flag=" + std::to_string(s.getBoolForKey("SpineDataFlag_" + atlas)) +
           " index=" + std::to_string(s.getIntegerForKey("SpineDataIndexNumber_" + atlas)) +
           " next=" + std::to_string(s.getIntegerForKey("SpineIndex")) +
           " names=" + std::to_string(s.getIntegerForKey("SpineResetData")) +
           " 1000=" + s.getStringForKey("1000") + " 1001=" + s.getStringForKey("1001");
}

// The atlas name is the cache key; the JSON name plays no part in it, as the same "Kid.json" with
// another atlas gets an entry of its own.
skeleton::SkeletonNode* load(const char* json, const char* atlas) {
    return SkeletonDataCache::createSkeletonNode(json, atlas, 1.0f);
}

TEST_F(SkeletonCache, FirstLoadParsesAndRecordsTheSecondReusesAndWritesNothing) {
    skeleton::SkeletonNode* first = load("Kid.json", "Kid.atlas");
    EXPECT_EQ(records("Kid.atlas"), "flag=1 index=1 next=2 names=1001 1000=Kid.atlas 1001=");
    EXPECT_EQ(mydata[1].get(), first->getData());
    EXPECT_FALSE(stage.logged("Kid.atlas Created From Cache Animations "));

    // The whole store is compared, so a hit that rewrites even one key with a new value fails the
    // test.
    const auto before = store().entries();
    skeleton::SkeletonNode* second = load("Kid.json", "Kid.atlas");
    EXPECT_TRUE(stage.logged("Kid.atlas Created From Cache Animations "));
    EXPECT_EQ(store().entries(), before);
    EXPECT_EQ(second->getData(), first->getData()) << "one parsed data, shared";
    EXPECT_NE(second->getSkeleton(), first->getSkeleton()) << "each node has its own pose";

    // A second atlas takes the following places: index 2, name key 1001, and both counters one
    // further.
    load("Kid.json", "Kid_Copy.atlas");
    EXPECT_EQ(records("Kid_Copy.atlas"),
              "flag=1 index=2 next=3 names=1002 1000=Kid.atlas 1001=Kid_Copy.atlas");
}

// The second load asks for 3.0 but gets the very data parsed at 1.0. The scale matters only for
// the load that fills the entry.
TEST_F(SkeletonCache, AHitIgnoresTheLoadScale) {
    skeleton::SkeletonNode* first = SkeletonDataCache::createSkeletonNode("Kid.json", "Kid.atlas", 1.0f);
    skeleton::SkeletonNode* second = SkeletonDataCache::createSkeletonNode("Kid.json", "Kid.atlas", 3.0f);
    EXPECT_EQ(second->getData(), first->getData());
}

TEST_F(SkeletonCache, CachedDataOutlivesItsNodesAndItsScene) {
    skeleton::SkeletonNode* first = kid();
    const skeleton::SkeletonData* data = first->getData();
    layer->removeChild(first);
    // With the node removed and the texture cache emptied, only the cached data can still keep the
    // atlas pictures alive. Without that hold, the next node would have nothing to draw.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    frames(2);
    skeleton::SkeletonNode* next = kid();
    EXPECT_EQ(next->getData(), data);
    next->setAnimation(1, "Walk", true);
    advance(0.5);
    EXPECT_FALSE(next->getBoundingBox().size.width == 0.0f) << "the cached atlas still draws";
    ASSERT_FALSE(data->atlas()->pages().empty());
    EXPECT_NE(data->atlas()->pages().front().texture, nullptr);
}

// In the first run "Kid.atlas" came second, at index 2; after the restart it takes index 1. The
// text under 1001 is left over from that first run, and since the name counter is back at 1001,
// the next new atlas would overwrite it.
TEST_F(SkeletonCache, ARestartParsesAgainFromIndexOne) {
    const skeleton::SkeletonData* firstRun = load("Kid.json", "Kid_Copy.atlas")->getData();
    load("Kid.json", "Kid.atlas");
    restart();
    stage.clearLog();
    skeleton::SkeletonNode* again = load("Kid.json", "Kid.atlas");
    EXPECT_FALSE(stage.logged("Kid.atlas Created From Cache Animations "));
    EXPECT_NE(again->getData(), firstRun);
    EXPECT_EQ(records("Kid.atlas"), "flag=1 index=1 next=2 names=1001 1000=Kid.atlas 1001=Kid.atlas");
}

TEST_F(SkeletonCache, AStoredFlagThisRunDidNotFillIsAMissAndIsRecordedAgain) {
    struct Case {
        const char* name;
        int storedIndex;
        bool fillIndexOneWithAnother;
    };
    // In the first four rows entry 1 is free, so the new parse is recorded there. In the last one
    // "Kid_Copy.atlas" already fills entry 1, so the stored index leads to foreign data and the
    // parse goes to entry 2.
    const Case cases[] = {
        {"run ended between two writes", 0, false},
        {"index out of range", 250, false},
        {"index negative", -3, false},
        {"index of an empty entry", 5, false},
        {"index of another atlas's entry", 1, true},
    };
    for (const Case& c : cases) {
        restart();
        if (c.fillIndexOneWithAnother) {
            load("Kid.json", "Kid_Copy.atlas");
        }
        // Written by hand to imitate records that survived an earlier run, while the table in
        // memory knows nothing of them.
        store().setBoolForKey("SpineDataFlag_Kid.atlas", true);
        store().setIntegerForKey("SpineDataIndexNumber_Kid.atlas", c.storedIndex);
        stage.clearLog();
        skeleton::SkeletonNode* node = load("Kid.json", "Kid.atlas");
        EXPECT_FALSE(stage.logged("Kid.atlas Created From Cache Animations ")) << c.name;
        ASSERT_FALSE(node->isEmpty()) << c.name;
        const int index = store().getIntegerForKey("SpineDataIndexNumber_Kid.atlas");
        EXPECT_EQ(index, c.fillIndexOneWithAnother ? 2 : 1) << c.name;
        EXPECT_EQ(mydata[index].get(), node->getData()) << c.name;
        EXPECT_EQ(load("Kid.json", "Kid.atlas")->getData(), node->getData())
            << c.name << ": hits from now on";
    }
}

TEST_F(SkeletonCache, AFullTableLoadsWithoutCaching) {
    // Entries 1 to 199 can be used. 199 still caches; 200, 1000, 0 and -1 give a working node but
    // leave the flag and both counters as they were, so each later load has to parse again.
    for (const int next : {199, 200, 1000, 0, -1}) {
        restart();
        store().setIntegerForKey("SpineIndex", next);
        skeleton::SkeletonNode* node = load("Kid.json", "Kid.atlas");
        ASSERT_FALSE(node->isEmpty()) << next;
        if (next == 199) {
            EXPECT_EQ(mydata[199].get(), node->getData()) << "the last usable entry";
            continue;
        }
        EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Kid.atlas")) << next;
        EXPECT_EQ(store().getIntegerForKey("SpineIndex"), next) << next;
        EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000) << next;
        EXPECT_NE(load("Kid.json", "Kid.atlas")->getData(), node->getData()) << next << ": parsed each time";
    }
}

TEST_F(SkeletonCache, UnreadableFilesAreLoggedRecordedNowhereAndGiveAnEmptyNode) {
    stage.allowAsserts();
    struct Case {
        const char* json;
        const char* atlas;
        const char* assertText;
    };
    // A null text means that the message comes from the parser and only has to be non-empty.
    const Case cases[] = {
        {"Kid.json", "Missing.atlas", "Error reading atlas file."},
        {"Broken.json", "Kid.atlas", nullptr},
        {"Missing.json", "Kid.atlas", nullptr},
    };
    for (const Case& c : cases) {
        restart();
        const auto before = store().entries();
        const std::size_t assertsBefore = stage.asserts().size();
        skeleton::SkeletonNode* node = load(c.json, c.atlas);
        ASSERT_NE(node, nullptr) << c.json;
        EXPECT_TRUE(node->isEmpty()) << c.json;
        EXPECT_EQ(store().entries(), before) << c.json;
        EXPECT_EQ(mydata[1], nullptr) << c.json;
        // The asserts pile up over the rows, so each row is measured against the count taken
        // before its load: one failed load raises exactly one.
        ASSERT_EQ(stage.asserts().size(), assertsBefore + 1) << c.json;
        if (c.assertText != nullptr) {
            EXPECT_EQ(stage.asserts().back(), c.assertText);
        } else {
            EXPECT_FALSE(stage.asserts().back().empty());
        }
    }
}

}  // namespace
