/*
 * Maps a character number to skeleton file names and to the slots that make up its clothes, and
 * prepares the player figure's idle data. The name lookups clamp the number first, while the
 * uniform helpers choose between a boys' and a girls' list. The hiding helpers build on one
 * another, from the night clothes up to `dressForTheDay`, so a slot added to a lower list also
 * disappears in the helpers above it. Nothing is stored here: the calls change the skeleton passed
 * in.
 */
#include "home/ChildFigure.h"

#include <iterator>
#include <span>
#include <utility>

#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"

namespace {

// By character, 1 to 4; index 0 is unused.
const char* const kFrontNames[5] = {"", "Front_Boy_1", "Front_Boy_2", "Front_Girl_1", "Front_Girl_2"};
const char* const kSideNames[5] = {"", "Side_Boy_1", "Side_Boy_2", "Side_Girl_1", "Side_Girl_2"};
const char* const kSleepingNames[5] = {"", "Sleep_Boy_1", "Sleeping_Boy_2", "Ninka_Front", "Sleeping_Girl_2"};

const char* const kNightClothes[] = {
    "N_L_Sliv", "N_R_Sliv", "N_Pent", "N_Shirt", "Character/L_Leg_WO_Shoes", "Character/R_Leg_WO_Shoes"};
const char* const kMorningLeftovers[] = {"face-bubble", "face-dirt", "Teeth_foam", "foam",
                                         "foam2",       "foam3",     "foam4"};
const char* const kBoyUniform[] = {"T_Shirt", "Short", "L_Slivs", "R_Sliv", "Tie"};
const char* const kGirlUniform[] = {"Character/T_Shirt_2", "Character/R_Slivs", "Character/L_Slivs"};

const char* const kReactions[] = {"Idle_Eb", "lookarround_Happy", "Happy", "Left",
                                  "Happy",   "lookarround_Idle",  "Right", "lookarround_Happy"};

// The span points at a file-level array, so it stays valid after the return. The lengths differ:
// five slots for a boy, three for a girl.
std::span<const char* const> uniformSlots(int character) {
    if (isGirl(character)) {
        return kGirlUniform;
    }
    return kBoyUniform;
}

// Anything outside 1 to 4 becomes 1, so 0 or 7 gives "Front_Boy_1" and the empty entry at index 0
// is never returned.
int inRange(int character) {
    return character >= 1 && character <= 4 ? character : 1;
}

}  // namespace

const char* frontSkeletonName(int character) {
    return kFrontNames[inRange(character)];
}

const char* sideSkeletonName(int character) {
    return kSideNames[inRange(character)];
}

const char* sleepingSkeletonName(int character) {
    return kSleepingNames[inRange(character)];
}

bool isGirl(int character) {
    return character == 3 || character == 4;
}

skeleton::SkeletonNode* createChild(engine::Node* parent, const std::string& name, float scale,
                                    const engine::Vec2& point, int z) {
    // The joined names are temporaries that live until the call returns; "Side_Girl_1" asks for
    // "Side_Girl_1.json" and "Side_Girl_1.atlas".
    return createSkeletonAnimation(parent, (name + ".json").c_str(), (name + ".atlas").c_str(), scale, point,
                                   z);
}

void hideNightClothes(skeleton::SkeletonNode* front) {
    for (const char* slot : kNightClothes) {
        HideSlot(front, slot);
    }
}

void hideMorningSlots(skeleton::SkeletonNode* front) {
    hideNightClothes(front);
    for (const char* slot : kMorningLeftovers) {
        HideSlot(front, slot);
    }
}

void hideUniform(skeleton::SkeletonNode* front, int character) {
    for (const char* slot : uniformSlots(character)) {
        HideSlot(front, slot);
    }
}

void showUniform(skeleton::SkeletonNode* front, int character) {
    for (const char* slot : uniformSlots(character)) {
        ShowSlot(front, slot);
    }
}

// Unlike `dressForTheDay`, this leaves the wash basin slot as it is.
void showOnlyUniform(skeleton::SkeletonNode* front) {
    hideMorningSlots(front);
    HideSlotSubStr(front, "Bag");
}

void hideMorningClothes(skeleton::SkeletonNode* front) {
    hideMorningSlots(front);
    HideSlot(front, "wash-basin-1");
}

void dressForTheDay(skeleton::SkeletonNode* front) {
    hideMorningClothes(front);
    HideSlotSubStr(front, "Bag");
}

IdleCharacter playerIdle(skeleton::SkeletonNode* child,
                         std::function<std::string(const std::string&)> voice) {
    IdleCharacter idle;
    idle.skeleton = child;
    // Copies the whole list, repeats included: "Happy" and "lookarround_Happy" each stand in it
    // twice.
    idle.reactions.assign(std::begin(kReactions), std::end(kReactions));
    idle.idleNames = {"Idle", "Idle_Eb"};
    idle.voiceFile = std::move(voice);
    return idle;
}
