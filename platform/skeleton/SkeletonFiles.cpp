/*
 * Turns file names into loaded skeleton assets. Both loaders read the whole text through
 * FileUtils, pass it to a parser and return a ReadResult, whose error text starts with the file
 * name when a step fails. The atlas has to come first, because reading a skeleton looks up its
 * picture regions in it.
 */
#include "skeleton/SkeletonFiles.h"

#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

ReadResult<Atlas> loadAtlas(const std::string& atlasFile) {
    std::string error;
    const auto text = engine::FileUtils::getInstance()->getContents(atlasFile, &error);
    if (!text) {
        return {nullptr, atlasFile + ": cannot be read" + (error.empty() ? "" : " (" + error + ")")};
    }
    ReadResult<Atlas> parsed = Atlas::parse(*text);
    if (!parsed) {
        return {nullptr, atlasFile + ": " + parsed.error};
    }
    auto atlas = std::make_shared<Atlas>(*parsed.value);
    const auto slash = atlasFile.find_last_of('/');
    // The slash stays in the folder: "ui/hero.atlas" gives "ui/", so page "hero.png" is looked up
    // as "ui/hero.png". A name without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    for (std::size_t i = 0; i < atlas->pages().size(); ++i) {
        const std::string file = folder + atlas->pages()[i].name;
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
        if (texture == nullptr || engine::TextureCache::isPlaceholder(texture)) {
            return {nullptr, atlasFile + ": page picture \"" + file + "\" cannot be loaded"};
        }
        // Paired with the release in the deleter below, so the reference is given back when the
        // last owner of `held` goes, also when a later page fails.
        texture->retain();
        texture->setPremultipliedAlpha(atlas->pages()[i].premultipliedAlpha);
        std::shared_ptr<engine::Texture2D> held(texture, [](engine::Texture2D* t) { t->release(); });
        if (const std::string outside =
                atlas->setPageTexture(i, std::move(held), texture->getPixelsWide(), texture->getPixelsHigh());
            !outside.empty()) {
            return {nullptr, atlasFile + ": " + outside};
        }
    }
    return {std::move(atlas), {}};
}

ReadResult<SkeletonData> loadSkeletonData(const std::string& jsonFile, std::shared_ptr<const Atlas> atlas,
                                          float scale) {
    std::string error;
    const auto text = engine::FileUtils::getInstance()->getContents(jsonFile, &error);
    if (!text) {
        return {nullptr, jsonFile + ": cannot be read" + (error.empty() ? "" : " (" + error + ")")};
    }
    ReadResult<SkeletonData> result = SkeletonJson::read(*text, std::move(atlas), scale);
    if (!result) {
        result.error = jsonFile + ": " + result.error;
    }
    return result;
}

}  // namespace skeleton
