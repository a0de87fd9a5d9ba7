/*
 * Turns JSON text into clips and controllers and keeps them in two maps by name. Load lists the
 * files of each subfolder, reads their text and passes it to AddClipJson or AddControllerJson,
 * which parse, check for a duplicate name and store. Controllers resolve clip names through this
 * library's own map, so their clips must be added first.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/json/JsonDict.h"
#include "platform/json/JsonReader.h"

namespace {
// The result is false in every case, so a caller can log and fail in one return.
bool Refuse(std::string_view source, const std::string& why) {
    Log::Error("Animation: " + std::string(source) + ": " + why);
    return false;
}

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list rather than an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting settles which of two files defining the same name is
    // kept, namely the first.
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    // A directory whose name ends in .json is turned away here.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

bool AnimationLibrary::AddClipJson(std::string_view text, std::string_view source) {
    std::string error;
    auto json = JsonReader::ParseDict(text, &error);
    if (!json) return Refuse(source, "not a JSON object (" + error + ")");
    auto clip = AnimationClip::FromJson(*json, error);
    if (!clip) return Refuse(source, error);
    // A second definition is refused here, whereas AddClip replaces the first.
    if (_clips.count(clip->name)) return Refuse(source, "clip '" + clip->name + "' defined twice");
    AddClip(std::move(clip));
    return true;
}

bool AnimationLibrary::AddControllerJson(std::string_view text, std::string_view source) {
    std::string error;
    auto json = JsonReader::ParseDict(text, &error);
    if (!json) return Refuse(source, "not a JSON object (" + error + ")");
    auto controller = AnimatorController::FromJson(
        *json, [this](std::string_view name) { return Clip(name); }, error);
    if (!controller) return Refuse(source, "controller: " + error);
    if (_controllers.count(controller->name))
        return Refuse(source, "controller '" + controller->name + "' defined twice");
    _controllers[controller->name] = std::move(controller);
    return true;
}

void AnimationLibrary::AddClip(std::shared_ptr<AnimationClip> clip) {
    // Null is ignored. The name is read before the assignment empties the pointer, since std::move
    // by itself moves nothing. Holders of a replaced clip keep their old one alive.
    if (clip) _clips[clip->name] = std::move(clip);
}

// Adds to what is already held; nothing is cleared first.
int AnimationLibrary::Load(const std::filesystem::path& folder) {
    int refused = 0;
    // Clips first: controllers name them.
    for (const char* kind : {"clips", "controllers"}) {
        const bool clips = std::string_view(kind) == "clips";
        for (const auto& file : JsonFiles(folder / kind)) {
            std::string text;
            const std::string source = std::string(kind) + "/" + file.filename().string();
            if (!ReadText(file, text)) {
                Refuse(source, "cannot be read");
                ++refused;
                continue;
            }
            if (!(clips ? AddClipJson(text, source) : AddControllerJson(text, source))) ++refused;
        }
    }
    return refused;
}

std::shared_ptr<AnimationClip> AnimationLibrary::Clip(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

std::shared_ptr<AnimatorController> AnimationLibrary::Controller(std::string_view name) const {
    auto it = _controllers.find(name);
    return it == _controllers.end() ? nullptr : it->second;
}

AnimationLibrary& AnimationLibrary::Content(const std::filesystem::path& contentFolder) {
    // Allocated once and not deleted, and map nodes do not move, so returned references stay valid
    // as further folders are added. The path is the key as written: two spellings of one folder
    // load twice.
    static std::map<std::filesystem::path, AnimationLibrary>* libraries =
        new std::map<std::filesystem::path, AnimationLibrary>();
    auto it = libraries->find(contentFolder);
    if (it == libraries->end()) {
        it = libraries->emplace(contentFolder, AnimationLibrary()).first;
        it->second.Load(contentFolder / "anim");
    }
    return it->second;
}
