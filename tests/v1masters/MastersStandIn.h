#pragma once
// The standard-edition stand-in with the sample clinic's masters behind it:
// start-up answers from V1StandIn, the masters' requests answered by
// SampleV1Masters, and a path that can be made to fail once.
#include "SampleV1Masters.h"
#include "V1StandIn.h"

#include <QHash>

class MastersStandIn {
public:
    MastersStandIn();
    bool start();

    // The bodies sent to a v1 path, oldest first; with `model`, only those
    // of that "useModel".
    QList<json::Json> bodies(const QString& path, const QString& model = {}) const;
    // The methods of the requests to a path.
    QStringList methods(const QString& path) const;
    int count(const QString& path) const { return int(v1.requests(path).size()); }

    // The next request to `path` gets `answer` instead.
    void failNext(const QString& path, StandInService::Answer answer) { m_failures.insert(path, answer); }

    V1StandIn v1;
    SampleV1Masters masters;

private:
    QHash<QString, StandInService::Answer> m_failures;
};
