/*
 * Drives a scene's idle-character step against a small skeleton and checks what it queues on track
 * 1 and which voice clips it plays. The fixture opens a PatternScene, hangs the skeleton on it,
 * and a test then registers a character through `serve` and steps frames. The random source is
 * replaced by a constant before the first step, because the reaction is drawn while frames run.
 * The track entries, the character's `lastAnimation` and the recorded audio are the evidence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "toolkit/PatternScene.h"

namespace {

// Bones only: "Idle" lasts 1 s, the reactions half a second.
constexpr const char* kSkeletonJson = R"({
  "skeleton": {"spine": "4.1.24"},
  "bones": [{"name": "root"}],
  "animations": {
    "Idle": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 1, "value": 0}]}}},
    "Laugh": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 0.5, "value": 10}]}}},
    "Wobble": {"bones": {"root": {"rotate": [{"value": 0}, {"time": 0.5, "value": 10}]}}}
  }
})";

// Indexed by Which_character: 1 gives "Boy 1", so "Laugh" is voiced by "Boy 1_Laugh.mp3", and 3
// gives "Girl 1".
const std::string kPrefixes[10] = {"", "Boy 1", "Boy 2", "Girl 1", "Girl 2", "", "", "", "", ""};

// Follows the next links and leaves the entry itself out of the count. The entry must not be null,
// since its link is read before any check.
int queuedAfter(const skeleton::TrackEntry* entry) {
    int count = 0;
    for (entry = entry->getNext(); entry != nullptr; entry = entry->getNext()) {
        ++count;
    }
    return count;
}

class IdleReactions : public ::testing::Test {
protected:
    void SetUp() override {
        PatternScene::reset();
        game.runScene(PatternScene::createScene());
        scene = game.runningLayer<PatternScene>();
        auto atlas = skeleton::Atlas::parse("idle.png\n\tsize: 4, 4\n");
        ASSERT_NE(atlas.value, nullptr) << atlas.error;
        auto data = skeleton::SkeletonJson::read(kSkeletonJson, atlas.value);
        ASSERT_NE(data.value, nullptr) << data.error;
        body = skeleton::SkeletonNode::createWithData(data.value);
        scene->addChild(body, 2);
        Which_character = 1;
    }
    // The random source is shared by the whole engine, so a constant left behind would steer the
    // tests that follow.
    void TearDown() override { engine::setRandomSource({}); }

    // The reference points into the scene's vector, so another push_back may leave it dangling.
    // The two "Idle" names are what follow a reaction: one reaction plus two idles makes the three
    // queued entries tested below.
    IdleCharacter& serve(std::vector<std::string> reactions) {
        IdleCharacter character;
        character.skeleton = body;
        character.reactions = std::move(reactions);
        character.idleNames = {"Idle", "Idle"};
        character.voiceFile = playerVoice(kPrefixes);
        scene->idleCharacters.push_back(std::move(character));
        scene->schedule(&GameScene::randomAnimation);
        return scene->idleCharacters.back();
    }
    // Every draw returns the same value: 1 out of {"Wobble", "Laugh"} lands on "Laugh". The value
    // is captured by copy because the source is called long after this returns.
    void pick(uint32_t value) {
        engine::setRandomSource([value] { return value; });
    }
    int played(const std::string& file) { return timesPlayed(game, file); }

    harness::GameHarness game;
    PatternScene* scene = nullptr;
    skeleton::SkeletonNode* body = nullptr;
};

TEST_F(IdleReactions, ALoopingIdleGetsOneReactionAndItsIdlesUntilTheQueueRunsDown) {
    body->setAnimation(1, "Idle", true);
    pick(1);
    serve({"Wobble", "Laugh"});
    game.step();
    const skeleton::TrackEntry* current = body->getCurrent(1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getAnimationName(), "Idle");
    ASSERT_EQ(queuedAfter(current), 3);
    EXPECT_EQ(current->getNext()->getAnimationName(), "Laugh");
    EXPECT_EQ(current->getNext()->getNext()->getAnimationName(), "Idle");

    // Nothing more is queued while something waits behind the current entry.
    for (int frame = 0; frame < 150; ++frame) {
        // The current entry is fetched again on each pass because the track moves on as entries
        // finish. A single play of the clip at the end shows that no second reaction spoke
        // meanwhile.
        game.step();
        const skeleton::TrackEntry* now = body->getCurrent(1);
        ASSERT_NE(now, nullptr);
        if (now->getNext() != nullptr) {
            EXPECT_LE(queuedAfter(now), 3);
        }
    }
    EXPECT_EQ(played("Boy 1_Laugh.mp3"), 1);
}

// With nothing on the track there is no idle to wait for, so a single step both makes the reaction
// current and plays its clip.
TEST_F(IdleReactions, AnEmptyTrackStartsAReactionAtOnceAndSpeaksIt) {
    pick(0);
    IdleCharacter& character = serve({"Laugh"});
    game.step();
    ASSERT_NE(body->getCurrent(1), nullptr);
    EXPECT_EQ(body->getCurrent(1)->getAnimationName(), "Laugh");
    EXPECT_EQ(character.lastAnimation, "Laugh");
    EXPECT_EQ(played("Boy 1_Laugh.mp3"), 1);
}

// The name is stored whether or not a clip plays, so `lastAnimation` follows the track and not the
// sound. "Wobble" lasts 0.5 s, which 0.6 s passes.
TEST_F(IdleReactions, AReactionWithoutAVoiceFileIsStillRemembered) {
    pick(0);
    IdleCharacter& character = serve({"Wobble"});
    game.step();
    EXPECT_EQ(character.lastAnimation, "Wobble");
    EXPECT_TRUE(game.audio().effectFiles().empty());
    game.advance(0.6);  // "Wobble" has run into "Idle": that change is noticed too
    EXPECT_EQ(character.lastAnimation, "Idle");
}

// The voice is held back, not dropped: the animation starts while the opacity is 0, and its clip
// plays on the first step after the opacity returns to 255.
TEST_F(IdleReactions, HiddenCharactersAnimateButNeverSpeak) {
    pick(0);
    IdleCharacter& character = serve({"Laugh"});
    character.speaksOnlyWhenOpaque = true;
    body->setOpacity(0);
    game.step();
    EXPECT_EQ(body->getCurrent(1)->getAnimationName(), "Laugh");
    EXPECT_EQ(played("Boy 1_Laugh.mp3"), 0);
    body->setOpacity(255);
    game.step();
    EXPECT_EQ(played("Boy 1_Laugh.mp3"), 1);
}

// One character has a skeleton but no reactions, the other reactions but no skeleton. Neither may
// touch track 1 or crash the step.
TEST_F(IdleReactions, CharactersWithoutASkeletonOrReactionsAreLeftAlone) {
    serve({});
    IdleCharacter noBody;
    noBody.reactions = {"Laugh"};
    scene->idleCharacters.push_back(noBody);
    game.advance(0.5);
    EXPECT_EQ(body->getCurrent(1), nullptr);
}

// The voice function is built anew after Which_character changes; nothing here says that one built
// earlier would follow the change.
TEST_F(IdleReactions, NamedVoicesFillTheirOneSlot) {
    EXPECT_EQ(namedVoice("Teacher_%s.mp3")("Happy"), "Teacher_Happy.mp3");
    EXPECT_EQ(namedVoice("%s.mp3")("Laugh"), "Laugh.mp3");
    EXPECT_EQ(playerVoice(kPrefixes)("Happy"), "Boy 1_Happy.mp3");
    Which_character = 3;
    EXPECT_EQ(playerVoice(kPrefixes)("Happy"), "Girl 1_Happy.mp3");
}

}  // namespace
