#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton::test {

inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(PEBBLE_SKELETON_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline std::shared_ptr<const Atlas> fixtureAtlas(const std::string& name = "fixture.atlas") {
    return Atlas::parse(readFixture(name)).value;
}

/// The small test skeleton: four bones, four slots, a region, a weighted mesh and three animations.
inline std::shared_ptr<const SkeletonData> fixtureData() {
    return SkeletonJson::read(readFixture("fixture.json"), fixtureAtlas()).value;
}

}  // namespace skeleton::test
