/*
 * Checks that showing a message box both adds it to a shared list and passes it to the presenter,
 * in the order shown.
 */
#include "engine/services/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, EveryBoxIsKeptAndPresented) {
    // The list outlives single tests, so it must start empty here.
    engine::clearShownMessageBoxes();
    std::vector<std::string> presented;
    engine::setMessageBoxPresenter(
        [&](const engine::MessageBoxRecord& box) { presented.push_back(box.title); });
    engine::showMessageBox("AdColony ad Available", "AdColony ad Available");
    engine::showMessageBox("Title", "AdColony Video Compelte");
    // The presenter refers to a local vector and must be removed before that goes away.
    engine::setMessageBoxPresenter({});

    ASSERT_EQ(engine::shownMessageBoxes().size(), 2u);
    EXPECT_EQ(engine::shownMessageBoxes()[1].text, "AdColony Video Compelte");
    EXPECT_EQ(engine::shownMessageBoxes()[1].title, "Title");
    EXPECT_EQ(presented, (std::vector<std::string>{"AdColony ad Available", "Title"}));
}

}  // namespace
