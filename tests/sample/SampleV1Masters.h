#pragma once
// The standard sample clinic's masters, held in memory: staff logins and
// access levels, the clinic calendar and payment methods, medicine values and
// patient categories, chronic series, text templates, notes and materia
// medica. It answers the generic record requests of these kinds
// ("common/getAll", "common/getOne", "common/insertOne", "common/updateOne"),
// the shared lists ("common/getMultipleAll"), "custom/markClipboard" and
// "custom/saveCalendar". Stored passwords are never sent back.
#include "StandInService.h"
#include "json/Json.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class SampleV1Masters {
public:
    using Answer = StandInService::Answer;

    // `today` dates the calendar (the current year from a weekly pattern).
    explicit SampleV1Masters(QDate today = QDate::currentDate());

    // The answer when the request is one of the masters'; nothing otherwise.
    std::optional<Answer> answer(const QString& path, const json::Json& body);

    // Makes `day` a full working day in the calendar.
    void openDay(QDate day);

    // The stored documents of a kind (for tests).
    const std::vector<json::Json>& documents(const QString& model) const;

    // A filter of "useWhere" applied to one document (for tests).
    static bool matches(const json::Json& doc, const json::Json& where);

private:
    json::Json page(const json::Json& query) const;
    Answer insert(const QString& model, const json::Json& body);
    Answer update(const QString& model, const json::Json& body);
    Answer markClipboard(const json::Json& body);
    Answer saveCalendar(const json::Json& body);
    QString newId();
    json::Json* find(const QString& model, const std::string& id);

    QHash<QString, std::vector<json::Json>> m_docs;
    int m_nextId = 1;
};
