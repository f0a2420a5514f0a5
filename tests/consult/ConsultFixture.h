#pragma once
// The consultation's controller in the real shell against the stand-in
// service: storage in a temporary folder, the settings pointed at the
// stand-in, the app-wide state with a clinic's medicine types, templates,
// charges and staff, a signed-in token, and the routes the screen is opened
// from and returns to. The stand-in answers the consultation's requests with
// realistic documents unless a test queues its own answer.
#include "ScreenDriver.h"
#include "StandInService.h"
#include "dynamicFiles/globalStateController.h"
#include "json/Json.h"
#include "dynamicFiles/otherPrescription/OtherPrescriptionController.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include <QHash>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <memory>

class ConsultFixture {
public:
    static inline const QString home = QStringLiteral("/home-screen");
    static inline const QString waiting = QStringLiteral("/v2-dashboard/cabin-waiting");
    static inline const QString otherRoute = QStringLiteral("/v2-dashboard/all-patients/other-prescription");
    static inline const QString historyRoute = QStringLiteral("/v2-dashboard/all-patients/patient-prescriptions");

    // The consultation shows its real view (set before start); otherwise a
    // stand-in view that only holds the controller.
    bool realViews = false;

    bool start();
    void stop();
    // No toasts, no scripts, no requests, the default clinic and answers, the
    // route `home`, no links opened.
    void reset();

    ScreenDriver& driver() { return *m_driver; }
    StandInService& service() { return m_service; }
    GlobalStateController& state() { return *m_state; }
    QStringList toastTexts();
    Router& router() { return m_driver->router(); }

    // The controller while the route is open.
    CabinPrescriptionController* cabin();
    OtherPrescriptionController* other();
    // Opens the edit of a saved prescription and waits for the opening.
    OtherPrescriptionController* openOther(const QVariantMap& arguments);
    // Arguments of the edit opened from a patient's prescription history.
    static QVariantMap fromHistory(bool withParent = true);
    // Opens the consultation and waits for the opening to end.
    CabinPrescriptionController* open(const QVariantMap& arguments);
    // Arguments of a visit from the waiting list / the patient register.
    static QVariantMap fromWaiting(const QString& appointId = QStringLiteral("6660a1b2c3d4e5f607182932"));
    static QVariantMap fromRegister();

    // The documents the default answers are built from (tests change them
    // before opening).
    json::Json patientInfo;  // "patientInfo" of the cabin entry
    json::Json currentVisit; // "currentAppointmentInfo" (null: none)
    json::Json lastVisit;    // "lastAppointInfo" (null: first visit)
    json::Json balance;      // "data" of the balance answer
    QStringList suggestions; // the type-ahead answer
    static QString apiPath(const QString& path);
    // Queues the answer to the next request of a data path.
    void next(const QString& path, const StandInService::Answer& answer);
    QList<json::Json> bodies(const QString& path);
    // The "general/getAll" bodies of one model and entry type ("" for visits).
    QList<json::Json> listBodies(const QString& entryType);
    // A list answer holding `docs`.
    static json::Json page(const json::Json& docs, bool hasNextPage = false, int nextPage = 0);

    // Links handed to the browser.
    QList<QUrl> openedLinks;

private:
    QTemporaryDir m_dir;
    StandInService m_service;
    std::unique_ptr<ScreenDriver> m_driver;
    GlobalStateController* m_state = nullptr;
    QHash<QString, std::deque<StandInService::Answer>> m_next;
    QObject* m_linkCatcher = nullptr;
};

// Receives the links the desktop would open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    explicit LinkCatcher(QList<QUrl>* sink) : m_sink(sink) {}
public slots:
    void open(const QUrl& url) { m_sink->append(url); }
private:
    QList<QUrl>* m_sink;
};
