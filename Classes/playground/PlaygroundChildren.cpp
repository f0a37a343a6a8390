/*
 * Decides which classmates appear beside the player and how a child is shown on a swing figure.
 * The choices come from small tables indexed by identity 1 to 4, with out-of-range numbers mapped
 * to row 1 before a lookup.
 */
#include "playground/PlaygroundChildren.h"

#include "engine/base/Log.h"
#include "shell/GameGlobals.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/GameScene.h"
#include "toolkit/HelperFunctions.h"

namespace {

const char* const kSwingSkeletons[5] = {"", "Girl_Swing_1", "Girl_Swing_2", "Girl_Swing_1", "Girl_Swing_2"};

// The girl's clothes on a swing figure, and each figure's girl hair.
const char* const kSwingGirlClothes[] = {"Character/L_Slivs", "Character/R_Slivs",   "Character/L_Leg",
                                         "Character/R_Lef",   "Character/T_Shirt_2", "Character/T_Shirt"};
const char* const kSwingGirlHair1[] = {"Face/Back_Hair", "Face/Up_Hair"};
const char* const kSwingGirlHair2[] = {"Hair_Front", "Back_Hair"};

struct Classmates {
    int swing;
    int seesaw;
};
// Indexed by the player's identity; row 0 is only filler. Player 4, for example, gets child 2 on
// the swing and child 3 on the seesaw.
constexpr Classmates kClassmates[5] = {{0, 0}, {3, 2}, {4, 1}, {1, 2}, {2, 3}};

bool isChild(int child) {
    return child >= 1 && child <= 4;
}

int inTable(int child) {
    return isChild(child) ? child : 1;
}

int checkedClassmate(int value, const char* name, int (*fallback)(int)) {
    if (isChild(value)) {
        return value;
    }
    const int classmate = fallback(checkedCharacter());
    engine::log("%s is %d, not 1 to 4; child %d stands in", name, value, classmate);
    return classmate;
}

}  // namespace

int swingClassmateOf(int character) {
    return kClassmates[inTable(character)].swing;
}

int seesawClassmateOf(int character) {
    return kClassmates[inTable(character)].seesaw;
}

int checkedSwingchar() {
    return checkedClassmate(Which_Swingchar, "Which_Swingchar", swingClassmateOf);
}

int checkedSeasawchar() {
    return checkedClassmate(Which_Seasawchar, "Which_Seasawchar", seesawClassmateOf);
}

std::string swingSkeleton(int child) {
    return kSwingSkeletons[inTable(child)];
}

void dressSwingFigure(skeleton::SkeletonNode* figure, int child) {
    if (child == 3 || child == 4) {
        HideSlotSubStr(figure, "Boy");
        return;
    }
    for (const char* slot : kSwingGirlClothes) {
        HideSlot(figure, slot);
    }
    // The two figures name their hair slots differently. Any child but 2 takes the first list,
    // which agrees with swingSkeleton giving figure 1 for an unknown number.
    for (const char* slot : child == 2 ? kSwingGirlHair2 : kSwingGirlHair1) {
        HideSlot(figure, slot);
    }
}
