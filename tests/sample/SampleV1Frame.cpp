// The sample standard clinic's frame and home page: figures of the day, the
// visits of the last eight days, the shared board (changes kept in memory),
// today's checked-out visits for the "Prescribed" tab, and the rendered slips
// and transactions of its visits and ledger.
#include "SampleClinic.h"

#include "TestData.h"

#include <QDate>
#include <QTime>

namespace {

using Answer = StandInService::Answer;

// One row of the table below; loadV1Frame lays it over a fixture visit, which supplies the
// remaining fields.
struct Visit {
    const char* name;
    const char* favourOf;
    const char* favourName;
    const char* district;
    const char* regNo;
    const char* entryType;
    bool tCheckIn;
    const char* cabinOut;
};

// Today's finished visits, the latest first.
const Visit todaysVisits[] = {
    {"Gurpreet Kaur Sandhu", "W/O", "Harjit Singh Sandhu", "Ludhiana", "B-512", "case", false, "13:05"},
    {"Rakesh Kumar Sharma", "S/O", "Om Prakash Sharma", "Jalandhar", "A-1187", "en", true, "12:41"},
    {"Simran Kaur", "D/O", "Balwinder Singh", "Moga", "A-1192", "topd", false, "12:18"},
    {"Amit Verma", "S/O", "Suresh Verma", "Ludhiana", "C-143", "repeat", false, "11:52"},
    {"Sunita Devi", "W/O", "Ram Lal", "Fatehgarh Sahib", "B-498", "en", false, "11:20"},
    {"Harjinder Singh Gill", "S/O", "Kartar Singh Gill", "Ludhiana", "N-907", "old", true, "10:47"},
};

// Visits per day over the last eight days, today last.
const int visitCounts[] = {34, 41, 29, 0, 38, 45, 31, 22};

// Gives an empty string for a missing key or a value that isn't text, so numbers such as a numeric
// amount need their own reading, as in amountOf.
QString field(const json::Json& body, const char* key)
{
    const json::Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

} // namespace

// Writes a one-page PDF by hand: first the text stream, then the five objects, then the table of
// their byte offsets. The first line is the title in 20 point, the others follow in 12 point.
// Nothing wraps or starts a new page, so the lines have to fit.
QByteArray SampleClinic::samplePdf(const QStringList& lines)
{
    QByteArray content = "BT /F1 20 Tf 56 780 Td 26 TL\n";
    bool first = true;
    for (QString line : lines) {
        // The backslash goes first; done last, it would double the ones just put before the
        // brackets. "a(b)" becomes "a\(b\)". Unescaped, a lone bracket would upset the end of the
        // PDF string.
        line.replace(u'\\', QStringLiteral("\\\\")).replace(u'(', QStringLiteral("\\(")).replace(u')', QStringLiteral("\\)"));
        content += (first ? "(" : "T* (") + line.toLatin1() + ") Tj\n";
        if (first) {
            // Sets the smaller font and the 18 point step before the next T* moves down, so the
            // lines stand at 780, 762, 744 and so on.
            content += "/F1 12 Tf 18 TL\n";
            first = false;
        }
    }
    content += "ET\n";
    // An object's number is its place in this list plus one, and references such as "4 0 R" are
    // written out by hand, so reordering the list breaks them. The content must be complete here
    // because /Length states its size.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at its "N 0 obj" line. The header has
        // 9 bytes, so object 1 starts at 9; it takes 49 bytes, which puts object 2 at 58.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the objects, 6 for 5, because entry 0 is the head of the free
    // list.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the ten padded digits and the space before the
    // line end: 9 is written as 0000000009.
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Wraps the bytes in the JSON form that a Node.js Buffer serialises to, an array with one number
// per byte.
json::Json SampleClinic::pdfAnswer(const QByteArray& pdf, const std::string& message)
{
    json::Json bytes = json::Json::array();
    for (const char c : pdf)
        bytes.push_back(int(quint8(c)));
    // Through quint8 the bytes above came out as 0 to 255; a signed char would have turned 0xE9
    // into -23 instead of 233.
    json::Json data{{"pdfServerBuffer", {{"type", "Buffer"}, {"data", std::move(bytes)}}}};
    return json::Json{{"message", message}, {"data", std::move(data)}};
}

// Rebuilds m_v1Visits from scratch, one visit per table row, each a copy of the fixture's first
// appointment with the row's values on top. The fixture therefore needs at least one entry.
void SampleClinic::loadV1Frame()
{
    const json::Json base = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    m_v1Visits = json::Json::array();
    int n = 0;
    for (const Visit& v : todaysVisits) {
        json::Json a = base;
        ++n;
        // Three digits complete the 21 characters of each prefix to a 24-digit id. Row 1 gets a
        // visit ending in a001 and a patient ending in b001, so the ids stay the same from run to
        // run.
        const std::string suffix = QString::number(n).rightJustified(3, u'0').toStdString();
        a["_id"] = "65f0a1b2c3d4e5f60718a" + suffix;
        a["patient"]["_id"] = "65f0a1b2c3d4e5f60719b" + suffix;
        a["patient"]["memberName"] = v.name;
        a["patient"]["memberFavourOf"] = v.favourOf;
        a["patient"]["memberFavourName"] = v.favourName;
        a["patient"]["memberDistrict"] = v.district;
        a["patient"]["regNo"] = v.regNo;
        a["patient"]["profileImage"] = "";
        a["entryType"] = v.entryType;
        a["isTCheckIn"] = v.tCheckIn;
        a["appStatus"] = "CHECKOUT";
        a["cabinOut"] = v.cabinOut;
        a["checkInNumber"] = n;
        // The date comes first in the stamp, so readers get the day from its first ten characters.
        a["appointDate"] = (today + QStringLiteral("T00:00:00.000Z")).toStdString();
        m_v1Visits.push_back(std::move(a));
    }
}

// The lists are searched in this order, so a visit held both in the day's list and in the history
// is read from the day's list; v1EditAnswer copies its edit there for that reason to show. An
// empty id matches nothing, not even a visit without an id. The pointer goes into the member lists
// and holds until they change.
const json::Json* SampleClinic::v1Visit(const std::string& id) const
{
    for (const json::Json* list : {&m_v1Visits, &m_v1Queue, &m_v1MemberVisits})
        for (const json::Json& v : *list)
            if (!id.empty() && v.value("_id", std::string()) == id)
                return &v;
    return nullptr;
}

// Fills the clinic's heading first, then branches on selectedType: a ledger entry, or a visit for
// the medicine and payment slips. An unknown type or id gives nullopt, which v1FrameAnswer turns
// into a not-found answer.
std::optional<SampleSlip> SampleClinic::v1Slip(const json::Json& body) const
{
    const json::Json* business = json::member(m_v1.business, "data");
    const json::Json noRecord = json::Json::object();
    // Without a business record the empty object stands in, and the heading's fields come out
    // empty. `record` is a reference, so noRecord has to live as long as it does.
    const json::Json& record = business ? *business : noRecord;
    SampleSlip slip;
    slip.clinic = field(record, "businessName");
    // One arg() call with the four values fills the places in a single pass, so a "%2" within an
    // address isn't taken for a place to fill.
    slip.address = QStringLiteral("%1, %2, %3 %4")
                       .arg(field(record, "address"), field(record, "city"), field(record, "state"), field(record, "pinCode"));
    // The patient as the register holds him now, else as the document carries him.
    const auto setPatient = [&](const std::string& memberId, const json::Json* carried, const QString& name) {
        // Starts from the carried patient and lets a member with the same id replace it. The plain
        // name serves only when neither is there, and then there is no registration number.
        const json::Json* member = carried;
        for (const json::Json& m : m_v1Members)
            if (!memberId.empty() && m.value("_id", std::string()) == memberId)
                member = &m;
        slip.patient = member ? field(*member, "memberName") : name;
        slip.regNo = member ? field(*member, "regNo") : QString();
    };
    // A reference that is a bare id instead of a record has no name to show and gives an empty
    // string.
    const auto nameOf = [](const json::Json& value, const char* key) {
        return value.is_object() ? field(value, key) : QString();
    };
    // The amount may be a number or text: "250.50" gives 250.5, while missing or unreadable text
    // gives 0.
    const auto amountOf = [](const json::Json& e) {
        const json::Json& a = e.value("transAmount", json::Json(0));
        return a.is_number() ? a.get<double>() : field(e, "transAmount").toDouble();
    };
    // A credit is printed as a payment with its method; other entries show their description and
    // amount.
    const auto entryLine = [&](const json::Json& e) {
        return field(e, "transType") == QLatin1String("Credit")
            ? SampleSlip::paid(nameOf(e.value("transPaymentMethod", json::Json()), "methodName"), amountOf(e))
            : field(e, "transDescription") + QStringLiteral(": ") + SampleSlip::money(amountOf(e));
    };
    // The reference may be a full record or just its id, and both lead to the same id. Anything
    // else gives an empty one, which setPatient never matches.
    const auto memberOf = [](const json::Json& doc, const char* key) {
        const json::Json* m = json::member(doc, key);
        return m && m->is_object() ? m->value("_id", std::string()) : m && m->is_string() ? m->get<std::string>() : std::string();
    };
    const QString type = field(body, "selectedType");

    if (type == QLatin1String("transaction")) {
        const std::string id = field(body, "transactionId").toStdString();
        const json::Json* entry = nullptr;
        for (const json::Json& e : m_v1Ledger)
            if (!id.empty() && e.value("_id", std::string()) == id)
                entry = &e;
        if (!entry)
            return std::nullopt;
        slip.title = QStringLiteral("Account Transaction");
        slip.date = QDate::fromString(field(*entry, "transDate").left(10), Qt::ISODate);
        // A ledger entry carries no patient record here, so the fallback is the name sent with the
        // request.
        setPatient(memberOf(*entry, "memberId"), nullptr, field(body, "useName"));
        // The balance is taken from the request, not summed from the ledger; a value that isn't a
        // number prints as 0.
        const json::Json& balance = body.value("nowBalance", json::Json(0));
        slip.lines << field(*entry, "transDescription") << entryLine(*entry)
                   << QStringLiteral("Balance now: ") + SampleSlip::money(balance.is_number() ? balance.get<double>() : 0.0);
        return slip;
    }
    const bool medicine = type == QLatin1String("medicineSlip");
    // Other types never reach the lookup, so they leave by the same exit as a visit that isn't
    // found.
    const json::Json* visit = medicine || type == QLatin1String("paymentSlip") ? v1Visit(field(body, "appId").toStdString()) : nullptr;
    if (!visit)
        return std::nullopt;
    const json::Json* patient = json::member(*visit, "patient");
    // The carried patient is passed on only as an object, since its name and number are read from
    // it; a bare id can still find the member.
    setPatient(memberOf(*visit, "patient"), patient && patient->is_object() ? patient : nullptr, QString());
    slip.date = QDate::fromString(field(*visit, "appointDate").left(10), Qt::ISODate);
    // attendCabin takes precedence; cabin is looked up only while no name has been found.
    for (const char* key : {"attendCabin", "cabin"})
        if (slip.prescriber.isEmpty())
            slip.prescriber = nameOf(v1Master(QStringLiteral("AdminStaff"), visit->value(key, json::Json())), "staffName");
    if (medicine) {
        slip.title = QStringLiteral("Medicine Slip");
        // The cabin's medicine with its potency, the sachets and the vial, each with how to take it.
        const auto line = &SampleSlip::medicine;
        QStringList medicines;
        // The medicine's name decides whether there is a line: a potency or posology without it
        // prints nothing.
        if (const QString cabin = nameOf(visit->value("cabinMedicine", json::Json()), "valueName"); !cabin.isEmpty())
            medicines << line(cabin + u' ' + field(*visit, "cabinPotency"), {nameOf(visit->value("cabinPosology", json::Json()), "valueName")});
        // Blank text counts as no sachets. A count of "6" reads "6 sachets"; an empty count passes
        // an empty string in its place.
        if (const QString sachet = field(*visit, "sachitMedicine"); !sachet.trimmed().isEmpty()) {
            const QString count = field(*visit, "noOfSachit");
            medicines << line(sachet, {count.isEmpty() ? QString() : count + QStringLiteral(" sachets"),
                                         nameOf(visit->value("sachitPosology", json::Json()), "valueName")});
        }
        if (const QString vial = field(*visit, "vialMedicine"); !vial.trimmed().isEmpty())
            medicines << line(vial, {nameOf(visit->value("vialRepeat", json::Json()), "valueName")});
        // v1EditAnswer stores the days as a number, but a visit may also hold them as text, so
        // both are read.
        const json::Json& days = visit->value("vialDays", json::Json(0));
        slip.lines = SampleSlip::prescription(medicines, days.is_number() ? days.get<qint64>() : field(*visit, "vialDays").toLongLong(),
            field(*visit, "appNote"));
        return slip;
    }
    // The visit's bill and payment, as the member's ledger holds them.
    slip.title = QStringLiteral("Payment Slip");
    // Never empty, since v1Visit matched a non-empty id, so ledger entries without an appId can't
    // slip in. Matching entries print in ledger order, and one without a status counts as active.
    const std::string visitId = visit->value("_id", std::string());
    for (const json::Json& e : m_v1Ledger)
        if (e.value("appId", std::string()) == visitId && e.value("status", json::Json(1)) == 1)
            slip.lines << entryLine(e);
    if (slip.lines.isEmpty())
        slip.lines << QStringLiteral("Not paid yet");
    return slip;
}

// Each branch answers one request; nullopt means the path, or its useModel, isn't handled here.
std::optional<StandInService::Answer> SampleClinic::v1FrameAnswer(const QString& path, const json::Json& body)
{
    const QString kind = field(body, "useModel");
    if (path == QLatin1String("custom/dashboardData")) {
        json::Json graph = json::Json::array();
        const QDate today = QDate::currentDate();
        const int days = int(std::size(visitCounts));
        // The offset runs from -7 to 0 for the eight counts: the first, 34, falls seven days back
        // and the last, 22, on today.
        for (int i = 0; i < days; ++i)
            graph.push_back(json::Json{{"date", today.addDays(i - days + 1).toString(Qt::ISODate).toStdString()},
                {"count", visitCounts[i]}});
        // The day's figures follow the clinic's records: registrations,
        // payments taken today and visits still waiting for the doctor.
        const std::string day = today.toString(Qt::ISODate).toStdString();
        // Compares the first ten characters of the stamp, the date part. A missing date gives an
        // empty text and so never counts as today.
        const auto isToday = [&](const json::Json& doc, const char* key) {
            return doc.value(key, std::string()).substr(0, 10) == day && doc.value("status", 1) == 1;
        };
        double payments = 0;
        for (const json::Json& e : m_v1Collections)
            if (isToday(e, "transDate") && e.value("transType", std::string()) == "Credit")
                payments += e.value("transAmount", 0.0);
        // Visits of today with another status, such as those checked out, are left out of the
        // figure.
        int waiting = 0;
        for (const json::Json& v : m_v1Queue) {
            const std::string status = v.value("appStatus", std::string());
            waiting += isToday(v, "appointDate") && (status == "PENDING" || status == "CHECKIN") ? 1 : 0;
        }
        json::Json data = json::Json::object();
        data["allPatients"] = 1270 + m_v1Members.size(); // the files before this sample's own
        data["allPayments"] = payments;
        data["allWaiting"] = waiting;
        data["visitGraph"] = std::move(graph);
        return Answer::json(json::Json{{"message", "Dashboard Data"}, {"data", std::move(data)}});
    }
    if (path == QLatin1String("common/getAll") && kind == QLatin1String("Appointment")) {
        // Only the "Prescribed" query is served: today's checked-out visits.
        const std::string where = json::write(body.value("useWhere", json::Json::object()));
        // The filter isn't evaluated: its JSON text is searched for the status and today's date,
        // wherever they stand in it. A query lacking either gets an empty page, not an error.
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        json::Json docs = json::Json::array();
        if (where.find("CHECKOUT") != std::string::npos && where.find(today) != std::string::npos)
            docs = m_v1Visits;
        json::Json page{{"docs", docs}, {"hasNextPage", false}};
        return Answer::json(json::Json{{"message", "Patient Appointment Info"}, {"data", std::move(page)}});
    }
    if (path == QLatin1String("common/updateOne") && kind == QLatin1String("BusinessInfo")) {
        const json::Json* data = json::member(body, "useData");
        const QString id = field(body, "useUpdateWhere");
        // The id is compared before anything is written, so a wrong one leaves the record
        // untouched.
        if (id != json::toQString(m_v1.business["data"].value("_id", std::string())))
            return Answer::json(json::Json{{"message", "NotAcceptableError: No such business record"}}, 406);
        // Merges key by key: fields that aren't sent keep their value, while a nested value is
        // replaced whole. v1Slip reads the same record, so later slips carry the new heading.
        if (data && data->is_object())
            for (auto it = data->begin(); it != data->end(); ++it)
                m_v1.business["data"][it.key()] = it.value();
        return Answer::json(json::Json{{"message", "Info updated successfully"}, {"data", m_v1.business["data"]}});
    }
    if (path == QLatin1String("share/getPdf")) {
        // The document of the visit or ledger entry asked for, as the clinic holds it now.
        const std::optional<SampleSlip> slip = v1Slip(body);
        return slip ? slip->answer(body)
                    : SampleSlip::notFound(field(body, "selectedType") == QLatin1String("transaction") ? "transaction" : "visit");
    }
    return std::nullopt;
}
