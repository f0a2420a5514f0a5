/*
 * Reads clipboard text templates from JSON. The placeholders in clipBody are not filled in here;
 * the body arrives as the raw template.
 */
#include "clipboard_manager.h"

namespace v1 {

const rec::Schema<ClipboardManager>& ClipboardManager::schema()
{
    // The quoted keys are the JSON contract and the member pointers are the C++ side, so renaming
    // a member must leave its key text alone.
    static const rec::Schema<ClipboardManager> s{
        rec::field("_id", &ClipboardManager::id),
        rec::field("clipTitle", &ClipboardManager::clipTitle),
        rec::field("clipBody", &ClipboardManager::clipBody),
        rec::field("isUseOnRegister", &ClipboardManager::isUseOnRegister),
        rec::field("isUseOnPrescription", &ClipboardManager::isUseOnPrescription),
        rec::field("isUseOnPrescriptionExists", &ClipboardManager::isUseOnPrescriptionExists),
        rec::field("status", &ClipboardManager::status),
        rec::field("createdAt", &ClipboardManager::createdAt),
        rec::field("updatedAt", &ClipboardManager::updatedAt),
    };
    return s;
}

QList<ClipboardManager> clipboardManagerFromJson(rec::Source source)
{
    return rec::parseList<ClipboardManager>(source);
}

} // namespace v1
