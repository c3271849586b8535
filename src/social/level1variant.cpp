/*
 * Turns level 1's definition into one that shares to the microblog, and registers a scene built
 * from it. The registered factory keeps its own copy of the definition and assembles fresh options
 * for each scene, while the best score lives in one static that all these scenes share.
 */
#include "social/level1variant.h"

#include <iostream>
#include <memory>

#include "platform/engine.h"
#include "social/pelltwitter.h"

namespace osk::social {
namespace {

std::optional<int>& variantBest() {
    static std::optional<int> best;
    return best;
}

// Made at every level end: a client of its own, authorising at once. The share
// button's action posts only while the client is authorised.
std::function<void(const std::string&)> microblogShareStep() {
    const auto key = settings().get("microblogConsumerKey");
    const auto secret = settings().get("microblogConsumerSecret");
    const auto platform = TwitterPlatform::fromEngine();
    if (!key || !secret || !platform) {
        static bool said = false;
        if (!said && (!key || !secret)) {
            std::cerr << "oskamir: the settings microblogConsumerKey and microblogConsumerSecret are missing; "
                         "the microblog share is off\n";
        }
        said = true;
        // This is an empty function, so the result has to be tested before it is called.
        return nullptr;
    }
    auto client = PellTwitter::create(*platform, *key, *secret);
    client->authorise();
    // The step owns the client through the captured pointer, so an authorisation still under way
    // has its client when the answer comes. Whether it is authorised is asked at the moment of
    // sharing, not when the step is made.
    return [client](const std::string& message) {
        if (client->isAuthorised()) client->post(message);
    };
}

}  // namespace

level::LevelDefinition level1VariantDefinition(level::LevelDefinition definition) {
    definition.shareMessagePrefix = "Щойно здобув ";
    definition.shareMessageSuffix = " очків, граючи у Oskamir!";
    definition.shareChannel = level::ShareChannel::microblog;
    return definition;
}

level::LevelSceneOptions level1VariantOptions(const level::LevelDefinition& levelOne) {
    return {.definition = level1VariantDefinition(levelOne),
            .perLevelBest = {.get = [] { return variantBest(); }, .set = [](int score) { variantBest() = score; }},
            .microblogShare = microblogShareStep};
}

void registerLevel1Variant(SceneManager& manager, level::LevelDefinition levelOne,
                           const std::function<SceneFactory(SceneFactory)>& wrap) {
    // The factory may run many times: the options are built from a copy, so the captured
    // definition stays as it was given.
    SceneFactory factory = [levelOne = std::move(levelOne)] {
        return std::make_unique<level::LevelScene>(level1VariantOptions(levelOne));
    };
    manager.registerScene(kLevel1VariantScene, wrap ? wrap(std::move(factory)) : std::move(factory));
}

std::optional<int> level1VariantBestScore() { return variantBest(); }
void clearLevel1VariantBestScore() { variantBest().reset(); }

}  // namespace osk::social
