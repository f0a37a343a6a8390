/*
 * Small helpers that adjust a side-view girl's clothing slots and build the bobbing arrow used to
 * move on between rooms.
 */
#include "school/SchoolFigures.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/nodes/Sprite.h"
#include "skeleton/SkeletonNode.h"
#include "toolkit/HelperFunctions.h"

namespace {

const char* const kGirlNightSlots[] = {"N_Shirt",    "Up_Slivs",      "N_Up_Leg",  "N_Back_Leg",
                                       "Down_Slivs", "N_Shirt_Corle", "N_Shoes_2", "N_Shoes"};

}  // namespace

void hideGirlNightClothes(skeleton::SkeletonNode* sideChild) {
    for (const char* slot : kGirlNightSlots) {
        HideSlot(sideChild, slot);
    }
}

engine::Sprite* createOnwardArrow(engine::Node* parent, const engine::Vec2& point, float showAfter) {
    engine::Sprite* arrow = createSprite(parent, "Common_Arrow.png", point, 3);
    // The two moves cancel out (-15 + 15 = 0), so the arrow never drifts from its point however
    // long it bobs.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, {-15, 0}), engine::MoveBy::create(0.3f, {15, 0}))));
    arrow->setVisible(false);
    // Runs beside the bobbing, which goes on while the arrow is hidden. A caller that hides the
    // arrow before this delay is over will see it shown again.
    arrow->runAction(engine::Sequence::create(engine::DelayTime::create(showAfter), engine::Show::create()));
    return arrow;
}
