#pragma once
// A small clinic service held in memory, answering on a StandInService, so
// that a person can try the client on this machine and tests can sign in,
// sign up and reset passwords over real HTTP.
//
//   StandInService service;
//   SampleClinic clinic;
//   clinic.install(service);   // the clinic must outlive the handler
//   service.start(8750);
//
// Two sample clinics exist from the start, one of each edition, each with
// one staff member whose user contact is the clinic's master contact. Sign-in
// issues an unsigned token ("_id", "newDbName", "isV2", "iat"); signed-in
// requests are served only with a token that this clinic issued and has not
// logged out, and get the start-up answers of the token's edition from
// tests/fixtures/standin. Everything lives in memory and ends with the object.
#include "SamplePatientLedger.h"
#include "SamplePaymentsRegister.h"
#include "SampleV1Masters.h"
#include "SampleDeskLists.h"
#include "SampleV2Desk.h"
#include "SampleHostile.h"
#include "SampleSlip.h"
#include "StandInService.h"
#include "json/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class SampleClinic : public QObject {
    Q_OBJECT
public:
    // A sign-in of one sample clinic, as the program and the README list it.
    struct Account {
        QString clinicName;
        bool isV2 = false;
        QString countryCode; // "91"
        QString regContact;  // the master contact
        QString userContact;
        QString password;
        QString staffId;
        QString dbName;
    };

    // Reads the start-up answers of both editions; a missing fixture stops
    // the program with its name, a fixture that is not JSON throws.
    explicit SampleClinic(QObject* parent = nullptr);

    // Answers every request of `service` from now on.
    void install(StandInService& service);
    // The answer to one request.
    StandInService::Answer handle(const StandInService::Request& request);
    // From now on every answer's text comes in hostile variants (see
    // SampleHostile), with pictures pointing at 127.0.0.2:`trapPort`.
    void setHostile(quint16 trapPort);
    bool isHostile() const { return m_hostile.has_value(); }

    // The sample clinics' sign-ins (professional first).
    const QList<Account>& sampleAccounts() const { return m_accounts; }
    // The clock the bookings judge by (which slots have passed): the real
    // one, or `now` from here on, standing still, for walks and tests that
    // must not depend on the hour they run at. An invalid value gives the
    // real clock back.
    void setNow(const QDateTime& now) { m_now = now; }
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); }
    // Sundays are off. Walks that book or check in today open today, since
    // the program's "today" is the real date and they may run on a Sunday.
    void openToday();
    // The paths answered, without the edition's base.
    static QStringList preSignInPaths();
    static QStringList signedInPaths();

    // A one-page PDF (A4) of a few lines of text, the first as its heading.
    static QByteArray samplePdf(const QStringList& lines);
    // The answer of "share/getPdf" holding the PDF's bytes.
    static json::Json pdfAnswer(const QByteArray& pdf, const std::string& message);

signals:
    // A one-time code was issued ("sign-up" or "password reset") for the
    // master contact `contact`.
    void oneTimeCodeIssued(const QString& purpose, const QString& contact, const QString& code);

private:
    struct Staff {
        QString id;
        QString contact;
        QByteArray salt;
        QByteArray passwordDigest; // empty: no password set yet
    };
    struct Clinic {
        QString name;
        QString dbName;
        bool isV2 = true;
        QString countryCode;
        QString regContact;
        std::vector<Staff> staff;
    };
    struct Code {
        QString code;
        QString countryCode;
        QString regContact;
        QDateTime expires;
        int triesLeft = 0;
    };
    struct Session {
        qsizetype clinic = -1;
        QString staffId;
    };
    using Answer = StandInService::Answer;

    Answer plainAnswer(const StandInService::Request& request);
    std::optional<SampleHostile> m_hostile;

    Answer signIn(const json::Json& body);
    Answer createOtp(const json::Json& body);
    Answer signUp(const json::Json& body);
    Answer createForgotOtp(const json::Json& body);
    Answer saveForgotPassword(const json::Json& body);
    Answer changePassword(const Session& session, const json::Json& body);
    Answer startUpAnswer(bool isV2, const QString& path, const json::Json& body) const;
    // The v2 frame's requests: the day's finished visits of the right drawer.
    std::optional<Answer> frameAnswer(const QString& path, const json::Json& body) const;
    // The v1 frame and home page (SampleV1Frame.cpp): the day's figures, the
    // visit graph, the shared board, the "Prescribed" notifications and the
    // rendered PDFs. Nothing when the request is not one of theirs.
    std::optional<Answer> v1FrameAnswer(const QString& path, const json::Json& body);
    // The v2 home and share screen (SampleV2Home.cpp): the day's totals and
    // visit graph, the shared board's save (kept in memory) and the rendered
    // slips and transactions. Nothing when the request is not one of theirs.
    std::optional<Answer> v2HomeAnswer(const QString& path, const json::Json& body);
    // The consultation (SampleV2Consult.cpp): the cabin entry, balance,
    // patient type, history, written pages and reports, profile link and the
    // save, kept in memory. Nothing when the request is not one of theirs.
    std::optional<Answer> v2ConsultAnswer(const QString& path, const json::Json& body);
    // The consultation's type-ahead vocabularies (rubrics, medicines, times);
    // nothing for another kind.
    std::optional<Answer> v2ConsultTypeData(const QString& path, const json::Json& body);
    json::Json& consultPatient(const QString& patientId);
    // A patient's media and timeline (SamplePatientMedia.cpp), kept with the
    // consultation's. Nothing when the request is not one of theirs.
    std::optional<Answer> v2PatientMediaAnswer(const QString& path, const json::Json& body);
    // The v2 patient register (SampleV2Patients.cpp): its pages and search,
    // the "Direct" guard, the medical information and the saves, kept in
    // memory. Nothing when the request is not one of theirs.
    std::optional<Answer> v2PatientsAnswer(const QString& path, const QByteArray& method, const json::Json& body);
    json::Json m_v2Patients;
    SamplePatientLedger m_patientLedger; // the clinic's one ledger: every bill, payment and balance
    // One clinic: the desks write to the ledger, and a visit that a desk
    // changes is changed in the bookings, the consultations and the ledger.
    void linkV2Books();
    void followV2Visit(const json::Json& visit);
    // A visit the consultation finished goes to the payment desk and the
    // patient's history.
    void finishV2Visit(const json::Json& visit);
    // A visit of the clinic by id, wherever it is held; null when none is.
    const json::Json* v2Visit(const std::string& id) const;
    // The document "share/getPdf" renders: a visit's medicine slip or
    // payment slip (its bill and payments from the ledger), or a ledger
    // entry's account transaction; nothing when the record is not held.
    std::optional<SampleSlip> v2Slip(const QString& entity, const QString& entityId);
    // The bookings (SampleV2Booking.cpp): the slots of a day, a patient's
    // visits, the saves of bookings and check-ins, the day's OPD and
    // checked-in lists and the removal of a check-in, kept in memory.
    std::optional<Answer> v2BookingAnswer(const QString& path, const QByteArray& method, const json::Json& body);
    void ensureV2Visits();
    json::Json m_v2Visits;
    int m_v2VisitCounter = 0;
    // The cabin waiting list, upcoming bookings and tentative follow-ups
    // (SampleCabinLists.cpp). Nothing when the request is not one of theirs.
    std::optional<Answer> v2CabinListsAnswer(const QString& path, const json::Json& body);
    json::Json m_v2CabinDone; // the doctor's finished visits of today
    // The calendar, weekly schedules and patient series (SampleV2Schedule.cpp),
    // kept in memory. Nothing when the request is not one of theirs.
    std::optional<Answer> v2ScheduleAnswer(const QString& path, const json::Json& body);
    void ensureV2Setup();
    json::Json m_v2Setup;
    int m_v2SetupIds = 0;
    // The masters (SampleV2Masters.cpp): appointment types, payment methods,
    // patient tags, medicine types, staff and access levels listed and saved,
    // and the start-up lists that follow them. Nothing when not one of theirs.
    std::optional<Answer> v2MastersAnswer(const QString& path, const QByteArray& method, const json::Json& body);
    void loadV2Masters();
    json::Json m_v2Masters; // record lists by model
    int m_v2MasterIds = 0;
    // The business settings (SampleV2Settings.cpp): the business record's
    // updates by dotted path and the charges per patient type, kept in
    // memory. Nothing when the request is not one of theirs.
    std::optional<Answer> v2SettingsAnswer(const QString& path, const json::Json& body);
    void loadV1Frame();
    // A visit of the standard clinic by id, wherever it is held; null when none is.
    const json::Json* v1Visit(const std::string& id) const;
    // The document "share/getPdf" renders: a visit's medicine slip or
    // payment slip (its entries in the member's ledger), or a ledger entry's
    // account transaction; nothing when the record is not held.
    std::optional<SampleSlip> v1Slip(const json::Json& body) const;
    // The v1 register and enquiries (SampleV1Register.cpp): members and
    // enquiries listed, searched and paged, registrations, member edits,
    // enquiry deletes, type-ahead values and medical information.
    std::optional<Answer> v1RegisterAnswer(const QString& path, const json::Json& body);
    // Uploads to "general/media/<folder>" ({"fileName", base64 "fileData"}),
    // kept in memory and served again under the media address.
    Answer storeMedia(const json::Json& body);
    QHash<QString, QByteArray> m_media; // by file name
    std::optional<Answer> v1RegisterRecords(const QString& path, const json::Json& body);
    void loadV1Register();
    json::Json memberFromBody(json::Json member, const json::Json& values);
    // A master record of the standard clinic by its id (a payment method, a
    // patient category), as the client's lists offer it; null when none.
    json::Json v1Master(const QString& model, const json::Json& id) const;
    // The visit charges and cost per day of a member's patient type, from the
    // clinic's charges, as the service sets them when the type changes.
    void setV1TypeCharges(json::Json& member) const;
    // The member pages, follow-ups, uploads and business saves of the
    // standard clinic (SampleV1Member.cpp). Nothing when not one of theirs.
    std::optional<Answer> v1MemberAnswer(const QString& path, const json::Json& body);
    Answer v1MediaUpload(const StandInService::Request& request, const QString& path);
    void ensureV1Member(const QString& memberId);
    // The cabin queue and the prescription (SampleV1Rx.cpp). Nothing when not one of theirs.
    std::optional<Answer> v1RxAnswer(const QString& path, const json::Json& body);
    // The edit of a saved prescription (SampleV1Edit.cpp). Nothing when not one of its requests.
    std::optional<Answer> v1EditAnswer(const QString& path, const json::Json& body);
    QString v1NewId(const QDateTime& created = {});
    // The check-ins, the clinic OPD queue, the OPD register and the repeats
    // of a prescription (SampleV1CheckIn.cpp). Nothing when not one of theirs.
    std::optional<Answer> v1CheckInAnswer(const QString& path, const json::Json& body);
    void loadV1CheckIn();
    // Books a visit of the member in the OPD queue (a check-in of today takes
    // the day's next token); the visit.
    json::Json addV1Visit(const json::Json& member, const QString& cabin, const QString& category, const QString& status,
        const QString& day, const QString& time, const QString& checkIn, bool caseApp, bool tele);
    // The OPD queue: visits booked, waiting, checked in or with the doctor.
    // The check-in desk and the cabin both read and change it.
    json::Json m_v1Queue = json::Json::array();
    json::Json m_v1Collections = json::Json::array(); // payments received, with their members
    // The payment and pharmacy desks and the print list (SampleV1Desks.cpp). Nothing when not one of theirs.
    std::optional<Answer> v1DeskAnswer(const QString& path, const json::Json& body);
    void loadV1Desks();
    // An entry of a member's ledger as the service stores what the payment
    // desk sends (`sent`: "debitData" or "creditData1"): dated today, its
    // payment method embedded, kept for `visit`, whose payment slip shows it.
    json::Json v1DeskEntry(const json::Json& sent, const json::Json& visit);

    Clinic* findClinic(const QString& countryCode, const QString& regContact);
    static Staff* findStaff(Clinic& clinic, const QString& id, const QString& contact = {});
    static void setPassword(Staff& staff, const QString& password);
    static bool checkPassword(const Staff& staff, const QString& password);
    Code issueCode(const QString& countryCode, const QString& regContact);
    // Checks `entered` against the code kept for the staff id; a wrong entry
    // uses up a try. The code stays until `consume`.
    static bool verifyCode(QHash<QString, Code>& codes, const QString& staffId, const QString& countryCode,
        const QString& regContact, const QString& entered);
    QString issueToken(qsizetype clinic, const QString& staffId);

    QDateTime m_now; // invalid: the real clock
    bool m_openToday = false;
    std::vector<Clinic> m_clinics;
    QList<Account> m_accounts;
    QHash<QString, Code> m_signUpCodes; // by the new owner's staff id
    QHash<QString, Code> m_resetCodes;  // by staff id
    QHash<QString, Session> m_sessions; // by token
    int m_signUps = 0;

    struct Edition {
        json::Json version, staff, records, business, releaseNote, lists;
        json::Json finishedVisits; // dated "TODAY"
    };
    Edition m_v1, m_v2;
    json::Json m_v1Visits; // today's visits of the standard clinic
    json::Json m_v1Members, m_v1Enquiries, m_v1Medical; // the register (medical records by member id)
    int m_v1NextFile = 0;
    SampleV2Desk m_v2Desk; // the payment and pharmacy desks (SampleV2Desk.cpp)
    SampleDeskLists m_deskLists; // prints, pending payments, templates, quick notes (SampleDeskLists.cpp)
    SamplePaymentsRegister m_v2Payments; // the payments register (SamplePaymentsRegister.cpp)
    json::Json m_consult;  // consultation patients, visits and media by patient
    // Each member's visits, ledger and pictures, made when first asked for.
    json::Json m_v1MemberVisits = json::Json::array();
    json::Json m_v1Ledger = json::Json::array();
    json::Json m_v1Media = json::Json::array();
    QSet<QString> m_v1MemberSeen;
    int m_v1IdCounter = 0;
    SampleV1Masters m_v1Masters; // the standard clinic's masters (SampleV1Masters.cpp)
};
