#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ScopedEnvironment.h"

namespace trovine {
namespace {

using testing::ScopedEnvironmentVariable;

// The test machine has no sound server or device: every call must come back at once,
// without a report, whatever it is asked to play.
TEST(PlaySoundFile, SilentlyDoesNothingWithoutASoundDevice) {
    const ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/pulse");
    const auto start = std::chrono::steady_clock::now();
    PlaySoundFile("Trovine_EOL", TROVINE_DING_WAV);
    PlaySoundFile("Trovine_EOL", "/nonexistent/Ding.wav");
    PlaySoundFile("Trovine_EOL", "");
    PlaySoundFile("", "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace trovine
