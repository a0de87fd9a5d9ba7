/*
 * Keeps one process-wide pointer to the installed output, without owning it.
 */
#include "platform/audio/AudioOutput.h"

namespace {
AudioOutput* g_output = nullptr;
}  // namespace

void AudioOutput::Install(AudioOutput* output) { g_output = output; }
AudioOutput* AudioOutput::Current() { return g_output; }
