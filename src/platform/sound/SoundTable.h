#pragma once
// What the sound module gives the program (see sound/NotifySound.h).
class QObject;

namespace sound {

struct Table {
    // A sound effect of the sound system, owned by `parent`.
    QObject* (*makeEffect)(QObject* parent);
    bool (*hasAudioOutput)();
};

} // namespace sound

#define QUELVO_SOUND_MODULE "quelvo_sound"
#define QUELVO_SOUND_ENTRY "quelvoSoundTable"
