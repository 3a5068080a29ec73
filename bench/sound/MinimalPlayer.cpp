// The least a program needs to play a tune through SDL2_mixer: the device
// opened as the game opens it (44.1 kHz, 16-bit stereo, 2048 frames), the
// rendering loaded and looped, nothing else. What the game costs while its
// start tune plays is compared with this.
//   minimal_player <tune.ogg> <seconds>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: minimal_player <tune.ogg> <seconds>\n", stderr);
        return 2;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::fprintf(stderr, "minimal_player: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Music* tune = Mix_LoadMUS(argv[1]);
    if (!tune || Mix_PlayMusic(tune, -1) != 0) {
        std::fprintf(stderr, "minimal_player: %s\n", Mix_GetError());
        return 1;
    }
    std::puts("at-rest");
    std::fflush(stdout);
    SDL_Delay(static_cast<Uint32>(std::atoi(argv[2])) * 1000);
    Mix_HaltMusic();
    Mix_FreeMusic(tune);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
