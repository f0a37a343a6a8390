/*
 * Drives the classroom screen through simulated time and checks what can be seen, heard and
 * touched at set moments. A test picks a child, opens the room through the fixture, moves time on,
 * then taps or presses the back key and reads the results from the scene's nodes, the audio calls
 * and the log. Times given to runUntil count from the opening of the room, while advance adds to
 * the current moment. Many checks stand in pairs just before and just after a change, so a shift
 * in the scene's timing breaks one of them.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "home/ChildFigure.h"
#include "minigames/Minigame_levelscreen2.h"
#include "school/Classview.h"
#include "school/Libraryview.h"
#include "school/SchoolFigures.h"
#include "school/SchoolStage.h"
#include "shell/CommonClass.h"
#include "skeleton/SkeletonNode.h"

namespace {

const engine::Vec2 kBoard{516, 504};
const engine::Vec2 kArrow{100, 235};

class ClassviewTest : public SchoolStage {
protected:
    // Which_character has to be set before the room opens: the seats and the walker already depend
    // on it when the tests look at them right after opening.
    Classview* enter(int character = 1) {
        Which_character = character;
        room = open<Classview>();
        return room;
    }
    /// The data a skeleton of that base name shares through the cache.
    const skeleton::SkeletonData* dataOf(const std::string& name) {
        // The scratch node only gives the new skeleton a parent. Callers compare the returned
        // pointer with a figure's own, so a match rests on the cache handing out one data object
        // per base name; separately loaded copies would differ even with equal content.
        engine::Node* scratch = engine::Node::create();
        return createChild(scratch, name, 1.0f, {}, 0)->getData();
    }

    Classview* room = nullptr;
};

TEST_F(ClassviewTest, TheChildWalksToTheFirstDeskWhileTheTeacherStandsInFront) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(sentScreen("Classview"));
    // This has to be the first audio call. Made later, it would also silence sounds the room
    // itself had just started.
    EXPECT_EQ(game.audio().calls().front().kind, engine::AudioCallKind::StopAllEffects);
    EXPECT_FLOAT_EQ(room->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(room->commonLayer->getScaleX(), 0.8f);
    EXPECT_EQ(room->background->getFileName(), "Classview_bg.png");
    EXPECT_EQ(room->board->getPosition(), kBoard);
    EXPECT_FALSE(room->arrow->isVisible());
    // Width is 0.8 of height: 0.6 * 0.8 = 0.48.
    EXPECT_FLOAT_EQ(room->teacher->getScaleX(), 0.48f);
    EXPECT_FLOAT_EQ(room->teacher->getScaleY(), 0.6f);
    EXPECT_EQ(room->teacher->getPosition(), (engine::Vec2{254, 144}));

    // A sample of one or two nodes from each array. Position and z order are checked together
    // because the rows of desks overlap, and the z order decides which figure covers which.
    const struct {
        engine::Node* node;
        engine::Vec2 place;
        int z;
    } desks[] = {
        {room->tableShadows[1], {296, 136}, 1}, {room->chairs[2], {715, 182}, 2},
        {room->tables[3], {245, 68}, 3},        {room->shapes[2], {377, 254}, 1},
        {room->chairs[4], {752, 45}, 4},        {room->shapes[4], {582, 259}, 4},
        {room->classmates[1], {297, 53}, 1},    {room->classmates[4], {747, -90}, 3},
    };
    for (const auto& desk : desks) {
        EXPECT_EQ(desk.node->getPosition(), desk.place);
        EXPECT_EQ(desk.node->getLocalZOrder(), desk.z);
    }

    // The walk starts beyond the left edge of the window and ends at x 213, a distance of 401.
    EXPECT_EQ(room->player->getPosition(), (engine::Vec2{-188, 68}));
    EXPECT_FLOAT_EQ(room->player->getScaleX(), 0.36f);
    EXPECT_FLOAT_EQ(room->playerShadow->getScale(), 1.2f);
    // Seat 1 belongs to the chosen child, so it stays transparent until the walker has arrived;
    // otherwise the child would be in the room twice.
    EXPECT_EQ(room->classmates[1]->getOpacity(), 0);
    runUntil(2.05);
    // The play counts are running totals: one footstep by 2.05 s, and three by 4.6 s means two
    // more since.
    EXPECT_EQ(played("Boy 1_Walk_Step_2.mp3"), 1);
    runUntil(4.6);
    EXPECT_EQ(played("Good Morning Medam.mp3"), 1);
    EXPECT_EQ(played("Boy 1_Walk_Step_2.mp3"), 3);
    runUntil(5.05);
    // The walker is now the same child seen from behind at desk 1.
    EXPECT_EQ(room->player->getPosition(), (engine::Vec2{213, 70}));
    EXPECT_EQ(room->player->getOpacity(), 0);
    EXPECT_EQ(room->classmates[1]->getOpacity(), 255);
    EXPECT_TRUE(room->hintLayer->tapHandSprite->isVisible());
    expectHintOn(room->hintLayer, room->board);
    runUntil(6.05);
    EXPECT_TRUE(room->arrow->isVisible());
}

TEST_F(ClassviewTest, TheSeatsFollowTheChildsLookForEachOfTheFour) {
    const struct {
        int character;
        const char* seatOne;
        const char* player;
        // Index 0 is a filler so that the index equals the seat number. Seat 1 follows the chosen
        // child: the boys, 1 and 2, hide the hair there, the girls, 3 and 4, show it.
        bool hairOnSeat[5];
    } cases[] = {
        {1, "Back_Charcter", "Side_Boy_1", {false, false, true, true, false}},
        {2, "Back_Charcter_2", "Side_Boy_2", {false, false, true, true, false}},
        {3, "Back_Charcter", "Side_Girl_1", {false, true, false, false, true}},
        {4, "Back_Charcter_2", "Side_Girl_2", {false, true, false, false, true}},
        // Out of range, the first child stands in.
        {7, "Back_Charcter", "Side_Boy_1", {false, false, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        enter(c.character);
        // The two back skeletons alternate. Child 2 puts Back_Charcter_2 on seats 1 and 3, which
        // leaves Back_Charcter for seats 2 and 4.
        const std::string other =
            std::string(c.seatOne) == "Back_Charcter" ? "Back_Charcter_2" : "Back_Charcter";
        EXPECT_EQ(room->classmates[1]->getData(), dataOf(c.seatOne));
        EXPECT_EQ(room->classmates[2]->getData(), dataOf(other));
        EXPECT_EQ(room->classmates[3]->getData(), dataOf(c.seatOne));
        EXPECT_EQ(room->classmates[4]->getData(), dataOf(other));
        EXPECT_EQ(room->player->getData(), dataOf(c.player));
        for (int seat = 1; seat <= 4; ++seat) {
            // Hair is switched by slot alpha on each figure, so seats with the same shared data
            // can still differ: for child 1, seats 1 and 3 share a skeleton but only seat 3 shows
            // hair.
            EXPECT_FLOAT_EQ(room->classmates[seat]->getSlotAlpha("Girl_Hair"),
                            c.hairOnSeat[seat] ? 1.0f : 0.0f)
                << seat;
        }
        if (c.character == 3 || c.character == 4) {
            EXPECT_FLOAT_EQ(room->player->getSlotAlpha("N_Shirt"), 0.0f);
        }
        EXPECT_FLOAT_EQ(room->player->getSlotAlpha("bag"), 1.0f);
    }
    // The log keeps the raw number 7 although the room shows child 1.
    EXPECT_EQ(game.countLogged("Which_character 7"), 1);
}

TEST_F(ClassviewTest, TheBoardOpensTheClassroomPickerAnyNumberOfTimes) {
    enter();
    // The hint already points at the board by 5.05 s, yet a tap at 5.2 s must still be refused;
    // 5.3 s is just past the change.
    runUntil(5.2);
    game.tap(kBoard);
    game.step();
    EXPECT_EQ(played("Time to Play Some Mini Games.mp3"), 0);

    runUntil(5.3);
    game.tap(kBoard);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_EQ(played("Time to Play Some Mini Games.mp3"), 1);
    // A used hint is moved far outside the window, so the check reads its position.
    EXPECT_EQ(room->hintLayer->tapHandSprite->getPosition(), (engine::Vec2{10000, 10000}));
    game.advance(0.9);
    EXPECT_TRUE(runs<Classview>());
    game.advance(0.15);
    ASSERT_TRUE(runs<Minigame_levelscreen2>());

    // The picker's back key pops straight back to the same room, which takes the board again.
    game.advance(1.1);
    game.back();
    game.step();
    // Comparing the pointer, not just the type, proves that the picker lay on top of this room and
    // that no second room was built.
    ASSERT_EQ(game.runningLayer<Classview>(), room);
    game.advance(3.0);
    game.tap(kBoard);
    game.advance(1.05);
    EXPECT_TRUE(runs<Minigame_levelscreen2>());
    EXPECT_EQ(played("Time to Play Some Mini Games.mp3"), 2);
    EXPECT_EQ(room->hintLayer->tapHandSprite->getPosition(), (engine::Vec2{10000, 10000}));
}

TEST_F(ClassviewTest, TheArrowLeadsToTheLibraryOnceItShows) {
    enter();
    runUntil(5.5);
    // The arrow is not up yet at 5.5 s, so a tap on its place must stay without a sound.
    game.tap(kArrow);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 0);

    runUntil(6.2);
    game.tap(kArrow);
    game.step();
    EXPECT_EQ(played("Tap button.mp3"), 1);
    EXPECT_FALSE(room->arrow->isVisible());
    game.advance(1.0);
    EXPECT_TRUE(fading());
    game.advance(1.05);
    EXPECT_TRUE(runs<Libraryview>());
}

TEST_F(ClassviewTest, TheBackKeyWaitsForTheWalkAndRestsAfterEachUse) {
    enter();
    runUntil(5.2);
    game.back();
    game.step();
    EXPECT_EQ(room->getChildByTag(kExitQuestionTag), nullptr);
    runUntil(5.3);
    game.back();
    game.step();
    ASSERT_NE(room->getChildByTag(kExitQuestionTag), nullptr);
    // The global pointer and the tagged child must be the same node, so both ways of finding the
    // question agree.
    EXPECT_EQ(exit_popup8, room->getChildByTag(kExitQuestionTag));
    EXPECT_FALSE(room->commonLayer->menuButton->isVisible());
    // The board waits behind the question.
    game.tap(kBoard);
    game.step();
    EXPECT_EQ(played("Time to Play Some Mini Games.mp3"), 0);

    game.back();
    game.step();
    EXPECT_EQ(room->getChildByTag(kExitQuestionTag), nullptr);
    EXPECT_TRUE(room->commonLayer->menuButton->isVisible());
    game.advance(0.6);
    game.back();
    game.step();
    EXPECT_EQ(room->getChildByTag(kExitQuestionTag), nullptr);

    // Within 3 s of a board tap the key does nothing either.
    game.advance(0.2);
    game.tap(kBoard);
    // Half a second is deliberate: the picker needs about one second after the tap, so the room is
    // still running and is the one that gets the key.
    game.advance(0.5);
    game.back();
    game.step();
    EXPECT_EQ(game.runningLayer<Classview>(), room);
    EXPECT_EQ(room->getChildByTag(kExitQuestionTag), nullptr);
}

TEST_F(ClassviewTest, TheTeacherSpeaksOnlyWhereAClipExists) {
    enter();
    game.advance(60.0);
    const std::set<std::string> clips = {"Teacher_Lipsing_EB.mp3", "Teacher_Lipsing_Side.mp3",
                                         "Teacher_Happy.mp3"};
    int spoken = 0;
    for (const std::string& file : game.audio().effectFiles()) {
        // rfind with start 0 matches only at the beginning of the name, which makes it a prefix
        // test.
        if (file.rfind("Teacher_", 0) == 0) {
            ++spoken;
            EXPECT_EQ(clips.count(file), 1u) << file;
        }
    }
    // Without this the loop would also pass if the teacher had stayed silent for the whole minute.
    EXPECT_GT(spoken, 0);
}

}  // namespace
