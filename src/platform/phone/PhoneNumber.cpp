#include "phone/PhoneNumber.h"

#include "framework/LazyModule.h"
#include "phone/PhoneTable.h"
#include "phone/PhoneValidity.h"

// The checks run in the phone-number module, loaded on first use. Without the
// module (a broken installation, said in the log) no number is valid and no
// region is known.
namespace phone {
namespace {

const Table* table()
{
    static const Table* const loaded = lazyModule::table<Table>(QUELVO_PHONE_MODULE, QUELVO_PHONE_ENTRY);
    return loaded;
}

} // namespace

bool isMobileNumber(const QString& dialCode, const QString& number)
{
    const Table* t = table();
    return t && t->isMobileNumber(dialCode, number);
}

bool isMobileNumberIn(const QString& text, const QString& region)
{
    const Table* t = table();
    return t && t->isMobileNumberIn(text, region);
}

bool isValidNumberIn(const QString& text, const QString& region)
{
    const Table* t = table();
    return t && t->isValidNumberIn(text, region);
}

const QList<Region>& regions()
{
    static const QList<Region> list = [] {
        const Table* t = table();
        return t ? t->regions() : QList<Region>{};
    }();
    return list;
}

int callingCodeOf(const QString& iso)
{
    const Table* t = table();
    return t ? t->callingCodeOf(iso) : 0;
}

QString exampleMobile(const QString& iso)
{
    const Table* t = table();
    return t ? t->exampleMobile(iso) : QString();
}

std::optional<Parsed> parseInternational(const QString& digitsWithCode, const QString& preferredRegion)
{
    const Table* t = table();
    return t ? t->parseInternational(digitsWithCode, preferredRegion) : std::nullopt;
}

} // namespace phone
