// What SDL2_mixer costs to decode a tune's rendering while the game rests:
// the process's CPU time with the device open and silent, then while it plays
// the file over and over, each for the same stretch, on SDL's dummy driver
// (which plays in real time into nothing). It took the format of the
// renderings: Ogg Vorbis and Ogg Opus of the same tune, one after the other.
//
//   SDL_AUDIODRIVER=dummy build/bench/sound/tune_decode_bench a.ogg [b.opus ...] [--seconds N]
#include "AudioDevice.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

using namespace kwolte;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Share of one core the process used over `seconds` of wall time.
double share(double seconds)
{
    const double before = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 100.0 * (cpuSeconds() - before) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 30;
    std::vector<const char*> files;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--seconds") == 0 && k + 1 < argc)
            seconds = std::atof(argv[++k]);
        else
            files.push_back(argv[k]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: tune_decode_bench file... [--seconds N]\n");
        return 2;
    }
    AudioDevice device;
    if (!device.ready()) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    std::printf("device open, nothing playing: %.3f %% of one core over %.0f s\n", share(seconds), seconds);
    for (const char* file : files) {
        Mix_Music* music = Mix_LoadMUS(file);
        if (!music || Mix_PlayMusic(music, -1) != 0) {
            std::fprintf(stderr, "%s does not play: %s\n", file, Mix_GetError());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));  // past the start
        std::printf("playing %s: %.3f %% of one core over %.0f s\n", file, share(seconds), seconds);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    return 0;
}
