// Whether this machine can play sound at all, asked before opening an audio device: with no sound card
// and no sound server, SDL's ALSA driver fails after printing a page of noise to the terminal, so that
// case is told apart first (the caller then mixes silently).
#pragma once

namespace engine {

// True only when there is surely no output: no sound card and no sound server (and SDL_AUDIODRIVER
// unset: a driver the user chose is always tried). A browser always has one: sound starts on the first
// touch.
bool NoSoundOutputAtAll();

}  // namespace engine
