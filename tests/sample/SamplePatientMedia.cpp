// The sample professional clinic's patient media and timeline: each
// patient's handwriting pages and report pictures (drawn here as small PNGs
// and served under the media address), listed by category newest first and
// page by page, added, corrected and deleted; and the patient's finished
// visits, including a review-only visit and a repeat whose prescriber has
// left the clinic. All in memory, shared with the consultation's lists.
#include "SampleClinic.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

using Answer = StandInService::Answer;
using json::Json;

// A missing member and one that is not text both come back as an empty string, so callers test for
// empty and cannot tell the two cases apart.
QString textOf(const Json& body, const char* key)
{
    const Json* v = json::member(body, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

// The fallback is used when the member is missing and also when it is not a whole number: "20"
// sent as text or 20.5 is ignored, not converted.
qint64 wholeOf(const Json& body, const char* key, qint64 fallback)
{
    const Json* v = json::member(body, key);
    return v && v->is_number_integer() ? v->get<qint64>() : fallback;
}

// The data is taken by value and moved into the reply, so a caller that passes a stored entry, as
// insert and update do, keeps its own copy.
Json answerOf(Json data, const char* message)
{
    return Json{{"message", message}, {"data", std::move(data)}};
}

// A day `daysAgo` before today at a time of day, as the service writes it.
std::string stamp(int daysAgo, const QTime& time)
{
    // The time is written as given and labelled UTC, with no shift from local time. The fixed
    // width, as in 11:15 becoming T11:15:00.000Z, lets the sorts below compare stamps as plain
    // text and still get time order.
    return QDateTime(QDate::currentDate().addDays(-daysAgo), time, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
        .toStdString();
}

// The buffer writes straight into the byte array, so the picture is encoded in memory and no file
// is created.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The pictures, drawn with shapes only (the service runs without fonts).
enum class Kind { Writing, Report, XRay, Skin };

// The same kind and seed give the same picture. The seed varies line counts, stroke and bar
// lengths, or colours; the X-ray does not use it.
QByteArray drawPicture(Kind kind, int seed)
{
    // A new image has undefined pixels, so each case begins by filling the whole sheet before it
    // draws. A new kind must do the same.
    QImage image(420, 560, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Writing: {
        // A prescription pad page: ruled lines and handwriting strokes in ink.
        image.fill(QColor(0xFF, 0xFD, 0xF5));
        p.setPen(QPen(QColor(0xB3, 0xD4, 0xFC), 1));
        // Fourteen rules are drawn, from y 80 to y 522.
        for (int y = 80; y < 540; y += 34)
            p.drawLine(20, y, 400, y);
        p.setPen(QPen(QColor(0x1A, 0x3C, 0x8F), 3, Qt::SolidLine, Qt::RoundCap));
        // The seed gives 7 to 10 written lines: seed 3 gives 10, seed 4 gives 7.
        for (int line = 0; line < 7 + seed % 4; ++line) {
            QPainterPath stroke;
            // The base is 8 pixels above the matching rule, since the first rule is at 80 and both
            // advance by 34. Changing one step without the other makes the writing drift off the
            // lines.
            const double base = 72 + line * 34;
            const int length = 200 + (seed * 37 + line * 53) % 160;
            stroke.moveTo(34, base);
            // The stroke is a sine wave sampled at 4-pixel steps, between 15 and 1 pixels above
            // the base. Seed and line shift its phase so that the lines do not look alike.
            for (int x = 34; x < 34 + length; x += 4)
                stroke.lineTo(x, base - 8 - 7 * std::sin((x + seed * 11 + line * 19) / 6.0));
            p.drawPath(stroke);
        }
        break;
    }
    case Kind::Report: {
        // A laboratory report: a coloured letterhead, a table and a stamp.
        image.fill(Qt::white);
        // Odd seeds get the teal letterhead and even ones the indigo; the same colour is used
        // again for the stamp at the foot.
        const QColor head = seed % 2 ? QColor(0x00, 0x69, 0x5C) : QColor(0x3F, 0x51, 0xB5);
        p.fillRect(0, 0, 420, 70, head);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(44, 35), 20, 20);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        for (int row = 0; row < 12; ++row) {
            const int y = 110 + row * 32;
            p.drawLine(24, y, 396, y);
            // The name bar is 61 to 110 pixels wide. Row 0 with seed 5 takes 65 % 50 = 15 off,
            // leaving 95.
            p.fillRect(30, y + 10, 110 - (row * 7 + seed * 13) % 50, 10, QColor(0x42, 0x42, 0x42));
            // The value bar is red in each fifth row, starting from the seed: with seed 6, rows 1,
            // 6 and 11 are red and the others grey.
            p.fillRect(220, y + 10, 40 + (row * 11 + seed) % 30, 10,
                row % 5 == seed % 5 ? QColor(0xC6, 0x28, 0x28) : QColor(0x42, 0x42, 0x42));
        }
        p.setPen(QPen(head, 3));
        // The white brush of the letterhead is still set here; without clearing it the stamp would
        // be a filled disc instead of a ring.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(330, 500), 38, 38);
        break;
    }
    case Kind::XRay: {
        // A chest X-ray: ribs and lungs, light on black.
        image.fill(QColor(0x10, 0x10, 0x12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3A, 0x3A, 0x40));
        p.drawEllipse(QRectF(60, 90, 140, 330));
        p.drawEllipse(QRectF(220, 90, 140, 330));
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        p.drawRect(QRectF(200, 60, 20, 440));
        p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int rib = 0; rib < 8; ++rib) {
            const double y = 120 + rib * 40;
            // Arc angles are in sixteenths of a degree, so this starts at 30 degrees and spans
            // 120, which draws just the upper curve of each rib.
            p.drawArc(QRectF(50, y, 160, 70), 30 * 16, 120 * 16);
            p.drawArc(QRectF(210, y, 160, 70), 30 * 16, 120 * 16);
        }
        break;
    }
    case Kind::Skin: {
        // A photograph of a skin patch, fading as it heals.
        image.fill(QColor(0xE8, 0xC1, 0x9E));
        p.setPen(Qt::NoPen);
        // Even seeds give a strong patch and odd ones a faint patch. The seed is the row's
        // position in the table below, so the patch before treatment (row 8) is strong and the one
        // after (row 9) is faint; adding a row above them would swap the two.
        const int alpha = seed % 2 ? 90 : 200;
        p.setBrush(QColor(0xB7, 0x3A, 0x3A, alpha));
        p.drawEllipse(QPointF(210, 280), 110, 80);
        p.setBrush(QColor(0x8E, 0x24, 0x24, alpha));
        p.drawEllipse(QPointF(180, 260), 40, 28);
        p.drawEllipse(QPointF(250, 300), 30, 22);
        break;
    }
    }
    // Painting has to be finished before the image is encoded.
    p.end();
    return pngOf(image);
}

// One row of the table below. Its position, counted from 1, becomes both the end of the entry's id
// and the seed of its drawing, so reordering rows changes both. A time of 0:00 gives the same
// midnight stamp that an added entry gets when the form sends only a day.
struct Seed {
    const char* type;
    int daysAgo;
    QTime time;
    Kind kind;
    const char* remarks;
};

// One patient's pictures. Two pages of the writing pad and two reports share
// a day at different times of day.
const Seed mediaSeeds[] = {
    {"Writing", 0, QTime(10, 42), Kind::Writing, "Follow-up notes"},
    {"Writing", 15, QTime(0, 0), Kind::Writing, "Case taking, page 1"},
    {"Writing", 15, QTime(11, 20), Kind::Writing, "Case taking, page 2"},
    {"Writing", 45, QTime(9, 5), Kind::Writing, "Repertorisation sheet"},
    {"Before", 22, QTime(0, 0), Kind::Report, "CBC report"},
    {"Before", 22, QTime(16, 35), Kind::Report, "Thyroid profile (T3, T4, TSH)"},
    {"Before", 23, QTime(8, 10), Kind::XRay, "Chest X-ray PA view"},
    {"Before", 62, QTime(12, 0), Kind::Skin, "Eczema patch, left forearm"},
    {"After", 6, QTime(0, 0), Kind::Skin, "Eczema patch after 8 weeks"},
    {"After", 6, QTime(17, 45), Kind::Report, "CBC report, repeat"},
};

// Stamps are compared as text, which is time order for this format. The second member decides only
// when the first is equal, and a missing member counts as empty and so sorts last. Two equal
// entries give false both ways, as sorting requires.
bool newestFirst(const Json& a, const Json& b, const char* first, const char* second)
{
    const std::string fa = a.value(first, std::string()), fb = b.value(first, std::string());
    if (fa != fb)
        return fa > fb;
    return a.value(second, std::string()) > b.value(second, std::string());
}

// Cuts one page out of an already filtered and sorted list. With 45 entries and a limit of 20,
// page 3 holds entries 40 to 44 and has no next page. A page past the end gives an empty list, not
// an error.
Json pageOf(const std::vector<Json>& all, const Json& body)
{
    // Limit and page are raised to at least 1, so zero or a negative number cannot produce a
    // negative index below.
    const qint64 limit = std::max<qint64>(1, wholeOf(body, "useLimit", 20));
    const qint64 page = std::max<qint64>(1, wholeOf(body, "usePage", 1));
    Json docs = Json::array();
    for (qint64 i = (page - 1) * limit; i < qint64(all.size()) && i < page * limit; ++i)
        docs.push_back(all[size_t(i)]);
    // For page 2 of those 45 entries, 40 < 45 holds, so nextPage is 3; on the last page nextPage
    // is null.
    const bool more = page * limit < qint64(all.size());
    return Json{{"docs", docs}, {"totalDocs", all.size()}, {"limit", limit}, {"page", page}, {"hasNextPage", more},
        {"nextPage", more ? Json(page + 1) : Json()}};
}

} // namespace

// Recognises four requests (timeline, media list, insert and update) and returns nothing for the
// rest, leaving them to the caller. Entries live in m_consult and picture bytes in m_media, joined
// by the file name in profileImage, so a change made by one request shows in the next list.
std::optional<StandInService::Answer> SampleClinic::v2PatientMediaAnswer(const QString& path, const Json& body)
{
    const QString model = textOf(body, "useModel");
    const Json* where = json::member(body, "useWhere");
    // This is true only when the filter is an object with a patientId, which is why the list
    // branches use it without testing the pointer again.
    const bool list = path == QLatin1String("general/getAll") && where && where->is_object()
        && where->contains("patientId");
    // The timeline asks for the whole history at once; the consultation's
    // history (which leaves out the visit under way) stays with its own file.
    const bool timeline = list && model == QLatin1String("Prescription") && textOf(*where, "appStatus") == "CHECKOUT"
        && wholeOf(body, "useLimit", 0) == 2000 && !where->contains("_id");
    const bool mediaList = list && model == QLatin1String("Media");
    const bool insert = path == QLatin1String("general/insertOne") && model == QLatin1String("Media");
    const bool update = path == QLatin1String("general/updateOne") && model == QLatin1String("Media");
    if (!timeline && !mediaList && !insert && !update)
        return std::nullopt;

    if (timeline) {
        const QString pid = textOf(*where, "patientId");
        consultPatient(pid);
        // Keys are added before references are taken: an ordered map moves
        // its entries when it grows.
        if (!m_consult.contains("timelineSeen"))
            m_consult["timelineSeen"] = Json::object();
        // An unknown patient gets a null entry here. It counts as empty, so no visits are added
        // for him and the answer is an empty page.
        Json& visits = m_consult["visits"][pid.toStdString()];
        // The mark keeps the two extra visits from being added again each time the timeline is
        // opened. A patient without visits is not marked, so he can still get them once he has one
        // to copy from.
        if (!m_consult["timelineSeen"].contains(pid.toStdString()) && !visits.empty()
            && !m_patientLedger.isNew(pid.toStdString())) {
            m_consult["timelineSeen"][pid.toStdString()] = true;
            // A review without medicine, and a repeat written by a doctor who
            // has since left (no staff record).
            Json review = visits.at(0);
            // The id is the prefix, the last 8 characters of the patient's id and a number, 24
            // characters for a full id: a patient ending in 08192c01 gives
            // 6673c0de08192c0100000001.
            review["_id"] = "6673c0de" + pid.right(8).toStdString() + "00000001";
            review["appDate"] = stamp(7, QTime(11, 15));
            review["entryType"] = "PLANNED";
            review["isReviewOnly"] = true;
            review["medicines"] = Json::array();
            review["medicineDays"] = 0;
            review["medicineNote"] = "";
            review["rubrics"] = Json::array();
            review["visitDetails"] = "Reports reviewed; continue same medicine";
            review["vitals"] = Json{{"weight", "60 kg"}, {"height", ""}, {"bp", ""}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}};
            // Copied from the first visit again and not from the review, so the repeat keeps the
            // medicines that the review has just cleared.
            Json repeat = visits.at(0);
            repeat["_id"] = "6673c0de" + pid.right(8).toStdString() + "00000002";
            repeat["appDate"] = stamp(30, QTime(12, 40));
            repeat["entryType"] = "REPEAT";
            repeat["prescribedBy"] = "65e0aa11bb22cc33dd44ff99";
            repeat["visitDetails"] = "";
            repeat["medicineNote"] = "Repeat sent by courier";
            repeat["rubrics"] = Json::array();
            repeat["vitals"] = Json{{"weight", ""}, {"height", ""}, {"bp", ""}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}};
            repeat["medicineDays"] = 30;
            visits.push_back(review);
            visits.push_back(repeat);
        }
        std::vector<Json> found;
        // A visit without appStatus counts as finished and one without status as active, so just
        // those that say otherwise are left out.
        for (const Json& v : visits)
            if (v.value("appStatus", std::string("CHECKOUT")) == "CHECKOUT" && v.value("status", 1) == 1)
                found.push_back(v);
        // Visits with the same stamp keep their stored order.
        std::stable_sort(found.begin(), found.end(),
            [](const Json& a, const Json& b) { return a.value("appDate", std::string()) > b.value("appDate", std::string()); });
        return Answer::json(answerOf(pageOf(found, body), "Timeline Info"));
    }

    if (mediaList) {
        const QString pid = textOf(*where, "patientId");
        consultPatient(pid);
        if (!m_consult.contains("mediaSeen"))
            m_consult["mediaSeen"] = Json::object();
        // Opened on the media screen (newest day, then newest entry first), a
        // patient gets the sample pictures once, of each category he has none
        // of yet.
        const Json* sort = json::member(body, "useSort");
        const bool mediaScreen = sort && sort->is_object() && sort->contains("createdAt");
        if (mediaScreen && !m_consult["mediaSeen"].contains(pid.toStdString())) {
            m_consult["mediaSeen"][pid.toStdString()] = true;
            QSet<QString> held;
            // Deleted entries count as held too, so a category whose pictures were deleted before
            // this first opening is not filled again.
            for (const Json& m : m_consult["media"])
                if (m.value("patientId", std::string()) == pid.toStdString())
                    held.insert(textOf(m, "entryType"));
            int n = 0;
            for (const Seed& s : mediaSeeds) {
                // The number advances for skipped rows as well, so a row keeps its id and drawing
                // whatever the patient already holds: the first "Before" row is number 5 even when
                // all the writing pages are skipped.
                ++n;
                if (held.contains(QString::fromLatin1(s.type)))
                    continue;
                const std::string id = "6672c0de" + pid.right(8).toStdString() + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')).toStdString();
                const std::string file = id + ".png";
                // Stored under the name that profileImage carries, so the loop below finds this
                // picture and does not draw it again.
                m_media.insert(QString::fromStdString(file), drawPicture(s.kind, n));
                m_consult["media"].push_back(Json{{"_id", id}, {"patientId", pid.toStdString()},
                    {"mediaDate", stamp(s.daysAgo, s.time)}, {"profileImage", file}, {"remarks", s.remarks},
                    {"entryType", s.type}, {"status", 1}, {"createdAt", stamp(s.daysAgo, s.time.addSecs(60))}});
            }
        }
        // Pictures listed without a stored file (the consultation's first
        // reports) are drawn once after their remarks.
        for (const Json& m : m_consult["media"]) {
            const QString file = textOf(m, "profileImage");
            if (file.isEmpty() || m_media.contains(file))
                continue;
            const QString remarks = textOf(m, "remarks");
            // The remarks are tested before the category, so a writing page that mentions an X-ray
            // is drawn as one. The match is case-sensitive: "Skin" counts, "skin" does not.
            const Kind kind = remarks.contains(QStringLiteral("X-ray")) ? Kind::XRay
                : remarks.contains(QStringLiteral("Skin"))             ? Kind::Skin
                : textOf(m, "entryType") == QLatin1String("Writing")   ? Kind::Writing
                                                                        : Kind::Report;
            // The hash gives a seed from 0 to 6, so that different files tend to look different.
            // Once stored, the picture is reused for later lists.
            m_media.insert(file, drawPicture(kind, int(qHash(file) % 7)));
        }
        const std::string type = textOf(*where, "entryType").toStdString();
        std::vector<Json> found;
        // Here an entry without a status is left out, unlike in the timeline, where a missing
        // status counts as active.
        for (const Json& m : m_consult["media"])
            if (m.value("patientId", std::string()) == pid.toStdString() && m.value("entryType", std::string()) == type
                && m.value("status", 0) == 1)
                found.push_back(m);
        std::stable_sort(found.begin(), found.end(),
            [](const Json& a, const Json& b) { return newestFirst(a, b, "mediaDate", "createdAt"); });
        return Answer::json(answerOf(pageOf(found, body), "Media Info"));
    }

    // Insert and update both carry their fields in useData, so its absence is refused once for the
    // two of them.
    const Json* data = json::member(body, "useData");
    if (!data || !data->is_object())
        return Answer::json(Json{{"message", "NotAcceptableError: useData is required"}}, 406);
    if (insert) {
        if (textOf(*data, "profileImage").isEmpty())
            return Answer::json(Json{{"message", "NotAcceptableError: Media File is Required"}}, 406);
        Json m = Json::object();
        // The current time in milliseconds, in hex and padded with zeros to 16 digits, follows the
        // 8-character prefix to make an id of 24 characters.
        m["_id"] = "6674c0de" + QString::number(QDateTime::currentMSecsSinceEpoch(), 16).right(16).rightJustified(16, u'0').toStdString();
        m["patientId"] = data->value("patientId", std::string());
        // A day of the form becomes that day's midnight, as the service keeps it.
        const std::string day = data->value("mediaDate", std::string());
        // "2024-05-03" has 10 characters and becomes "2024-05-03T00:00:00.000Z"; text of another
        // length is kept as sent.
        m["mediaDate"] = day.size() == 10 ? day + "T00:00:00.000Z" : day;
        m["profileImage"] = data->value("profileImage", std::string());
        // Must be set before the remarks, whose default is chosen by reading the category back
        // from the new entry.
        m["entryType"] = data->value("entryType", std::string());
        // The consultation's uploads come without remarks.
        m["remarks"] = data->contains("remarks") ? data->value("remarks", std::string())
                                                 : std::string(m.value("entryType", std::string()) == "Writing" ? "" : "Uploaded report");
        m["status"] = 1;
        // Entries added for the same day share a midnight mediaDate, so this stamp is what puts
        // the latest of them first in the list.
        m["createdAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        m_consult["media"].push_back(m);
        return Answer::json(answerOf(m, "Media Info added successfully"));
    }
    // The update's condition is the id itself as text, not an object; anything else becomes empty.
    const std::string id = textOf(body, "useUpdateWhere").toStdString();
    for (Json& m : m_consult["media"]) {
        if (m.value("_id", std::string()) != id)
            continue;
        // Deleting sets the status and keeps the entry and its picture; the list then filters it
        // out. Other fields sent along are not applied.
        if (data->contains("status") && data->at("status") == 0) {
            m["status"] = 0;
            return Answer::json(answerOf(Json::object(), "Media Entry deleted successfully"));
        }
        // Fields that were sent replace the stored ones or are added, and the rest keep their
        // values.
        for (auto it = data->begin(); it != data->end(); ++it)
            m[it.key()] = it.value();
        // Checked after the merge, so that a corrected day gets the same midnight form as an added
        // one and still sorts properly against full stamps.
        const std::string day = m.value("mediaDate", std::string());
        if (day.size() == 10)
            m["mediaDate"] = day + "T00:00:00.000Z";
        return Answer::json(answerOf(m, "Media Info updated successfully"));
    }
    return Answer::json(Json{{"message", "NotAcceptableError: Media entry not found"}}, 406);
}
