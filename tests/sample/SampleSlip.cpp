/*
 * Turns a slip's fields into printed lines and wraps them as the answer to a PDF request. The
 * static helpers format single lines that fit into `lines`; text() puts the heading, patient and
 * closing line around them, and answer() has SampleClinic render the result. A record that is not
 * held gets a 406 answer instead.
 */
#include "SampleSlip.h"

#include "SampleClinic.h"

#include <QLocale>

QStringList SampleSlip::text() const
{
    QStringList out{clinic + QStringLiteral(" - ") + title, address,
        QStringLiteral("Date: ") + date.toString(QStringLiteral("dd-MMM-yyyy")),
        QStringLiteral("Patient: %1 (Reg. No. %2)").arg(patient, regNo)};
    if (!prescriber.isEmpty())
        out << QStringLiteral("Prescriber: ") + prescriber;
    out << lines << QStringLiteral("Wishing you good health");
    return out;
}

StandInService::Answer SampleSlip::answer(const json::Json& body) const
{
    // The address counts only when "sendEmail" is the boolean true; if it is then absent or not a
    // text, the message ends after "to ".
    const json::Json* send = json::member(body, "sendEmail");
    const json::Json* address = json::member(body, "useThisEmail");
    const std::string message = send && send->is_boolean() && send->get<bool>()
        ? "Email sent to " + (address && address->is_string() ? address->get<std::string>() : std::string())
        : std::string("PDF Generated");
    return StandInService::Answer::json(SampleClinic::pdfAnswer(SampleClinic::samplePdf(text()), message));
}

QString SampleSlip::medicine(const QString& what, const QStringList& how)
{
    QStringList said;
    for (const QString& part : how)
        if (!part.trimmed().isEmpty())
            said << part.trimmed();
    // With each part blank, the dash goes as well.
    return what.trimmed() + (said.isEmpty() ? QString() : QStringLiteral(" - ") + said.join(QStringLiteral(", ")));
}

QStringList SampleSlip::prescription(const QStringList& medicines, qint64 days, const QString& note)
{
    QStringList out = medicines.isEmpty() ? QStringList{QStringLiteral("Review visit, no medicine")} : medicines;
    if (days > 0)
        out << QStringLiteral("Medicine for %1 days").arg(days);
    if (!note.trimmed().isEmpty())
        out << QStringLiteral("Note: ") + note.trimmed();
    return out;
}

QString SampleSlip::money(double amount)
{
    // A fixed locale keeps the output the same whatever the machine's own settings are.
    static const QLocale india(QLocale::English, QLocale::India);
    return QStringLiteral("Rs ") + india.toString(amount, 'f', 2);
}

QString SampleSlip::paid(const QString& method, double amount)
{
    // Both values go in through one arg() call, so a "%2" inside the method's name is not taken
    // for a placeholder.
    return QStringLiteral("Paid by %1: %2").arg(method.isEmpty() ? QStringLiteral("Cash") : method, money(amount));
}

StandInService::Answer SampleSlip::notFound(const char* what)
{
    return StandInService::Answer::json(json::Json{{"message", std::string("NotAcceptableError: No such ") + what}}, 406);
}
