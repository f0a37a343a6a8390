// Any bytes as a TrueType asset give text pictures of a sane size, never a crash or an exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextRenderer.h"

namespace {

// A folder of this process's own that holds the font under test and is the only search path.
const std::string& fontFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/pebble-font-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        engine::FileUtils::getInstance()->setSearchPaths({made != nullptr ? made : "/tmp"});
        return engine::FileUtils::getInstance()->getSearchPaths().front();
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    const std::string path = fontFolder() + "Fuzzed.ttf";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    engine::TextRenderer& text = engine::TextRenderer::getInstance();
    // The same name holds new bytes each time: open the file afresh.
    text.forgetFace("Fuzzed.ttf");
    engine::TextStyle style;
    style.fontFile = "Fuzzed.ttf";
    style.fontSize = 28;
    for (const char* sample : {"Are You Sure?", "Zwei\nZeilen", "\xd9\x87\xd9\x84 \xe0\xa4\x95"}) {
        const engine::RenderedText rendered = text.render(sample, style);
        if (rendered.width < 0 || rendered.height < 0 ||
            rendered.rgba.size() != size_t(rendered.width) * size_t(rendered.height) * 4) {
            __builtin_trap();
        }
    }
    return 0;
}
