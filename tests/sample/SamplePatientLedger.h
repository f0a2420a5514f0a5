#pragma once
// The professional sample clinic's patient ledgers and repeat prescriptions,
// held in memory: each patient of the sample register gets a few finished
// visits of the past months with their bills and payments (a patient
// registered while the service runs starts with none), the balance follows
// the ledger, a repeat adds a visit of today with its bill (and payment), and
// payments entered or corrected on the ledger are kept. It is the clinic's
// one book of accounts: the payment desk's bills and payments and the
// booking fees are written here too, and every balance is read from it.
#include "StandInService.h"
#include "json/Json.h"

#include <QString>
#include <optional>
#include <set>
#include <string>

class SamplePatientLedger {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of the ledger's or the repeat's (for
    // a patient of the register); nothing otherwise.
    std::optional<Answer> answer(const QString& path, const json::Json& body);

    // The register's patients, the start-up lists (payment methods) and the
    // finished visits whose first one the sample visits start from; set once.
    void attach(const json::Json* patients, const json::Json* records, const json::Json* finishedVisits);
    // A patient registered now: no history of earlier visits.
    void startEmpty(const std::string& patientId) { m_seeded.insert(patientId); m_new.insert(patientId); }
    bool isNew(const std::string& patientId) const { return m_new.count(patientId) > 0; }
    // The balance of any patient: positive when he owes, negative in advance.
    double balance(const std::string& patientId);
    // Keeps a transaction as the client sends it ("amount" and
    // "transactionTime" as numbers or texts, "paymentMethod" an id), for the
    // visit `appointId` when it belongs to one, under `id` when given; an
    // adjustable booking fee waits for the bill of its visit. Returns the
    // stored document.
    json::Json record(const std::string& patientId, const json::Json& sent, const char* source,
        const std::string& appointId = {}, const std::string& id = {}, bool adjustableBookingFee = false);
    // One line of a bill, as the desks send it and the ledger keeps it.
    static json::Json billLine(const std::string& title, double amount, const char* symbol = "PLUS", const std::string& remarks = {});
    // A visit of `prescriber` billed and paid in full at the desk on `day`
    // (at `time`, "HHmmss" digits): the bill of `lines` (their "PLUS"
    // amounts less their "MINUS" ones) and its payment by `methodId`.
    void recordPaidBill(const std::string& patientId, const std::string& visitId, const std::string& prescriber,
        const std::string& day, int time, const json::Json& lines, const std::string& methodId);
    // The bill of `visitId` took the adjustable booking fee `bookingId` off:
    // the fee is used up (a debit of its amount, so the ledger still adds up).
    void useBookingFee(const std::string& patientId, const std::string& bookingId, const std::string& visitId);
    // The answer of "customize/getPatientBalance": the balance, the charge the
    // patient's next visit is due (a first consultation, a visit within the
    // type's validity days, or a re-consultation after them) and, when
    // "bookingTransactionId" is asked, that booking fee; an adjustable fee not
    // yet used is left out of the balance, as the bill takes it off.
    // `patientType` is the patient's charges record when the caller knows it.
    Answer balanceAnswer(const json::Json& body, const json::Json* patientType = nullptr);
    // A visit finished elsewhere (the consultation) joins the patient's visits.
    void addVisit(const json::Json& visit);
    // The stored transaction with this id, or null.
    const json::Json* findTransaction(const std::string& id) const;
    // A patient by id: the register's, else the one a visit of the ledger
    // carries; null when neither knows him.
    const json::Json* patient(const std::string& patientId) const;

    // What is kept (for tests).
    const json::Json& transactions() const { return m_transactions; }
    const json::Json& visits() const { return m_visits; }

private:
    void prepare(const std::string& patientId);
    const json::Json* patientOf(const std::string& id, const json::Json& patients) const;
    void seed(const json::Json& patient, int index, const json::Json& visitTemplate);
    std::string nextId(qint64 secsSinceEpoch);
    json::Json paymentMethod(const std::string& id) const;
    double balanceOf(const std::string& patientId) const;
    json::Json transaction(const std::string& patientId, const std::string& day, int time, double amount,
        const std::string& remarks, const char* type, const char* source, const std::string& methodId,
        json::Json lines);
    Answer listTransactions(const json::Json& body) const;
    Answer lastVisits(const json::Json& body) const;
    Answer repeat(const json::Json& body);
    Answer insert(const json::Json& body);
    Answer update(const json::Json& body);

    json::Json m_transactions = json::Json::array();
    json::Json m_visits = json::Json::array();
    json::Json m_methods = json::Json::array(); // the clinic's payment methods
    std::set<std::string> m_seeded;            // patients whose history exists
    std::set<std::string> m_new;               // patients registered while the service runs
    const json::Json* m_patients = nullptr;
    const json::Json* m_records = nullptr;
    const json::Json* m_finished = nullptr;
    int m_counter = 0;
};
