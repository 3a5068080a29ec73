// soundgen: makes the sound effects and the background tunes of data/Geluid.
//
//     soundgen <folder>
//
// Everything is synthesised or written out here, so running it again gives the
// same files byte for byte.

#include "Effects.h"
#include "Tunes.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        bool ok = true;
        const struct {
            const char* name;
            soundgen::WavFile wav;
        } effects[] = {{"goed.wav", soundgen::goedChime()}, {"fout.wav", soundgen::foutOops()}};
        for (const auto& e : effects) {
            ok = e.wav.write(folder + "/" + e.name) && ok;
            std::printf("%-16s %5.2f s\n", e.name, e.wav.seconds());
        }
        for (soundgen::Tune& tune : soundgen::allTunes()) {
            ok = tune.midi.write(folder + "/" + tune.file) && ok;
            std::printf("%-16s %5.1f s  %s\n", tune.file.c_str(), tune.midi.seconds(), tune.title.c_str());
        }
        if (!ok) {
            std::fprintf(stderr, "soundgen: could not write everything to %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
