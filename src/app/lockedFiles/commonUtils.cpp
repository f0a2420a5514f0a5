/*
 * Turns what the screens hold into the text, filters and files they hand on. The functions keep no
 * changing state and build on one another: a price text goes through getDoubleParsed before it is
 * formatted, and typed text is escaped, wrapped by regexFilter and then by typeAheadFilter.
 * Template filling leans on the row order of commonConstants::clipboardBase. Rows leave in two
 * ways: writeXlsxToDownloads builds and saves the workbook before it returns, while saveXlsx
 * passes a row builder to sheetExport and awaits it.
 */
#include "lockedFiles/commonUtils.h"

#include "crash/CrashReporter.h"
#include "dataModels/patient.h"
#include "files/DownloadsSaver.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/sheetExport.h"
#include "xlsx/XlsxWriter.h"

#include <QLocale>
#include <QRandomGenerator>
#include <cmath>

double commonUtils::getDoubleParsed(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return (ok && std::isfinite(value)) ? value : 0.0;
}

QString commonUtils::indianPriceFormat(const QString& amount)
{
    return indianPriceFormat(getDoubleParsed(amount));
}

QString commonUtils::indianPriceFormat(double amount)
{
    if (!std::isfinite(amount))
        amount = 0.0;
    static const QLocale india(QLocale::English, QLocale::India);
    // The locale's own negative form is the accounting one, "(₹1,234.50)";
    // money here is written with a leading minus.
    QString text = india.toCurrencyString(std::fabs(amount), india.currencySymbol(), 2);
    // Judged on the amount, not the text: 100 becomes "₹100", but 99.999, rounded to "₹100.00",
    // keeps its decimals.
    if (std::fmod(amount, 1.0) == 0.0 && text.endsWith(QLatin1String(".00")))
        text.chop(3);
    if (amount < 0 && text != india.currencySymbol() + QLatin1String("0"))
        text.prepend(u'-');
    return text;
}

QString commonUtils::getWhatsAppNumber(const QString& countryCode, const QString& number)
{
    return number.isEmpty() ? QString() : countryCode + number;
}

QString commonUtils::getWhatsAppNumber(const Whatsapp& whatsapp)
{
    return getWhatsAppNumber(whatsapp.countryCode, whatsapp.number);
}

bool commonUtils::isValidJson(const QString& text)
{
    if (text.isEmpty())
        return false;
    try {
        (void)json::parse(text.toUtf8());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString commonUtils::escapeRegex(const QString& text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // The backslash is in the set too, so a typed one is doubled; "b.12" becomes "b\.12".
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

json::Json commonUtils::regexFilter(const QString& typedText)
{
    json::Json filter = json::Json::object();
    filter["$regex"] = json::toStd(escapeRegex(typedText));
    filter["$options"] = "i";
    return filter;
}

json::Json commonUtils::typeAheadFilter(const QString& kind, const QString& typedText)
{
    json::Json filter = json::Json::object();
    filter["type"] = json::toStd(kind);
    filter["value"] = regexFilter(typedText.toLower());
    return filter;
}

bool commonUtils::searchCompare(const SearchableDropDown& a, const SearchableDropDown& b)
{
    return a.id == b.id;
}

bool commonUtils::searchFilter(const SearchableDropDown& option, const std::optional<QString>& typedText)
{
    if (!typedText || typedText->isEmpty())
        return true;
    return option.searchKey.toLower().contains(typedText->toLower());
}

QString commonUtils::fillTextTemplate(const QString& body, const TextTemplateValues& v)
{
    // Same order as the rows of clipboardBase, since the index of the matched row picks the value;
    // the two checks below hold the counts at nine, not the order.
    const QString values[] = {
        v.regNo,
        v.name,
        v.name + u' ' + v.favourOf + u' ' + v.favourName,
        v.contact,
        v.age,
        v.address,
        v.tehsil,
        v.district,
        v.todayDate,
    };
    const QList<ClipboardBase>& table = commonConstants::clipboardBase();
    static_assert(std::size(values) == 9);
    Q_ASSERT(table.size() == 9);

    QString out;
    out.reserve(body.size());
    qsizetype i = 0;
    while (i < body.size()) {
        const qsizetype open = body.indexOf(u'[', i);
        if (open < 0) {
            out += QStringView(body).mid(i);
            break;
        }
        out += QStringView(body).mid(i, open - i);
        const qsizetype close = body.indexOf(u']', open);
        qsizetype matched = -1;
        // Without a closing bracket close is -1, and the opening one is treated as plain text.
        if (close > open) {
            const QStringView word = QStringView(body).mid(open, close - open + 1);
            for (qsizetype k = 0; k < table.size(); ++k)
                if (word == table.at(k).placeholder)
                    matched = k;
        }
        if (matched >= 0) {
            out += values[matched];
            i = close + 1;
        } else {
            // Only the bracket is copied and the scan resumes right after it, so in "[see
            // [TODAY_DATE]" the inner placeholder is still found.
            out += u'[';
            i = open + 1;
        }
    }
    return out;
}

QString commonUtils::xlsxFileStem(const QString& exportName, int randomBelow100000, const QString& today)
{
    // A random 0 gives 1000 and 99999 gives 100999, so the number has four to six digits.
    return exportName + u'_' + QString::number(1000 + randomBelow100000) + u'_' + today;
}

QString commonUtils::writeXlsxToDownloads(const QList<QVariantList>& rows, const QString& exportName)
{
    const QByteArray bytes = xlsx::writeOneSheet(rows, QStringLiteral("Sheet1"));
    const int random = int(QRandomGenerator::global()->bounded(100000));
    const QString stem = xlsxFileStem(exportName, random, DateTimeHandler::todayDate());
    return files::saveToDownloads(stem, QStringLiteral("xlsx"), bytes);
}

QCoro::Task<> commonUtils::saveXlsx(QList<QVariantList> rows, QString exportName)
{
    // The closure owns the rows, so the export does not depend on the caller's list while the task
    // is suspended; each call of it returns a copy.
    std::function<QList<QVariantList>()> build = [rows = std::move(rows)] { return rows; };
    co_await sheetExport::buildAndSave(std::move(build), std::move(exportName));
}

