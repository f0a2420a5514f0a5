// Money, numbers, WhatsApp numbers, the JSON test, search text sent to the
// service, the searchable drop-down callbacks, text templates, link building
// and mobile-number checks.
#include "dataModels/patient.h"
#include "lockedFiles/decimalText.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/commonConstants.h"
#include "lockedFiles/commonUtils.h"
#include "framework/LazyModule.h"
#include "launch/Launch.h"
#include "phone/PhoneInput.h"
#include "phone/PhoneNumber.h"

#include <cmath>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The expected texts join this sign at run time; a negative amount has its minus in front of the
// sign, not after it.
const QString R = QStringLiteral("\u20B9");

// The amount is raw input text, converted from UTF-8 in the loop. The expected side is a QString
// because it is built with R.
struct MoneyCase {
    const char* amount;
    QString shown;
};

TEST(IndianPriceFormat, TableOfAmounts)
{
    const MoneyCase cases[] = {
        {"1234567", R + "12,34,567"},
        {"1234.5", R + "1,234.50"},
        {"1234.56", R + "1,234.56"},
        {"100000", R + "1,00,000"},
        {"999", R + "999"},
        {"0", R + "0"},
        {"0.5", R + "0.50"},
        {"12345678901234.5", R + "1,23,45,67,89,01,234.50"},
        {"-1234.5", "-" + R + "1,234.50"},
        {"-500", "-" + R + "500"},
        {"-0", R + "0"},
        {" 250 ", R + "250"},
        {"1e3", R + "1,000"},
        {"", R + "0"},
        {"abc", R + "0"},
        {"12abc", R + "0"},
        {"1,234", R + "0"},
        {"NaN", R + "0"},
        {"inf", R + "0"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(commonUtils::indianPriceFormat(QString::fromUtf8(c.amount)), c.shown) << "amount: " << c.amount;
}

// Passing a double must give the same form as passing text: 1234567.5 is padded to two decimals,
// while -75.0 counts as whole and shows none.
TEST(IndianPriceFormat, NumbersAsNumbers)
{
    EXPECT_EQ(commonUtils::indianPriceFormat(1234567.5), R + "12,34,567.50");
    EXPECT_EQ(commonUtils::indianPriceFormat(-75.0), "-" + R + "75");
}

// The one way a number becomes a field's or a bill line's text.
TEST(DecimalText, PlainDigitsWithoutBinaryNoise)
{
    // As a double, 0.1 + 0.2 is slightly above 0.3 and 1.1 * 3 slightly above 3.3; the text must
    // not show that tail. Whole numbers keep ".0", 1e20 is written out without an exponent,
    // negative zero loses its sign, and NaN falls back to "0.0".
    const std::pair<double, const char*> cases[] = {{500, "500.0"}, {0, "0.0"}, {-0.0, "0.0"}, {20.5, "20.5"},
        {20.03, "20.03"}, {0.1 + 0.2, "0.3"}, {1.1 * 3, "3.3"}, {1234567, "1234567.0"}, {-1, "-1.0"},
        {99.99, "99.99"}, {1e20, "100000000000000000000.0"}, {std::nan(""), "0.0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(decimalText(value), QString::fromLatin1(text)) << value;
}

// Zero is the fallback for text that is not a number, so from the result alone a caller cannot
// tell "abc" from "0". Exact comparison is sound here because the expected values have exact
// binary forms.
TEST(GetDoubleParsed, TextsAndNonNumbers)
{
    EXPECT_EQ(commonUtils::getDoubleParsed("12.5"), 12.5);
    EXPECT_EQ(commonUtils::getDoubleParsed("-3"), -3.0);
    EXPECT_EQ(commonUtils::getDoubleParsed(" 7 "), 7.0);
    EXPECT_EQ(commonUtils::getDoubleParsed(".5"), 0.5);
    // Some of these would pass a looser parser: "12abc" has a numeric start, "1,5" could be read
    // with a decimal comma, and strtod accepts "nan", "-inf" and "0x10".
    for (const char* bad : {"", " ", "abc", "12abc", "1,5", "nan", "-inf", "0x10"})
        EXPECT_EQ(commonUtils::getDoubleParsed(bad), 0.0) << bad;
}

// A missing number must give an empty text rather than the bare code "91", which would look like a
// number to dial. The code is joined as stored, so "+91" keeps its plus.
TEST(WhatsAppNumber, JoinsCodeAndNumberOrGivesEmpty)
{
    EXPECT_EQ(commonUtils::getWhatsAppNumber("91", "9876543210"), "919876543210");
    EXPECT_EQ(commonUtils::getWhatsAppNumber("91", ""), "");
    Whatsapp none{"91", "", "UNVERIFIED"};
    EXPECT_EQ(commonUtils::getWhatsAppNumber(none), "");
    Whatsapp some{"+91", "9812345678", "VERIFIED"};
    EXPECT_EQ(commonUtils::getWhatsAppNumber(some), "+919812345678");
}

// The whole text has to be one JSON value. A bare number such as "3" passes, while an unclosed
// array or anything after the closing bracket fails.
TEST(IsValidJson, Texts)
{
    EXPECT_TRUE(commonUtils::isValidJson("[]"));
    EXPECT_TRUE(commonUtils::isValidJson(R"([{"insert":"Hello\n"}])"));
    EXPECT_TRUE(commonUtils::isValidJson("3"));
    EXPECT_FALSE(commonUtils::isValidJson(""));
    EXPECT_FALSE(commonUtils::isValidJson("plain note text"));
    EXPECT_FALSE(commonUtils::isValidJson("[{\"insert\":\"a\"}"));
    EXPECT_FALSE(commonUtils::isValidJson("[] trailing"));
}

// What the service's regular-expression engine does with the pattern: the
// escaped text must match itself and nothing a metacharacter would allow.
TEST(SearchText, EscapedTextMatchesLiterally)
{
    const char* texts[] = {"a.c", "a+", "(ENT)", "[abc]", "x|y", "^start", "end$", "50% off?", "a*b", "{2}",
                           "back\\slash", "Dr. Shah (Ayurveda)", "\u0905\u0936\u093E.*"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        // The anchors force a match of the whole text, so a pattern that covers only a part of it
        // fails. For "a+" the pattern should behave as ^a\+$.
        const QRegularExpression pattern("^" + commonUtils::escapeRegex(text) + "$",
                                         QRegularExpression::CaseInsensitiveOption);
        ASSERT_TRUE(pattern.isValid()) << t << ": " << pattern.errorString().toStdString();
        EXPECT_TRUE(pattern.match(text).hasMatch()) << t;
        // Escaping must leave letters open to case-insensitive matching, which the search relies
        // on.
        EXPECT_TRUE(pattern.match(text.toUpper()).hasMatch()) << t;
    }
    const auto literal = [](const char* t) {
        return QRegularExpression("^" + commonUtils::escapeRegex(QString::fromUtf8(t)) + "$");
    };
    // Each pair below would match if the text were left unescaped: a+ takes "aaa", [abc] takes
    // "a", a*b takes "b", and ^x|y$ takes "x" through its first branch.
    EXPECT_FALSE(literal("a.c").match("abc").hasMatch());
    EXPECT_FALSE(literal("a+").match("aaa").hasMatch());
    EXPECT_FALSE(literal("x|y").match("x").hasMatch());
    EXPECT_FALSE(literal("[abc]").match("a").hasMatch());
    EXPECT_FALSE(literal("a*b").match("b").hasMatch());
    // A lone bracket or backslash no longer breaks the pattern.
    EXPECT_TRUE(QRegularExpression(commonUtils::escapeRegex("(")).isValid());
    EXPECT_TRUE(QRegularExpression(commonUtils::escapeRegex("\\")).isValid());
}

TEST(SearchText, TypeAheadFilterBody)
{
    const json::Json filter = commonUtils::typeAheadFilter("OCCUPATION", "Dr. (ENT)");
    // The type-ahead value is lower-cased and escaped, and JSON then doubles each backslash: "Dr.
    // (ENT)" becomes dr\. \(ent\) before writing. The raw string needs the J delimiter because its
    // text contains a parenthesis followed by a quote, which would end a plain one early.
    EXPECT_EQ(json::write(filter), R"J({"type":"OCCUPATION","value":{"$regex":"dr\\. \\(ent\\)","$options":"i"}})J");
    // This builder keeps the case as typed; the "i" option makes the difference irrelevant to
    // matching.
    EXPECT_EQ(json::write(commonUtils::regexFilter("Asha")), R"({"$regex":"Asha","$options":"i"})");
}

// Checks the two callbacks that a drop-down uses, one to narrow its list and one to recognise the
// chosen entry. An absent or null search text must keep the entry, otherwise the list would be
// empty before anything is typed.
TEST(SearchableDropDownCallbacks, FilterAndCompare)
{
    const SearchableDropDown arsenicum{"m1", "arsenicum albumars", "Arsenicum Album", "ARS"};
    EXPECT_TRUE(commonUtils::searchFilter(arsenicum, QString("ARS")));
    EXPECT_TRUE(commonUtils::searchFilter(arsenicum, QString("Album")));
    EXPECT_TRUE(commonUtils::searchFilter(arsenicum, std::nullopt));
    EXPECT_TRUE(commonUtils::searchFilter(arsenicum, QString()));
    EXPECT_FALSE(commonUtils::searchFilter(arsenicum, QString("bell")));
    // Plain containment: metacharacters are just characters.
    EXPECT_FALSE(commonUtils::searchFilter(arsenicum, QString("a.s")));
    const SearchableDropDown upper{"m2", "NUX VOMICA", "Nux Vomica", ""};
    // Case is ignored on the stored side as well: a lower-case "vom" finds an entry whose search
    // text is in capitals.
    EXPECT_TRUE(commonUtils::searchFilter(upper, QString("vom")));

    // The first field alone decides equality; the remaining fields differ here and the two still
    // count as the same entry.
    EXPECT_TRUE(commonUtils::searchCompare(arsenicum, SearchableDropDown{"m1", "other", "Other", ""}));
    EXPECT_FALSE(commonUtils::searchCompare(arsenicum, upper));
}

TEST(TextTemplates, PlaceholderTableInOrder)
{
    const QList<ClipboardBase>& table = commonConstants::clipboardBase();
    // Stops the test on a wrong size, so that the loop and the fixed indexes below cannot read
    // past the end of the list.
    ASSERT_EQ(table.size(), 9);
    const QStringList expected{"[REGISTRATION_NUMBER]", "[PATIENT_FULL_NAME]", "[PATIENT_FULL_NAME_WITH_FAVOUR_NAME]",
                               "[PATIENT_CONTACT]",     "[PATIENT_AGE]",       "[PATIENT_ADDRESS]",
                               "[PATIENT_TEHSIL]",      "[PATIENT_DISTRICT]",  "[TODAY_DATE]"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(table.at(i).placeholder, expected.at(i));
    EXPECT_EQ(table.at(2).description, "To add patient full name along with favour name");
    EXPECT_EQ(table.at(8).description, "To add today's date");
}

// One body covers every placeholder in the table, a repeated one, an unknown one and one without
// its closing bracket; the last two must come through unchanged. The favour form joins three
// values with spaces: "Asha Verma", "D/O" and "Ramesh Verma".
TEST(TextTemplates, FillsEveryPlaceholder)
{
    TextTemplateValues v;
    v.regNo = "R-104";
    v.name = "Asha Verma";
    v.favourOf = "D/O";
    v.favourName = "Ramesh Verma";
    v.contact = "919876543210";
    v.age = "Years: 34, Months: 2, Days: 11";
    v.address = "12 Mall Road";
    v.tehsil = "Kharar";
    v.district = "Mohali";
    v.todayDate = "15-Jan-2025";

    const QString body = "No [REGISTRATION_NUMBER]; [PATIENT_FULL_NAME] / [PATIENT_FULL_NAME_WITH_FAVOUR_NAME]; "
                         "[PATIENT_CONTACT]; [PATIENT_AGE]; [PATIENT_ADDRESS], [PATIENT_TEHSIL], [PATIENT_DISTRICT]; "
                         "[TODAY_DATE]; again [PATIENT_FULL_NAME]; [UNKNOWN] [PATIENT_AGE";
    EXPECT_EQ(commonUtils::fillTextTemplate(body, v),
              "No R-104; Asha Verma / Asha Verma D/O Ramesh Verma; 919876543210; Years: 34, Months: 2, Days: 11; "
              "12 Mall Road, Kharar, Mohali; 15-Jan-2025; again Asha Verma; [UNKNOWN] [PATIENT_AGE");

    EXPECT_EQ(commonUtils::fillTextTemplate("Thank you for visiting.", v), "Thank you for visiting.");
    EXPECT_EQ(commonUtils::fillTextTemplate("", v), "");
    // Only the inner pair belongs to the placeholder, so the outer brackets stay around the date.
    EXPECT_EQ(commonUtils::fillTextTemplate("[[TODAY_DATE]]", v), "[15-Jan-2025]");
}

// Inserted values must not be scanned again. Replacing one placeholder after another over the
// whole text would first put "[PATIENT_CONTACT]" in as the name and then turn it into the number,
// giving "919876543210 / 919876543210".
TEST(TextTemplates, DataThatLooksLikeAPlaceholderStaysAsItIs)
{
    TextTemplateValues v;
    v.name = "[PATIENT_CONTACT]";
    v.contact = "919876543210";
    EXPECT_EQ(commonUtils::fillTextTemplate("[PATIENT_FULL_NAME] / [PATIENT_CONTACT]", v),
              "[PATIENT_CONTACT] / 919876543210");
}

TEST(StrokeColors, FourPenColoursByIndex)
{
    const QList<QColor>& colors = commonConstants::strokeColors();
    ASSERT_EQ(colors.size(), 4);
    EXPECT_EQ(colors.at(0), QColor("#000000"));
    EXPECT_EQ(colors.at(1), QColor("#235DD9"));
    EXPECT_EQ(colors.at(2), QColor("#4DB424"));
    EXPECT_EQ(colors.at(3), QColor("#E44D31"));
    // An index outside the list, on either side, gives the first colour instead of failing.
    EXPECT_EQ(commonConstants::strokeColor(7), QColor("#000000"));
    EXPECT_EQ(commonConstants::strokeColor(-1), QColor("#000000"));
}

TEST(Links, WhatsAppChatAddressIsPercentEncoded)
{
    EXPECT_EQ(UrlHelper::whatsAppChatUrl("919876543210", "https://wa.me/").toString(QUrl::FullyEncoded),
              "https://wa.me/919876543210");
    // A bare host must end up the same as the full form, with the scheme and the slash added.
    EXPECT_EQ(UrlHelper::whatsAppChatUrl("919876543210", "wa.me").toString(QUrl::FullyEncoded),
              "https://wa.me/919876543210");
    // A stored text cannot add a query, a fragment or another host.
    const QUrl odd = UrlHelper::whatsAppChatUrl("91 98?text=hi#x%20@evil.example", "https://wa.me/");
    // The percent sign is encoded too, so a stored "%20" becomes "%2520" and is not taken for a
    // space. The "@" may stay because it comes after the host's slash, where it no longer
    // separates user information from a host.
    EXPECT_EQ(odd.toString(QUrl::FullyEncoded), "https://wa.me/91%2098%3Ftext=hi%23x%2520@evil.example");
    EXPECT_EQ(odd.host(), "wa.me");
    EXPECT_FALSE(odd.hasQuery());
    EXPECT_FALSE(odd.hasFragment());
    // A plain http setting still gives a secure address.
    EXPECT_EQ(UrlHelper::whatsAppChatUrl("1", "http://chat.example/c").toString(), "https://chat.example/c/1");
    // The build's own host.
    EXPECT_EQ(UrlHelper::whatsAppChatUrl("9198").scheme(), "https");
}

TEST(Links, PhoneCallAddress)
{
    EXPECT_EQ(launch::phoneCallUrl("+919876543210").toString(QUrl::FullyEncoded), "tel:+919876543210");
    const QUrl odd = launch::phoneCallUrl("98765 43210#1?x");
    // Unencoded, "#" would start a fragment and "?" a query, and the rest of the number would drop
    // out of the path. The leading plus of an international number stays as it is.
    EXPECT_EQ(odd.toString(QUrl::FullyEncoded), "tel:98765%2043210%231%3Fx");
    // Decoding gives back the text exactly as it was passed in.
    EXPECT_EQ(odd.path(), "98765 43210#1?x");
}

TEST(Links, OnlyWebAddressesCountAsWeb)
{
    EXPECT_TRUE(UrlHelper::isWebAddress(QUrl("https://docs.example.com/d/1")));
    EXPECT_TRUE(UrlHelper::isWebAddress(QUrl("HTTP://example.com")));
    for (const char* other : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "tel:123", "ftp://x.y/z",
                              "https://", "docs.example.com/d/1", ""})
        EXPECT_FALSE(UrlHelper::isWebAddress(QUrl(other))) << other;
}

// One check takes a calling code with a national number, the other a region with the number as a
// person would write it. Spaces, a leading plus and a national zero, as in "07400 123456", must
// not matter.
TEST(MobileNumbers, ValidAndOfTypeMobile)
{
    EXPECT_TRUE(phone::isMobileNumber("91", "9876543210"));
    EXPECT_TRUE(phone::isMobileNumber("+91", "98765 43210"));
    EXPECT_TRUE(phone::isMobileNumberIn("+91 98765 43210", "IN"));
    EXPECT_TRUE(phone::isMobileNumberIn("9876543210", "IN"));
    EXPECT_TRUE(phone::isMobileNumberIn("07400 123456", "GB"));
    // A valid Indian fixed line is not a mobile number.
    EXPECT_FALSE(phone::isMobileNumber("91", "1123456789"));
    // The same fixed line as above, written with its leading zero.
    EXPECT_FALSE(phone::isMobileNumberIn("011 2345 6789", "IN"));
    for (const char* bad : {"", "12345", "98765432101234", "abcdefghij"})
        EXPECT_FALSE(phone::isMobileNumber("91", bad)) << bad;
    // The calling code is checked as well: an empty one or one with a letter refuses a number that
    // is valid under 91.
    EXPECT_FALSE(phone::isMobileNumber("", "9876543210"));
    EXPECT_FALSE(phone::isMobileNumber("9a", "9876543210"));
}

// The checks run in a module loaded on first use; a module that is not
// there is refused, each time, without stopping the program.
TEST(MobileNumbers, ModulesLoadOnFirstUse)
{
    EXPECT_NE(lazyModule::entry(QStringLiteral("quelvo_phone_numbers"), "quelvoPhoneTable"), nullptr);
    // A module that loads but lacks the entry also gives null, so callers have one failure value
    // to test for.
    EXPECT_EQ(lazyModule::entry(QStringLiteral("quelvo_phone_numbers"), "noSuchEntry"), nullptr);
    for (int i = 0; i < 2; ++i) // refused again, not loaded anew
        EXPECT_EQ(lazyModule::entry(QStringLiteral("quelvo_no_such_module"), "entry"), nullptr);
}

// The steps share one field and build on each other: the digits set under India are judged again
// after the region changes, and the refused "XX" must leave the "GB" of the step before. That step
// passes "gb", so the code is also accepted in lower case.
TEST(MobileNumbers, PhoneFieldValue)
{
    PhoneInput input;
    EXPECT_EQ(input.isoCode(), "IN");
    EXPECT_EQ(input.callingCode(), "91");
    EXPECT_TRUE(input.isEmpty());
    EXPECT_FALSE(input.isValidMobile());
    // Only digits are kept, whatever is typed or pasted.
    input.setNumber(QStringLiteral("98765 43210"));
    EXPECT_EQ(input.number(), "9876543210");
    EXPECT_TRUE(input.isValidMobile());
    // The same digits are no mobile number of another country.
    input.setIsoCode(QStringLiteral("gb"));
    EXPECT_EQ(input.callingCode(), "44");
    EXPECT_FALSE(input.isValidMobile());
    // An unknown region is refused and the chosen one stays.
    input.setIsoCode(QStringLiteral("XX"));
    EXPECT_EQ(input.isoCode(), "GB");
    // The example is the national number without the calling code, which is why it has ten digits
    // for India.
    EXPECT_EQ(phone::exampleMobile(QStringLiteral("IN")).size(), 10);
}

TEST(MobileNumbers, RegionsByNameWithCallingCodes)
{
    const QList<phone::Region>& all = phone::regions();
    ASSERT_GT(all.size(), 200);
    const auto india = std::find_if(all.begin(), all.end(), [](const phone::Region& r) { return r.iso == "IN"; });
    // Ends the test before the iterator is dereferenced when the region is missing.
    ASSERT_NE(india, all.end());
    EXPECT_EQ(india->name, "India");
    EXPECT_EQ(india->callingCode, 91);
    // Starts at 1 because each name is compared with the one before it; equal neighbours are
    // allowed. The order follows the locale's rules, not code points.
    for (qsizetype i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].name.localeAwareCompare(all[i].name), 0) << all[i].name.toStdString();
}

} // namespace
