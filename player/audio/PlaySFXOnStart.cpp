/*
 * Requests its sound with its own transform as parent, so the sound moves along.
 */
#include "player/audio/PlaySFXOnStart.h"

#include "player/audio/GlobalAudioPlayer.h"

KL_REGISTER(PlaySFXOnStart);

void PlaySFXOnStart::Start() {
  GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().Position(), &transform());
}
