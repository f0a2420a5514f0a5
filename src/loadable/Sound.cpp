// The sound module: the sound system's effect player, behind the program's
// notification sound. Loaded on first use, so start-up does not load the
// sound libraries.
#include "sound/SoundTable.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

namespace {

QObject* makeEffect(QObject* parent)
{
    return new QSoundEffect(parent);
}

bool hasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace

extern "C" Q_DECL_EXPORT const sound::Table* quelvoSoundTable()
{
    static const sound::Table table{&makeEffect, &hasAudioOutput};
    return &table;
}
