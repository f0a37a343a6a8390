/*
 * Keeps every message box in one process-wide list and passes each to an optional presenter;
 * without a presenter, a box is only recorded.
 */
#include "engine/services/MessageBox.h"

namespace engine {

namespace {

struct Boxes {
    std::vector<MessageBoxRecord> shown;
    std::function<void(const MessageBoxRecord&)> presenter;
};

Boxes& boxes() {
    static Boxes instance;
    return instance;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
    auto& state = boxes();
    state.shown.push_back({title, text});
    if (state.presenter) {
        // The presenter gets a reference into the list, so the box has to be stored before this
        // call.
        state.presenter(state.shown.back());
    }
}

void setMessageBoxPresenter(std::function<void(const MessageBoxRecord&)> presenter) {
    boxes().presenter = std::move(presenter);
}

const std::vector<MessageBoxRecord>& shownMessageBoxes() {
    return boxes().shown;
}

void clearShownMessageBoxes() {
    boxes().shown.clear();
}

}  // namespace engine
