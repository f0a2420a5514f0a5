/*
 * Answers a client's requests as a small clinic service in two editions, keeping its state in
 * memory. The constructor reads the fixture answers and builds one clinic with one staff member
 * for each edition; install() then connects handle() to the service. A request is first sorted by
 * address into media, an edition's API or neither, then the paths used before sign-in are served,
 * and the rest needs a bearer token found among the sessions. After that a chain of handlers is
 * asked in a fixed order, ending in startUpAnswer(), and in hostile mode the finished answer is
 * altered last. One-time codes link the request for a code with the later sign-up or password
 * reset.
 */
#include "SampleClinic.h"

#include "TestData.h"
#include "lockedFiles/appSettings.h"
#include "phone/PhoneNumber.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QDate>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace {

using Answer = StandInService::Answer;

// Sample data of a local stand-in, listed in the README; no client setting.
const QString proPassword = QStringLiteral("sample-pro");
const QString standardPassword = QStringLiteral("sample-std");
const QString proDbName = QStringLiteral("clinic_sanjeevani_01");
const QString standardDbName = QStringLiteral("clinic_shanti_01");

// A code is valid for ten minutes and is dropped at the fifth wrong entry.
constexpr int codeMinutes = 10;
constexpr int codeTries = 5;
// The refusal texts in saveForgotPassword() and changePassword() spell this number out, so they
// have to be changed along with it.
constexpr int minPasswordLength = 6;

// A null payload leaves "data" out of the body altogether instead of sending a null member.
Answer ok(const char* message, json::Json data = nullptr)
{
    json::Json body = json::Json::object();
    body["message"] = message;
    if (!data.is_null())
        body["data"] = std::move(data);
    return Answer::json(body);
}

// The client shows the text after the prefix and keeps the user on the screen.
Answer refuse(const QString& text, int status = 406)
{
    return Answer::json(json::Json{{"message", ("NotAcceptableError: " + text).toStdString()}}, status);
}

// Ends the client's session.
Answer invalidToken()
{
    return Answer::json(json::Json{{"message", "Invalid Token"}}, 401);
}

// Refused in the not-acceptable form too, so that a screen asking for
// something this sample does not hold stays where it is.
Answer notServed(const QString& path)
{
    return refuse(QStringLiteral("The sample service does not serve ") + path, 404);
}

// Missing, non-text and blank members all come back empty, so callers need a single isEmpty() test
// for every kind of absent input.
QString text(const json::Json& body, std::string_view key)
{
    const json::Json* value = json::member(body, key);
    return value && value->is_string() ? json::toQString(value->get<std::string>()).trimmed() : QString();
}

// Not trimmed: a password is taken as typed.
QString rawText(const json::Json& body, std::string_view key)
{
    const json::Json* value = json::member(body, key);
    return value && value->is_string() ? json::toQString(value->get<std::string>()) : QString();
}

// Turns "+91" into "91". Stored codes and looked-up codes both pass through here, so the two
// spellings find the same clinic.
QString dialCode(const QString& code)
{
    return code.startsWith(u'+') ? code.mid(1) : code;
}

QString model(const json::Json& body)
{
    return text(body, "useModel");
}

// The buffer is filled in words of four bytes, so count has to be a multiple of four; a remainder
// would stay uninitialized. The callers here ask for 12 and 16.
QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(out.data()), count / 4);
    return out;
}

// A document id of the service's shape: 24 hexadecimal digits.
QString newId()
{
    return QString::fromLatin1(randomBytes(12).toHex());
}

// A member that must be there, as a strict read.
const json::Json& required(const json::Json& object, const char* key)
{
    // Throws instead of returning a default, so a fixture lacking a needed member shows up at
    // once. The reference points into the object passed in and lives no longer than it.
    const json::Json* value = json::member(object, key);
    if (!value)
        throw json::ReadError(std::string(key) + ": missing");
    return *value;
}

QString requiredText(const json::Json& object, const char* key)
{
    return json::readText(required(object, key), key);
}

json::Json standIn(const char* edition, const char* file)
{
    return testsupport::readFixture(QStringLiteral("standin/%1/%2").arg(QLatin1String(edition), QLatin1String(file)));
}

// Media files ("<segment>/_media/<db>/<folder>/<file>"): every picture is
// the same sample portrait, so that photos named by the sample data show.
bool isMediaPath(const QString& requestPath)
{
    // Both editions' media addresses count, whichever edition the client is signed in to. Only the
    // start of the path is tested; the file name is looked at in plainAnswer().
    const AppSettings& s = AppSettings::current();
    for (const QString& segment : {s.v1Segment, s.v2Segment})
        if (requestPath.startsWith(u'/' + segment + QStringLiteral("/_media/")))
            return true;
    return false;
}

QByteArray samplePortrait()
{
    // Painted and encoded at the first call only; later calls share the same bytes.
    static const QByteArray png = [] {
        QImage image(160, 160, QImage::Format_ARGB32);
        image.fill(QColor(0xB2, 0xDF, 0xDB));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x69, 0x5C));
        p.drawEllipse(QPointF(80, 62), 30, 30);
        // The shoulders: the ellipse reaches from y = 106 down to 230, so the lower edge of the
        // 160-pixel image cuts it off.
        p.drawEllipse(QPointF(80, 168), 58, 62);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

// When isApi is false the other two members keep their defaults and tell nothing about the
// request.
struct Address {
    bool isApi = false;
    bool isV2 = false;
    QString path; // without the edition's base
};

Address address(const QString& requestPath)
{
    const AppSettings& s = AppSettings::current();
    // The base includes the slashes on both sides, so a segment cannot match the beginning of a
    // longer one. With the professional base, "general/getOne" is what remains of
    // "/<segment>/_api/general/getOne".
    for (const bool v2 : {true, false}) {
        const QString base = u'/' + (v2 ? s.v2Segment : s.v1Segment) + QStringLiteral("/_api/");
        if (requestPath.startsWith(base))
            return {true, v2, requestPath.mid(base.size())};
    }
    return {};
}

} // namespace

// The fixtures have to be read before sample() runs, because it takes names, contacts and ids from
// them. A missing member throws, and then no object comes into being.
SampleClinic::SampleClinic(QObject* parent) : QObject(parent)
{
    m_v2.version = standIn("v2", "general_getSoftwareVersion.json");
    m_v2.staff = standIn("v2", "general_getOne_BizStaff.json");
    m_v2.records = standIn("v2", "customize_initialRecords.json");
    m_v2.business = standIn("v2", "general_getOne_BizInfo.json");
    m_v2.releaseNote = standIn("v2", "customize_releaseNote.json");
    m_v2.finishedVisits = standIn("v2", "general_getAll_Prescription.json");
    m_v1.version = standIn("v1", "software_version.json");
    m_v1.staff = standIn("v1", "admin_staff.json");
    m_v1.staff["data"]["accessLevel"]["activityControls"]["allow_prescription_edit"] = true; // the owner corrects prescriptions
    m_v1.lists = standIn("v1", "shared_lists.json");
    m_v1.business = standIn("v1", "business_info.json");
    m_v1.releaseNote = standIn("v1", "release_note.json");

    // The signed-in staff member of the start-up answers is the clinic's one
    // staff member, so the token's "_id" matches what the client then loads.
    const auto sample = [this](const Edition& e, bool isV2, const QString& password, const QString& dbName) {
        const json::Json& business = json::readObject(required(e.business, "data"), "data");
        const json::Json& staff = json::readObject(required(e.staff, "data"), "data");
        Account a;
        a.clinicName = requiredText(business, "businessName");
        a.isV2 = isV2;
        a.countryCode = dialCode(requiredText(business, "countryCode"));
        a.regContact = requiredText(business, "businessContact");
        a.userContact = requiredText(staff, "staffContact");
        a.password = password;
        a.staffId = requiredText(staff, "_id");
        a.dbName = dbName;
        m_accounts.append(a);

        // The clinic is filled from the account's own values, so signing in with the data of an
        // entry in m_accounts finds this clinic and its staff member.
        Clinic c;
        c.name = a.clinicName;
        c.dbName = dbName;
        c.isV2 = isV2;
        c.countryCode = a.countryCode;
        c.regContact = a.regContact;
        Staff s;
        s.id = a.staffId;
        s.contact = a.userContact;
        setPassword(s, password);
        c.staff.push_back(std::move(s));
        m_clinics.push_back(std::move(c));
    };
    // The order gives the professional clinic index 0 and the standard one index 1 in m_clinics.
    // Sessions refer to clinics by that index.
    sample(m_v2, true, proPassword, proDbName);
    sample(m_v1, false, standardPassword, standardDbName);
    loadV1Frame();
    loadV1Register();
    loadV1CheckIn();
    loadV1Desks();
    linkV2Books();
}

// The handler keeps a plain pointer to this object, so the object must live as long as the service
// may call it. It never returns nullopt: unknown requests get a refusal as their answer.
void SampleClinic::install(StandInService& service)
{
    service.setHandler([this](const StandInService::Request& r) -> std::optional<Answer> { return handle(r); });
}

// plainAnswer() uses this list to decide which requests need no token. It tests for each path but
// the last by name and sends what remains to saveForgotPassword(), so a path added here also needs
// its own branch there.
QStringList SampleClinic::preSignInPaths()
{
    return {QStringLiteral("general/getSoftwareVersion"), QStringLiteral("auth/signIn"),
        QStringLiteral("auth/createOtp"), QStringLiteral("auth/signUp"), QStringLiteral("auth/createForgotOtp"),
        QStringLiteral("auth/saveForgotPassword")};
}

StandInService::Answer SampleClinic::storeMedia(const json::Json& body)
{
    const json::Json* name = json::member(body, "fileName");
    const json::Json* data = json::member(body, "fileData");
    if (!name || !name->is_string() || !data || !data->is_string())
        return refuse(QStringLiteral("fileName and fileData are required"));
    const QString fileName = json::toQString(name->get<std::string>());
    // A stored name is one path segment of the media address.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.startsWith(u'.'))
        return refuse(QStringLiteral("Invalid file name"));
    // fromBase64() skips characters outside its alphabet by default, so damaged input is not
    // refused as such; only content that decodes to nothing is.
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(data->get<std::string>()));
    if (bytes.isEmpty())
        return refuse(QStringLiteral("The file is empty"));
    // The key is the bare file name. The folder in the request plays no part, so a second upload
    // under the same name replaces the first.
    m_media.insert(fileName, bytes);
    return ok("File uploaded successfully", name->get<std::string>());
}

// These entries are text for a reader, mixing paths with remarks. The routing does not compare
// requests with them as it does with preSignInPaths(), so a new handler works without an entry but
// is then not listed.
QStringList SampleClinic::signedInPaths()
{
    return {QStringLiteral("auth/logOut"), QStringLiteral("auth/changePassword"),
        QStringLiteral("both: general/media/<folder> (uploads, served again under the media address)"),
        QStringLiteral("professional: general/getOne (BizStaff, BizInfo), customize/initialRecords, "
                       "customize/releaseNote, general/getAll (Prescription: the day's finished visits), "
                       "customize/dashboardData, general/updateOne (BizInfo), customize/updatePreClinicCharges, "
                       "share/getPdf"),
        QStringLiteral("professional desks: general/getAll (Prescription waiting for payment or pharmacy), "
                       "customize/getPatientBalance, customize/prescriptionPayment, general/updateOne "
                       "(Prescription: isPharmacyDone), customize/clearPharmacy, customize/getPayments, "
                       "general/updateOne (Transaction)"),
        QStringLiteral("professional cabin lists: customize/getWaitingList, customize/upcomingAppointments, customize/tentativeAppointments"),
        QStringLiteral("professional masters: general/getAll, general/insertOne, general/updateOne (AppointmentType, "
                       "SingleValue, MedicineType, BizStaff, BizAccessLevel)"),
        QStringLiteral("standard: common/getOne (AdminStaff, BusinessInfo), common/getMultipleAll, "
                       "custom/releaseNote, custom/dashboardData, common/getAll (Appointment), "
                       "common/updateOne (BusinessInfo), share/getPdf, common/getAll (MemberInfo, MemberEnquiry), "
                       "common/typeData, common/getOne (MedicalRecord), custom/updateMedicalInfo, "
                       "custom/saveNewMember, common/updateOne (MemberInfo, MemberEnquiry)"),
        QStringLiteral("standard member pages: common/getAll (Appointment of a patient, MemberMedia, MemberTransaction), "
                       "common/insertOne (MemberMedia), common/insertOne/fetchOne (MemberTransaction), common/updateOne "
                       "(MemberMedia, MemberTransaction), custom/tentativeAppointments, general/media/<folder>"),
        QStringLiteral("standard masters: common/getAll, getOne, insertOne and updateOne of AdminStaff, "
                       "AccessLevel, ClinicCalendar, PaymentMethod, MedicineInfo, PatientCategory, ChronicSeries, "
                       "Clipboard and GeneralNote; custom/markClipboard, custom/saveCalendar"),
        QStringLiteral("standard check-ins and day books: common/getAll (Appointment: the OPD queue), common/getOne "
                       "(Appointment), common/updateOne (Appointment), custom/patientCheckIn, custom/giveCaseApp, "
                       "custom/getPayments, custom/getPatientBalance, custom/repeatPrescription"),
        QStringLiteral("standard desks: common/getAll (Appointment: payment, pharmacy and print lists), "
                       "custom/prescriptionPayment, common/updateOne (Appointment), custom/clearPharmacy")};
}

// From this call on every answer goes through the hostile step, refusals included. A second call
// replaces the earlier setting with the new port.
void SampleClinic::setHostile(quint16 trapPort)
{
    m_hostile.emplace(trapPort);
}

// The standard masters are given the date as it stands at the moment of this call.
void SampleClinic::openToday()
{
    m_openToday = true;
    m_v1Masters.openDay(QDate::currentDate());
}

StandInService::Answer SampleClinic::handle(const StandInService::Request& request)
{
    Answer answer = plainAnswer(request);
    // The hostile step is given the path without the edition's base. For a request outside the
    // API, such as a picture, that path is empty.
    if (m_hostile)
        answer = m_hostile->apply(address(request.path).path, std::move(answer));
    return answer;
}

// The order of the checks matters: media is served without a token, the body is read before any
// handler sees it, and the handlers run only for a session of the right edition.
StandInService::Answer SampleClinic::plainAnswer(const StandInService::Request& request)
{
    const Address at = address(request.path);
    if (!at.isApi && isMediaPath(request.path)) {
        // The last path segment is the key under which uploads are stored. A name that was not
        // uploaded yields empty bytes and gets the sample portrait.
        const QByteArray stored = m_media.value(request.path.section(u'/', -1));
        if (stored.isEmpty())
            return Answer::text(samplePortrait(), 200, "image/png");
        // The type is told from the first bytes and not from the file name; whatever does not
        // start as a PNG is announced as JPEG.
        const bool png = stored.startsWith("\x89PNG");
        return Answer::text(stored, 200, png ? "image/png" : "image/jpeg");
    }
    if (!at.isApi)
        return notServed(request.path);
    // Branches off before the body is parsed, because this handler is given the raw request and a
    // body other than a JSON object would be refused below.
    if (!at.isV2 && at.path.startsWith(QLatin1String("general/media/")))
        return v1MediaUpload(request, at.path);

    // A request without a body counts as an empty object. Everything after this block can rely on
    // body being an object, whatever the client sent.
    json::Json body = json::Json::object();
    if (!request.body.trimmed().isEmpty()) {
        try {
            body = request.json();
        } catch (const std::exception&) {
            return refuse(QStringLiteral("The request body is not JSON"));
        }
        if (!body.is_object())
            return refuse(QStringLiteral("The request body is not a JSON object"));
    }

    // Sent before sign-in, always to the professional edition's base.
    if (preSignInPaths().contains(at.path)) {
        if (!at.isV2)
            return notServed(at.path);
        if (at.path == QLatin1String("general/getSoftwareVersion"))
            return Answer::json(m_v2.version);
        if (at.path == QLatin1String("auth/signIn"))
            return signIn(body);
        if (at.path == QLatin1String("auth/createOtp"))
            return createOtp(body);
        if (at.path == QLatin1String("auth/signUp"))
            return signUp(body);
        if (at.path == QLatin1String("auth/createForgotOtp"))
            return createForgotOtp(body);
        return saveForgotPassword(body);
    }

    // Lower-casing serves only the comparison of the scheme word. The token is cut from the
    // original header, since its upper and lower case letters differ in meaning.
    const QByteArray authorization = request.header("authorization").value_or(QByteArray());
    const QByteArray bearer = "bearer ";
    if (!authorization.toLower().startsWith(bearer))
        return invalidToken();
    const QString token = QString::fromLatin1(authorization.mid(bearer.size()).trimmed());
    const auto session = m_sessions.constFind(token);
    if (session == m_sessions.constEnd())
        return invalidToken();
    // The session holds an index and not a pointer, because a sign-up appends to m_clinics and may
    // move its elements.
    const Clinic& clinic = m_clinics[size_t(session->clinic)];
    // A token works only under the base of its own edition; under the other one the path is
    // answered as not served, and the session remains.
    if (clinic.isV2 != at.isV2)
        return notServed(at.path);

    // The iterator held in session is no longer valid after the removal, so nothing may read it
    // between here and the return.
    if (at.path == QLatin1String("auth/logOut")) {
        m_sessions.remove(token);
        return ok("Logged out successfully");
    }
    if (at.path == QLatin1String("auth/changePassword"))
        return changePassword(*session, body);
    // Only professional uploads get this far, as those of the standard edition were handed to
    // v1MediaUpload() above.
    if (at.path.startsWith(QLatin1String("general/media/")))
        return storeMedia(body);
    // A confirmed release note is remembered: the business record keeps the
    // version, so the note is not shown again.
    if (at.path == QLatin1String(at.isV2 ? "customize/releaseNote" : "custom/releaseNote"))
        if (const json::Json* version = json::member(body, "softVersion"); version && version->is_string())
            (at.isV2 ? m_v2 : m_v1).business["data"]["softVersion"] = *version;
    // Storing the confirmed version above does not answer the request, so it still runs through
    // the chain. A handler returns nullopt for what it does not take, and the first one with an
    // answer wins, so moving a handler can change who replies to a path that two of them accept.
    if (at.isV2) {
        if (std::optional<Answer> answer = v2ConsultTypeData(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = v2PatientMediaAnswer(at.path, body))
            return *answer;
        // The first finished visit is passed along here and to m_v2Desk. The at(0) is evaluated
        // for each professional request that comes this far, so the fixture must hold at least one
        // visit or it throws.
        if (std::optional<Answer> answer = m_deskLists.answer(at.path, body, m_v2Desk, m_v2.finishedVisits["data"]["docs"].at(0)))
            return *answer;
        if (std::optional<Answer> answer = m_patientLedger.answer(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = m_v2Payments.answer(at.path, request.method, body, m_v2Desk))
            return *answer;
        if (std::optional<Answer> answer = m_v2Desk.answer(at.path, body, m_v2.finishedVisits["data"]["docs"].at(0)))
            return *answer;
        if (std::optional<Answer> answer = v2ScheduleAnswer(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = v2MastersAnswer(at.path, request.method, body))
            return *answer;
        if (std::optional<Answer> answer = v2PatientsAnswer(at.path, request.method, body))
            return *answer;
        if (std::optional<Answer> answer = v2BookingAnswer(at.path, request.method, body))
            return *answer;
        // For a visit entering the cabin or being saved, this handler only records the change and
        // passes. It therefore has to stay ahead of the handler that replies to those paths.
        if (std::optional<Answer> answer = v2CabinListsAnswer(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = v2ConsultAnswer(at.path, body))
            return *answer;
        // frameAnswer() takes every general/getAll for Prescription that reaches it, so handlers
        // that want some of those requests must come before it.
        if (std::optional<Answer> answer = frameAnswer(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = v2SettingsAnswer(at.path, body))
            return *answer;
        if (std::optional<Answer> answer = v2HomeAnswer(at.path, body))
            return *answer;
    } else if (std::optional<Answer> edit = v1EditAnswer(at.path, body)) {
        // Before the desks: a corrected prescription is not a new visit for them.
        return *edit;
    } else if (std::optional<Answer> desk = v1DeskAnswer(at.path, body)) {
        return *desk;
    } else if (std::optional<Answer> checkIn = v1CheckInAnswer(at.path, body)) {
        return *checkIn;
    } else if (std::optional<Answer> rx = v1RxAnswer(at.path, body)) {
        return *rx;
    } else if (std::optional<Answer> masters = m_v1Masters.answer(at.path, body)) {
        return *masters;
    } else if (std::optional<Answer> member = v1MemberAnswer(at.path, body)) {
        return *member;
    } else if (std::optional<Answer> frame = v1FrameAnswer(at.path, body)) {
        return *frame;
    } else if (std::optional<Answer> patients = v1RegisterAnswer(at.path, body)) {
        return *patients;
    }
    // The end of the chain for both editions: a fixture answer, or the refusal for a path that
    // nobody took.
    return startUpAnswer(at.isV2, at.path, body);
}

// Returns the loaded fixtures as they now stand. The business record thus carries the softVersion
// that plainAnswer() stored when a release note was confirmed.
StandInService::Answer SampleClinic::startUpAnswer(bool isV2, const QString& path, const json::Json& body) const
{
    if (isV2) {
        if (path == QLatin1String("customize/initialRecords"))
            return Answer::json(m_v2.records);
        if (path == QLatin1String("customize/releaseNote"))
            return Answer::json(m_v2.releaseNote);
        if (path == QLatin1String("general/getOne") && model(body) == QLatin1String("BizStaff"))
            return Answer::json(m_v2.staff);
        if (path == QLatin1String("general/getOne") && model(body) == QLatin1String("BizInfo"))
            return Answer::json(m_v2.business);
    } else {
        if (path == QLatin1String("common/getMultipleAll"))
            return Answer::json(m_v1.lists);
        if (path == QLatin1String("custom/releaseNote"))
            return Answer::json(m_v1.releaseNote);
        if (path == QLatin1String("common/getOne") && model(body) == QLatin1String("AdminStaff"))
            return Answer::json(m_v1.staff);
        if (path == QLatin1String("common/getOne") && model(body) == QLatin1String("BusinessInfo"))
            return Answer::json(m_v1.business);
    }
    // The model is added to the refusal because many requests share one path: an unknown record
    // reads "general/getOne (<model>)" and not just the path.
    const QString what = model(body);
    return notServed(what.isEmpty() ? path : path + QStringLiteral(" (") + what + u')');
}

std::optional<StandInService::Answer> SampleClinic::frameAnswer(const QString& path, const json::Json& body) const
{
    if (path != QLatin1String("general/getAll") || model(body) != QLatin1String("Prescription"))
        return std::nullopt;
    const json::Json* where = json::member(body, "useWhere");
    // A named empty object lets filter be a plain reference in both cases, without copying the
    // client's conditions.
    const json::Json noFilter = json::Json::object();
    const json::Json& filter = where && where->is_object() ? *where : noFilter;
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // The visits are the day's: their "TODAY" becomes the date of the request.
    const auto dated = [&](const json::Json& value) {
        // Only a leading "TODAY" is replaced, and the rest of the text, such as a time after it,
        // is kept. Other values pass unchanged.
        std::string t = value.get<std::string>();
        if (t.rfind("TODAY", 0) == 0)
            t.replace(0, 5, today);
        return t;
    };
    json::Json docs = json::Json::array();
    // Each visit is taken by copy, so the fixture keeps its "TODAY" and a request made after
    // midnight gets the new date. All four members must be there, as at() throws otherwise.
    for (json::Json visit : json::readObject(required(m_v2.finishedVisits, "data"), "data").at("docs")) {
        for (const char* key : {"appDate", "checkIn", "cabinIn", "cabinOut"})
            visit[key] = dated(visit.at(key));
        // The filter is applied after the dates are set, so a condition on today's date can match.
        // Every condition must equal the visit's member exactly, a missing member fails it, and an
        // empty filter keeps all visits.
        bool keep = true;
        for (const auto& [key, wanted] : filter.items()) {
            const json::Json* have = json::member(visit, key);
            keep = keep && have && *have == wanted;
        }
        if (keep)
            docs.push_back(std::move(visit));
    }
    // Newest check-out first, as the drawer asks.
    std::stable_sort(docs.begin(), docs.end(), [](const json::Json& a, const json::Json& b) {
        return a.at("cabinOut").get<std::string>() > b.at("cabinOut").get<std::string>();
    });
    json::Json data = json::Json::object();
    // The count is taken before the list is moved away; afterwards docs would no longer hold the
    // rows.
    data["totalDocs"] = docs.size();
    data["docs"] = std::move(docs);
    data["hasNextPage"] = false;
    return ok("Patient Appointment Info fetched", std::move(data));
}

// ---- sign-in, sign-up, passwords ------------------------------------------------

StandInService::Answer SampleClinic::signIn(const json::Json& body)
{
    // An empty id is passed to findStaff(), so the person is found by contact alone. The clinic
    // has to be found first, since the same contact may exist in several clinics.
    Clinic* clinic = findClinic(text(body, "countryCode"), text(body, "regContact"));
    Staff* staff = clinic ? findStaff(*clinic, {}, text(body, "loginUserName")) : nullptr;
    // Asked before the password check, which would also fail here but give the general refusal. A
    // clinic fresh from signUp() is in this state.
    if (staff && staff->passwordDigest.isEmpty())
        return refuse(QStringLiteral("No password is set yet: use \"Forgot Password?\" to set one"));
    if (!staff || !checkPassword(*staff, rawText(body, "loginPassword")))
        return refuse(QStringLiteral("Invalid contact or password"));
    // The pointer's distance from the start of m_clinics is the index that the session keeps.
    return ok("Login successful", issueToken(clinic - m_clinics.data(), staff->id).toStdString());
}

StandInService::Answer SampleClinic::createOtp(const json::Json& body)
{
    const QString countryCode = dialCode(text(body, "countryCode"));
    const QString regContact = text(body, "regContact");
    if (!phone::isMobileNumber(countryCode, regContact))
        return refuse(QStringLiteral("Invalid mobile number"));
    // Tested before a code is issued, and again in signUp(), because another sign-up may have
    // registered the contact in the meantime.
    if (findClinic(countryCode, regContact))
        return refuse(QStringLiteral("A clinic is already registered with this contact"));
    // A new request replaces an earlier one for the same contact.
    m_signUpCodes.removeIf([&](const QHash<QString, Code>::iterator it) {
        return it->countryCode == countryCode && it->regContact == regContact;
    });
    // This id is the key of the code and later becomes the owner's staff id. As it is new each
    // time, inserting would not replace an older code, which is why those are removed above by
    // contact.
    const QString staffId = newId();
    const Code code = issueCode(countryCode, regContact);
    m_signUpCodes.insert(staffId, code);
    emit oneTimeCodeIssued(QStringLiteral("sign-up"), u'+' + countryCode + u' ' + regContact, code.code);
    return ok("OTP sent on WhatsApp", json::Json{{"otp", code.code.toStdString()}, {"_id", staffId.toStdString()}});
}

StandInService::Answer SampleClinic::signUp(const json::Json& body)
{
    const QString staffId = text(body, "staffId");
    const QString countryCode = dialCode(text(body, "countryCode"));
    const QString regContact = text(body, "regContact");
    if (!verifyCode(m_signUpCodes, staffId, countryCode, regContact, text(body, "otp")))
        return refuse(QStringLiteral("Invalid or expired OTP"));
    // A missing field is refused while the code is still stored, so the client can complete the
    // form and send the same code again.
    for (const char* key : {"businessName", "businessEmail", "businessAddress", "businessState", "businessCountry"}) {
        if (text(body, key).isEmpty())
            return refuse(QLatin1String(key) + QStringLiteral(" is required"));
    }
    if (findClinic(countryCode, regContact))
        return refuse(QStringLiteral("A clinic is already registered with this contact"));
    // The code is used up only once every check has passed.
    m_signUpCodes.remove(staffId);

    // The owner signs in with the master contact as user contact, once a
    // password is set through the forgotten-password flow.
    Clinic c;
    c.name = text(body, "businessName");
    // The counter rises first and is padded to two digits, so the first sign-up gets
    // "clinic_sample_01".
    c.dbName = QStringLiteral("clinic_sample_%1").arg(++m_signUps, 2, 10, QLatin1Char('0'));
    c.isV2 = true;
    c.countryCode = countryCode;
    c.regContact = regContact;
    // Salt and digest start out empty, which signIn() and checkPassword() read as no password set.
    c.staff.push_back(Staff{staffId, regContact, {}, {}});
    m_clinics.push_back(std::move(c));
    return ok("Account created successfully");
}

StandInService::Answer SampleClinic::createForgotOtp(const json::Json& body)
{
    const QString countryCode = dialCode(text(body, "countryCode"));
    const QString regContact = text(body, "regContact");
    Clinic* clinic = findClinic(countryCode, regContact);
    Staff* staff = clinic ? findStaff(*clinic, {}, text(body, "staffContact")) : nullptr;
    if (!staff)
        return refuse(QStringLiteral("No staff member with this contact in that clinic"));
    const Code code = issueCode(countryCode, regContact);
    // Keyed by the staff member, so a new request replaces that person's earlier code and its
    // remaining tries.
    m_resetCodes.insert(staff->id, code);
    emit oneTimeCodeIssued(QStringLiteral("password reset"), u'+' + countryCode + u' ' + regContact, code.code);
    return ok("OTP sent on WhatsApp", json::Json{{"otp", code.code.toStdString()}, {"_id", staff->id.toStdString()}});
}

StandInService::Answer SampleClinic::saveForgotPassword(const json::Json& body)
{
    const QString staffId = text(body, "staffId");
    const QString countryCode = dialCode(text(body, "countryCode"));
    const QString regContact = text(body, "regContact");
    Clinic* clinic = findClinic(countryCode, regContact);
    Staff* staff = clinic ? findStaff(*clinic, staffId) : nullptr;
    // An unknown staff member is refused before the code is looked at, and with the same text as a
    // wrong code. Only a known one can use up a try.
    if (!staff || !verifyCode(m_resetCodes, staffId, countryCode, regContact, text(body, "otp")))
        return refuse(QStringLiteral("Invalid or expired OTP"));
    const QString password = rawText(body, "resetPasswordNew");
    // The code stays for another try with corrected passwords.
    if (password != rawText(body, "resetPasswordConfirm"))
        return refuse(QStringLiteral("Passwords do not match"));
    if (password.size() < minPasswordLength)
        return refuse(QStringLiteral("Password must be at least 6 characters"));
    // Removed after both password checks, so a code sets a password once, while a mistyped
    // password does not cost it.
    m_resetCodes.remove(staffId);
    setPassword(*staff, password);
    return ok("Password updated successfully");
}

StandInService::Answer SampleClinic::changePassword(const Session& session, const json::Json& body)
{
    Staff* staff = findStaff(m_clinics[size_t(session.clinic)], session.staffId);
    const QString password = rawText(body, "useNewPassword");
    // A session whose staff member is no longer found is answered like an unknown token, which
    // ends it on the client's side.
    if (!staff)
        return invalidToken();
    if (password.size() < minPasswordLength)
        return refuse(QStringLiteral("Password must be at least 6 characters"));
    setPassword(*staff, password);
    return ok("Password Changed Successfully");
}

// ---- helpers ----------------------------------------------------------------

SampleClinic::Clinic* SampleClinic::findClinic(const QString& countryCode, const QString& regContact)
{
    // Callers may pass the country code with or without the plus sign. An empty contact finds no
    // clinic. The pointer returned is good only until m_clinics grows.
    const QString code = dialCode(countryCode);
    for (Clinic& c : m_clinics) {
        if (c.countryCode == code && c.regContact == regContact && !regContact.isEmpty())
            return &c;
    }
    return nullptr;
}

SampleClinic::Staff* SampleClinic::findStaff(Clinic& clinic, const QString& id, const QString& contact)
{
    // Either the id or the contact is enough for a match. An empty argument is ignored, so that it
    // cannot match a member whose own field is empty.
    for (Staff& s : clinic.staff) {
        if ((!id.isEmpty() && s.id == id) || (!contact.isEmpty() && s.contact == contact))
            return &s;
    }
    return nullptr;
}

// Only a salted digest is kept, so nothing in memory gives a password back.
void SampleClinic::setPassword(Staff& staff, const QString& password)
{
    // Every change of password draws a new salt, so setting the same password twice gives two
    // different digests.
    staff.salt = randomBytes(16);
    staff.passwordDigest = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), staff.salt, 10000, 32);
}

bool SampleClinic::checkPassword(const Staff& staff, const QString& password)
{
    // Without a digest no password fits, not even an empty one.
    if (staff.passwordDigest.isEmpty())
        return false;
    // The hash, the 10000 rounds and the 32 bytes must be the same as in setPassword(); changing
    // them in one place makes every correct password fail.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), staff.salt, 10000, 32)
        == staff.passwordDigest;
}

SampleClinic::Code SampleClinic::issueCode(const QString& countryCode, const QString& regContact)
{
    Code c;
    // Draws from 0 to 999999 and pads to six digits, so 42 becomes "000042". The code is kept as
    // text so that its leading zeros count in the comparison.
    c.code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    c.countryCode = countryCode;
    c.regContact = regContact;
    // Kept in UTC, as verifyCode() compares it, so a change of the local clock for summer time
    // does not shorten or lengthen the 600 seconds.
    c.expires = QDateTime::currentDateTimeUtc().addSecs(codeMinutes * 60);
    c.triesLeft = codeTries;
    return c;
}

// A match leaves the code in place; the caller removes it when its own checks have passed. An
// expired code is dropped on the next attempt, even if it was entered correctly.
bool SampleClinic::verifyCode(QHash<QString, Code>& codes, const QString& staffId, const QString& countryCode,
    const QString& regContact, const QString& entered)
{
    const auto it = codes.find(staffId);
    if (it == codes.end())
        return false;
    if (QDateTime::currentDateTimeUtc() > it->expires) {
        codes.erase(it);
        return false;
    }
    if (it->countryCode == countryCode && it->regContact == regContact && it->code == entered)
        return true;
    // A wrong contact costs a try just like a wrong code. Starting from five, the fifth failure
    // brings the count to zero and drops the code, after which the right one is refused too.
    if (--it->triesLeft <= 0)
        codes.erase(it);
    return false;
}

QString SampleClinic::issueToken(qsizetype clinic, const QString& staffId)
{
    const Clinic& c = m_clinics[size_t(clinic)];
    // The claims are there for the client to read. plainAnswer() looks the token up as a whole in
    // m_sessions and takes clinic and staff member from the session, not from the claims.
    json::Json claims = json::Json::object();
    claims["_id"] = staffId.toStdString();
    claims["newDbName"] = c.dbName.toStdString();
    claims["isV2"] = c.isV2;
    claims["iat"] = QDateTime::currentSecsSinceEpoch();
    const QString token = testsupport::makeToken(claims);
    // Only a token entered here opens the paths behind the sign-in; logging out removes it again.
    m_sessions.insert(token, Session{clinic, staffId});
    return token;
}
