// Writes the game's animation clips (content/anim/GameClips) as JSON into
// <content>/anim/clips/, one file per clip. Run after changing a builder:
//   build/tools/animclips/animclips content
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/anim/GameClips.h"
#include "platform/json/JsonDict.h"
#include "platform/json/JsonWriter.h"

// Returns 2 on a wrong argument count, 1 at the first clip that cannot be written, with the files
// written before it left in place, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: animclips CONTENT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "anim" / "clips";
    // The error code keeps this call from throwing and is not read: a folder that could not be
    // made shows up as a failed stream at the first clip.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int written = 0;
    for (const auto& clip : game_clips::All()) {
        const auto path = folder / (clip->name + ".json");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << JsonWriter::Write(clip->ToJson(), true) << "\n";
        if (!out) {
            std::fprintf(stderr, "animclips: cannot write %s\n", path.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("animclips: %d clips written to %s\n", written, folder.string().c_str());
    return 0;
}
