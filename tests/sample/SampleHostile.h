#pragma once
// The hostile mode of the sample clinic: every answer's text, on its way out,
// is replaced in turn by text that a careless or hostile clinic user could
// have stored: markup that fetches a picture from a trap address, bold and
// link markup, 100 KB and 1 MB strings, control characters with a
// right-to-left override, replaced invalid UTF-8 and, in rich-text fields,
// Delta documents nested 100,000 levels. Ids, dates, enumerations, phone
// numbers, file names and versions stay as they are, so that every screen
// still opens and can be walked.
//
//   SampleHostile hostile(trapPort);   // the picture address is http://127.0.0.2:<trapPort>/x.png
//   answer = hostile.apply(path, answer);
#include "StandInService.h"

#include <QString>
#include <string>

class SampleHostile {
public:
    explicit SampleHostile(quint16 trapPort);

    // The answer with its text replaced; answers that are not JSON, failures
    // (their message is what the client acts on) and the sign-in family
    // (tokens) pass unchanged.
    StandInService::Answer apply(const QString& path, StandInService::Answer answer) const;

    // The picture address that no client may fetch.
    QString trapUrl() const;
    // How deep the hostile Delta documents nest.
    static constexpr int deltaDepth = 100000;

private:
    quint16 m_trapPort;
};
