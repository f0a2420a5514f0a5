/*
 * Hands each request to an effect object made by a module that is loaded on demand, and reads that
 * object only through property and method names. The effect's status and playing changes come back
 * as this object's own signals, and a change to Error also raises loadFailed. Without the module
 * or the effect, reads give empty, false or Error values and writes do nothing.
 */
#include "sound/NotifySound.h"

#include "framework/LazyModule.h"
#include "sound/SoundTable.h"

namespace {

const sound::Table* table()
{
    static const sound::Table* const loaded = lazyModule::table<sound::Table>(QUELVO_SOUND_MODULE, QUELVO_SOUND_ENTRY);
    return loaded;
}

} // namespace

NotifySound::NotifySound(QObject* parent) : QObject(parent)
{
    if (const sound::Table* t = table())
        m_effect = t->makeEffect(this);
    if (m_effect) {
        connect(m_effect, SIGNAL(statusChanged()), this, SIGNAL(statusChanged()));
        connect(m_effect, SIGNAL(playingChanged()), this, SIGNAL(playingChanged()));
        connect(this, &NotifySound::statusChanged, this, [this] {
            if (status() == Error)
                emit loadFailed();
        });
    }
}

QUrl NotifySound::source() const
{
    return m_effect ? m_effect->property("source").toUrl() : QUrl();
}

void NotifySound::setSource(const QUrl& url)
{
    if (m_effect)
        m_effect->setProperty("source", url);
}

NotifySound::Status NotifySound::status() const
{
    if (!m_effect)
        return Error;
    const int s = m_effect->property("status").toInt();
    // A number outside Null to Error, such as 7, counts as Error, so callers never get a value the
    // enum lacks.
    return s >= Null && s <= Error ? Status(s) : Error;
}

bool NotifySound::isPlaying() const
{
    return m_effect && m_effect->property("playing").toBool();
}

void NotifySound::play()
{
    if (m_effect)
        QMetaObject::invokeMethod(m_effect, "play");
}

bool NotifySound::playSource(const QUrl& url)
{
    if (source() != url)
        setSource(url);
    if (status() == Error)
        return false;
    play();
    return true;
}

bool NotifySound::hasAudioOutput()
{
    const sound::Table* t = table();
    return t && t->hasAudioOutput();
}
