// Any bytes read as a script give commands or an error naming a line, and play through without a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "FuzzSupport.h"
#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"

namespace {

class NoGame final : public desktop::GameControls {
public:
    void touchDown(desktop::DesignPoint) override {}
    void touchMove(desktop::DesignPoint) override {}
    void touchUp(desktop::DesignPoint) override {}
    void backKey() override {}
    void enterBackground() override {}
    void enterForeground() override {}
    bool shot(const std::string& file) override { return file.size() % 2 == 0; }
    void callback(const std::string&, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input{std::string(fuzz::bytes(data, size))};
    desktop::ScriptReader reader(input);
    NoGame game;
    desktop::ScriptPlayer player(reader, game);
    // Long waits are only counted down; a bounded number of frames covers every command's start.
    for (int frame = 0; frame < 2000 && player.beforeFrame(); ++frame) {
    }
    // An error names its line and shows a bounded piece of it.
    const std::string& error = player.error();
    const auto characters =
        std::count_if(error.begin(), error.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (!error.empty() && (error.rfind("line ", 0) != 0 || characters > 300)) {
        __builtin_trap();
    }
    return 0;
}
