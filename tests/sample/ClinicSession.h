#pragma once
// The real program against the sample clinic served over HTTP on 127.0.0.1,
// with both containers in a fresh folder: what the walks through the sample
// clinic set up and take down, and the steps they share.
#include "AppFixture.h"
#include "SampleClinic.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class ClinicSession {
public:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<SampleClinic> clinic;
    std::unique_ptr<ScreenDriver> d;
    // Runs before the clinic answers a request (another desk, a failure).
    std::function<std::optional<StandInService::Answer>(const StandInService::Request&)> before;

    // The containers, the sample clinic served (after `before`), the
    // program pointed at it; false when one of them could not be opened.
    bool openClinic();
    // The warnings the program logged (empty without a program), then
    // everything closed.
    QStringList closeClinic();

    // Starts the program as it starts for a user, at its first route.
    void startProgram();
    // From the walkthrough to the sign-in page, typing `account` and signing
    // in; true once the workspace's `home` is shown.
    bool signIn(const SampleClinic::Account& account, const QString& home);

    QString route() const { return d->router().currentRoute(); }
    bool reach(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs);
    // Clears a text field, then types `text` into it.
    bool typeFresh(const QString& name, const QString& text);
};
