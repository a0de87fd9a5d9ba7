/*
 * Holds the sound files in the content folder to what SoundBuilder generates, and the generated
 * clips to some basic acoustic rules. One test compares file and builder sample by sample, one
 * looks at the ends of the clips, and the last loads the folder into the AudioClip registry as
 * named clips. Changing the builder therefore means regenerating the files too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "content/audio/SoundBuilder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Wav.h"

namespace {
// An unset and an empty variable both fall back to "content" under the working directory.
std::filesystem::path Content() {
    const char* env = std::getenv("HYDRANT_CONTENT");
    return env && *env ? env : "content";
}
}  // namespace

// The committed files are what the builder makes (regenerate with tools/sounds after a change).
TEST(SoundBuilder, CommittedClipsAreTheBuildersOutput) {
    const auto clips = SoundBuilder::Build();
    std::set<std::string> names;
    for (const SoundBuilder::Clip& clip : clips) {
        SCOPED_TRACE(clip.name);
        names.insert(clip.name);
        std::string error;
        const auto file = Wav::ReadFile(Content() / "audio" / (clip.name + ".wav"), error);
        ASSERT_TRUE(file) << error << " (run build/tools/sounds/sounds content)";
        EXPECT_EQ(file->frequency, SoundBuilder::kFrequency);
        // Equal lengths are required first because the loop below indexes both sample arrays with
        // one counter.
        ASSERT_EQ(file->samples.size(), clip.samples.size());
        float worst = 0, peak = 0;
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            worst = std::max(worst, std::fabs(file->samples[i] - clip.samples[i]));
            peak = std::max(peak, std::fabs(clip.samples[i]));
        }
        // Rounding to 16 bits moves a sample by up to half a step, 0.5 / 32767. The limit of one
        // and a half steps also accepts a file written by truncation.
        EXPECT_LE(worst, 1.5f / 32767) << "within a step of 16 bits";
        EXPECT_GT(peak, 0.05f) << "audible";
        EXPECT_LT(peak, 1.0f) << "not clipped";
    }
    // Comparing whole sets catches an extra clip as well as a missing one, so a new sound must be
    // added here.
    EXPECT_EQ(names, (std::set<std::string>{"EngineIdle", "EngineThrottle", "StartEngine", "Siren", "Horn", "Indicator",
                                            "Rain", "RainInCar"}));
}

// A loop's last sample runs into its first, and a one-shot starts and ends near silence.
TEST(SoundBuilder, LoopsJoinAndOneShotsEndQuietly) {
    for (const SoundBuilder::Clip& clip : SoundBuilder::Build()) {
        SCOPED_TRACE(clip.name);
        ASSERT_GT(clip.samples.size(), 100u);
        const float first = clip.samples.front(), last = clip.samples.back();
        if (clip.loop) {
            // The step across the join is no bigger than the clip's own steps.
            float biggest = 0;
            for (std::size_t i = 1; i < clip.samples.size(); ++i)
                biggest = std::max(biggest, std::fabs(clip.samples[i] - clip.samples[i - 1]));
            // The one percent is slack for rounding: with a biggest step of 0.02 the join may be
            // 0.0202.
            EXPECT_LE(std::fabs(first - last), biggest * 1.01f);
        } else {
            EXPECT_LT(std::fabs(first), 0.01f);
            EXPECT_LT(std::fabs(last), 0.01f);
        }
    }
}

TEST(SoundBuilder, TheGameReadsTheClipsByName) {
    // The registry is shared by the whole process, so it is emptied first to count only this
    // folder and again afterwards for the tests that follow.
    AudioClip::ClearRegistry();
    EXPECT_EQ(AudioClip::LoadFolder(Content() / "audio"), static_cast<int>(SoundBuilder::Build().size()));
    ASSERT_TRUE(AudioClip::IsRegistered("Siren"));
    EXPECT_NEAR(AudioClip::Find("Siren")->length, 4.0f, 1e-4);
    AudioClip::ClearRegistry();
}
