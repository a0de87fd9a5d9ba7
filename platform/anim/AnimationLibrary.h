#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

// The authored animation of the game: clips (`clips/*.json`) and controllers
// (`controllers/*.json`) of one folder, read once and looked up by name. A file that cannot
// be read or is not a valid clip or controller logs one error line and is left out; the
// rest still loads.
class AnimationLibrary {
public:
    // Reads the folder; returns how many files were refused.
    int Load(const std::filesystem::path& folder);
    // Adds a clip or controller read from JSON text; false (with a log line naming `source`)
    // when it is refused.
    bool AddClipJson(std::string_view text, std::string_view source);
    bool AddControllerJson(std::string_view text, std::string_view source);
    void AddClip(std::shared_ptr<AnimationClip> clip);

    std::shared_ptr<AnimationClip> Clip(std::string_view name) const;
    std::shared_ptr<AnimatorController> Controller(std::string_view name) const;
    std::size_t clipCount() const { return _clips.size(); }
    std::size_t controllerCount() const { return _controllers.size(); }

    // The game's library: `anim/` of the content folder, loaded on first use.
    static AnimationLibrary& Content(const std::filesystem::path& contentFolder);

private:
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> _clips;
    std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> _controllers;
};
