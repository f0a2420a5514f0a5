#pragma once
// What every v1 screen test on the sample clinic holds and asks: fresh
// storage, the sample clinic served on the stand-in, the program signed in as
// the standard clinic's owner, the toasts it showed, the requests it sent,
// and screenshots when QUELVO_SHOTS names a folder (QUELVO_SHOT_SIZE "WxH").
#include "ClinicSession.h"
#include "json/Json.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class V1SampleScreenTest : public QObject, public ClinicSession {
public:
    using Answer = StandInService::Answer;
    static inline const QString v1Api = QStringLiteral("/zorvikHub/_api/");

protected:
    QStringList toasts;
    // The screenshots' file names: "<prefix><n>-<width>-<name>.png".
    QString shotPrefix;

    // A test's start: fresh storage and the sample clinic on a listening
    // stand-in, the program's settings pointed at it.
    bool begin();
    // A test's end: everything dropped; the warnings the program logged.
    QStringList end();
    // Signs in as the standard sample clinic's owner and starts the program
    // at the home page, the window `width` x 860 unless QUELVO_SHOT_SIZE says.
    // The clinic has read this version's release note before, as on any
    // ordinary day: the note comes seconds after the home page, and over a
    // slow machine it would land on whatever dialog the test has open.
    void signInAndStart(int width = 1280);

    // Bodies sent to a v1 path, oldest first; of one model when given.
    QList<json::Json> bodies(const QString& path, const QString& model = {}) const;
    void snap(const QString& name);

private:
    int m_shot = 0;
};
