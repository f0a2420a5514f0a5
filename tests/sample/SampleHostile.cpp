#include "SampleHostile.h"

#include "json/Json.h"

#include <QRegularExpression>

#include <array>
#include <unordered_map>

namespace {

using Json = json::Json;

constexpr qsizetype hundredKb = 100 * 1024;
constexpr qsizetype oneMb = 1024 * 1024;
// The big variants are spread over answers rather than given to every
// record of a long list: a list of 500 names at 1 MB each is a test of the
// network, not of the screen.
constexpr int oneMbPerAnswer = 1;
constexpr int hundredKbPerAnswer = 4;

// Fields that the client reads as Delta documents.
bool isRichField(const std::string& key)
{
    static const std::array<const char*, 5> rich{"sharedBoard", "complaints", "noteBody", "clipBody", "materiaRemarks"};
    for (const char* k : rich)
        if (key == k)
            return true;
    return false;
}

bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool containsNoCase(const std::string& s, std::string_view part)
{
    return QString::fromStdString(s).contains(QLatin1String(part.data(), qsizetype(part.size())), Qt::CaseInsensitive);
}

// Values the client navigates by or parses as data rather than shows: ids,
// references, phone numbers, media names, versions and secrets.
bool keepsKey(const std::string& key)
{
    static const std::array<const char*, 14> exact{"_id", "id", "token", "newDbName", "useModel", "slotId", "priceHead",
        "countryCode", "series", "entryType", "identifier", "type", "position", "appointmentId"};
    for (const char* k : exact)
        if (key == k)
            return true;
    if (endsWith(key, "Id") || endsWith(key, "_id") || endsWith(key, "Ids") || endsWith(key, "At"))
        return true;
    for (const char* part : {"contact", "whatsapp", "phone", "mobile", "image", "file", "media", "pdf", "version",
             "password", "date", "time"})
        if (containsNoCase(key, part))
            return true;
    return false;
}

// Values that are data by their shape: ids, dates, times, enumerations and
// file names keep whatever key holds them.
bool keepsValue(const std::string& value)
{
    static const QRegularExpression shapes(QStringLiteral(
        "^(?:[0-9a-f]{24}"                         // a document id
        "|\\d{4}-\\d{2}-\\d{2}.*"                  // a date or date-time
        "|\\d{1,2}:\\d{2}(?::\\d{2})?"             // a time of day
        "|TODAY.*"                                 // the sample's dated visits
        "|[A-Z][A-Z0-9_ -]*"                       // an enumeration
        "|[\\w.-]+\\.(?:png|jpe?g|pdf|webp|gif))$" // a file name
        ));
    return shapes.match(QString::fromStdString(value)).hasMatch();
}

std::string filled(const std::string& start, qsizetype size, std::string_view unit)
{
    std::string out = start;
    out.reserve(size_t(size));
    while (qsizetype(out.size()) + qsizetype(unit.size()) <= size)
        out += unit;
    return out;
}

// A Delta document whose first insert carries an attribute nested `depth`
// objects deep.
std::string deepDelta(int depth)
{
    std::string out = R"([{"insert":"Nested","attributes":)";
    out.reserve(out.size() + size_t(depth) * 6 + 64);
    for (int i = 0; i < depth; ++i)
        out += R"({"a":)";
    out += "1";
    out.append(size_t(depth), '}');
    out += R"(},{"insert":"\n"}])";
    return out;
}

struct Walk {
    const SampleHostile& mode;
    std::string img;      // the picture markup
    std::unordered_map<std::string, int> seen; // occurrences of each key in this answer
    int bigOnes = 0;
    int mediumOnes = 0;

    std::string plainVariant(const std::string& original, int turn)
    {
        switch (turn % 7) {
        case 0:
            return original + " " + img;
        case 1:
            return original + " <b>bold</b> <a href=\"" + mode.trapUrl().toStdString() + "\">link</a> <i>x";
        case 2:
            if (mediumOnes < hundredKbPerAnswer) {
                ++mediumOnes;
                return filled(original + " ", hundredKb, "long text ");
            }
            return "<h1>" + original + "</h1>";
        case 3:
            if (bigOnes < oneMbPerAnswer) {
                ++bigOnes;
                return filled(original, oneMb, "W");
            }
            return original + " " + img;
        case 4:
            // Control characters, an escape sequence and a right-to-left override.
            return std::string("\x01\x07\b\x1b[31m") + original + "\t\r\n\xE2\x80\xAE" + "evil" + "\xE2\x80\xAC"
                + std::string(1, '\0') + "end";
        case 5:
            // What a service gives for bytes that were not UTF-8.
            return original + " \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
        default:
            return "&lt;img&gt; &amp; " + original + " <script>alert(1)</script>";
        }
    }

    std::string richVariant(const std::string& original, int turn)
    {
        switch (turn % 3) {
        case 0:
            return deepDelta(SampleHostile::deltaDepth);
        case 1: {
            Json ops = Json::array();
            ops.push_back(Json{{"insert", original + " " + img + " <b>bold</b>"}});
            ops.push_back(Json{{"insert", "\n"}, {"attributes", Json{{"header", 2}}}});
            return ops.dump();
        }
        default:
            return plainVariant(original, turn / 3);
        }
    }

    void visit(Json& value, const std::string& key)
    {
        if (value.is_object()) {
            for (auto& [k, v] : value.items())
                visit(v, k);
        } else if (value.is_array()) {
            for (Json& v : value)
                visit(v, key);
        } else if (value.is_string()) {
            if (keepsKey(key))
                return;
            const std::string& original = value.get_ref<const std::string&>();
            if (keepsValue(original))
                return;
            // Each field starts at its own variant and moves one on with
            // every record that holds it, so a list shows them all; a
            // rich-text field starts with the deepest document.
            int& count = seen[key];
            if (isRichField(key)) {
                value = richVariant(original, count++);
            } else {
                const int turn = int(qHash(QByteArray::fromStdString(key)) % 97) + count++;
                value = plainVariant(original, turn);
            }
        }
    }
};

} // namespace

SampleHostile::SampleHostile(quint16 trapPort) : m_trapPort(trapPort) {}

QString SampleHostile::trapUrl() const
{
    return QStringLiteral("http://127.0.0.2:%1/x.png").arg(m_trapPort);
}

StandInService::Answer SampleHostile::apply(const QString& path, StandInService::Answer answer) const
{
    if (answer.status < 200 || answer.status >= 300 || path.startsWith(QLatin1String("auth/")))
        return answer;
    const std::optional<QByteArray> type = net::headerValue(answer.headers, "content-type");
    if (!type || !type->startsWith("application/json"))
        return answer;
    Json body;
    try {
        body = json::parse(answer.body);
    } catch (const json::ReadError&) {
        return answer;
    }
    Walk walk{*this, "<img src=" + trapUrl().toStdString() + ">", {}, 0, 0};
    walk.visit(body, {});
    answer.body = json::writeBytes(body);
    return answer;
}
