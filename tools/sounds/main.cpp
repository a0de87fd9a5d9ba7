// sounds: writes the game's generated sound clips as WAV files.
//
//   sounds [CONTENT]
//
// CONTENT is the content folder (default: $HYDRANT_CONTENT, else ./content); the clips go to
// CONTENT/audio. Commit them together with a change to the builder.
#include <cstdlib>
#include <filesystem>

#include "content/audio/SoundBuilder.h"

int main(int argc, char** argv) {
    const char* env = std::getenv("HYDRANT_CONTENT");
    const std::filesystem::path content = argc > 1 ? argv[1] : env && *env ? env : "content";
    return SoundBuilder::Write(content / "audio") ? EXIT_SUCCESS : EXIT_FAILURE;
}
