#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One message box the game showed.
struct MessageBoxRecord {
    std::string title;
    std::string text;
};

/// Shows a message box on the main thread. Every box is kept (see `shownMessageBoxes`) and handed to
/// the presenter, which the desktop sets to write its trace; headless runs only keep it.
void showMessageBox(const std::string& title, const std::string& text);
/// Receives each box as it is shown; an empty function removes the presenter.
void setMessageBoxPresenter(std::function<void(const MessageBoxRecord&)> presenter);
/// Every box shown so far, oldest first.
const std::vector<MessageBoxRecord>& shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace engine
