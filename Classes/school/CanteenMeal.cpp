/*
 * Checks the chosen snack's number, builds picture names from it and fills in the chef's reaction
 * set.
 */
#include "school/CanteenMeal.h"

#include "engine/base/Log.h"
#include "shell/GameGlobals.h"

int checkedFoodSelect(const char* scene, const char* step) {
    if (Which_foodSelect >= 1 && Which_foodSelect <= 4) {
        return Which_foodSelect;
    }
    engine::log("%s: no snack %d to show; %s skipped", scene, Which_foodSelect, step);
    return 0;
}

// Makes no range check, so `snack` should be a nonzero result of `checkedFoodSelect`; 3 with
// "Canteenmovefood" gives "Canteenmovefood3.png".
std::string snackPicture(const char* prefix, int snack) {
    return prefix + std::to_string(snack) + ".png";
}

IdleCharacter chefReactions(skeleton::SkeletonNode* chef) {
    IdleCharacter reactions;
    reactions.skeleton = chef;
    reactions.reactions = {"Happy",      "Happy_Right", "Left",    "Right",
                           "Happy_Down", "Down",        "Idle_EB", "Idle_EB"};
    reactions.idleNames = {"Idle"};
    reactions.voiceFile = namedVoice("Chef_%s.mp3");
    return reactions;
}
