#pragma once
// Scene data the areas' fixtures build their levels from, written as a scene file writes it,
// and a component field filled the way the loader fills it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

namespace gametest {

/// The sound owner with a music source and `sfxSources` effect sources ("Sfx 1"...), none
/// playing on its own; the music loops when asked (otherwise its source keeps the default).
inline nlohmann::json SoundManagerObject(int sfxSources, bool musicLoops) {
    using Json = nlohmann::json;
    Json music = {{"type", "AudioSource"}, {"playOnAwake", false}};
    if (musicLoops) music["loop"] = true;
    Json sfx = Json::array();
    Json children = Json::array({{{"name", "Music"}, {"components", {music}}}});
    for (int i = 1; i <= sfxSources; ++i) {
        const std::string name = "Sfx " + std::to_string(i);
        sfx.push_back("SoundManager/" + name);
        children.push_back(
            {{"name", name}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
    }
    return {{"name", "SoundManager"},
            {"components",
             {{{"type", "SoundManager"}, {"aSBackGround", "SoundManager/Music"}, {"aS_Sfx", sfx}}}},
            {"children", children}};
}

/// A solid block on a layer, given by its centre and size (a static collider).
inline nlohmann::json BlockObject(const std::string& name, eng::Vec2 centre, eng::Vec2 size,
                                  const std::string& layer) {
    return {{"name", name},
            {"layer", layer},
            {"position", {centre.x, centre.y}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y}}}}}};
}

/// An instance of a shipped template whose component of type `kind` gets the fields given.
inline nlohmann::json TemplateInstance(const std::string& path, const std::string& kind,
                                       const std::string& name, eng::Vec2 at,
                                       nlohmann::json fields) {
    nlohmann::json component = {{"type", kind}};
    component.update(fields);
    return {{"template", path},
            {"name", name},
            {"position", {at.x, at.y}},
            {"components", {component}}};
}

/// Fills a field of a component exactly as scene data does.
inline void SetField(eng::SceneLoader& loader, eng::Component* c, const std::string& field,
                     const nlohmann::json& value) {
    const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(c->TypeName());
    ASSERT_NE(info, nullptr) << c->TypeName();
    const eng::FieldInfo* f = info->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    eng::LoadContext ctx(loader, "test");
    f->read(c, value, ctx);
}

}  // namespace gametest
