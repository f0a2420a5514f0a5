#pragma once
// The real program signed in to a professional clinic with its state loaded,
// against a stand-in service that answers the home's requests, for the
// screen tests of the v2 home, form page and share screen.
#include "AppFixture.h"
#include "TestData.h"

#include "framework/ToastCenter.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QQuickWindow>
#include <QtTest>

namespace v2screens {

using json::Json;
using Answer = StandInService::Answer;

inline const QString api = QStringLiteral("/zorvikHubPro/_api/");

GlobalStateController& gs();

// The totals of "customize/dashboardData": eight days of visits from
// 1 March 2024, counts 10, 11, ... unless given.
Json dashboardAnswer(double allPayments = 45250.5, std::vector<int> counts = {});

// The business record of the sample start-up answers, with its board switch.
Json businessAnswer(bool boardEnabled = true);

// A refusal that the REST client only shows as a toast.
Answer refused();

class Session {
public:
    QTemporaryDir dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<ScreenDriver> d;
    QStringList toasts;

    // The program with a professional session and the clinic data loaded;
    // the service answers every request with {"message": "ok"} until a test
    // scripts it (the home's totals and business record are scripted here).
    bool start(const Answer& dashboard = Answer::json(dashboardAnswer()), const Json& business = businessAnswer());

    // Ends the session; the warnings seen, QtPdf's harmless note on setting
    // a document source left out.
    QStringList stop();

    void script(const QString& path, Answer answer, const QByteArray& method = "POST");
    QList<Json> bodies(const QString& path) const;
    QString route() const { return d->router().currentRoute(); }
    bool reach(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs);
    // The arguments a navigation handed to `location`, taken the moment it is
    // reached: the screen may leave again (for instance when the stand-in does
    // not answer its own requests) while the driver settles. Empty on timeout.
    QVariantMap argumentsOnReaching(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs);
    bool visible(const QString& name) const;
    void resize(int width, int height);
    // Answers the open confirmation.
    bool confirm(bool ok);
};

} // namespace v2screens
