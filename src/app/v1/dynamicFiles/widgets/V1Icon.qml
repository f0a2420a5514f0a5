import QtQuick
import Quelvo.Platform

// Every icon of the v1 workspace is drawn here, by name, from the program's
// icon font (IconFont, the font behind the shared Icon component); `menuKey` picks the icon of a menu entry. The one place to
// change when the icons move to another font or component.
Text {
    id: icon

    property string name
    property string menuKey
    property real size: 24

    readonly property var menuIcons: ({
        "home": "home",
        "registerEnquiry": "contacts",
        "clinicOpd": "groups",
        "clinicPayment": "payments",
        "clinicPharmacy": "medication",
        "cabin": "medical_services",
        "clinicPrint": "print",
        "opdRegister": "assignment",
        "tentativeFollowUps": "event_repeat",
        "materiaMedica": "menu_book",
        "generalNotes": "sticky_note_2",
        "clipboardManager": "content_copy",
        "master": "settings",
        "chronicSeries": "format_list_numbered",
        "medicinePatient": "vaccines",
        "packPayments": "calendar_month",
        "loginControls": "lock",
        "bizSettings": "settings",
        "noAccess": "no_encryption"
    })

    text: IconFont.glyph(icon.name.length > 0 ? icon.name : (icon.menuIcons[icon.menuKey] || "circle"))
    textFormat: Text.PlainText
    font.family: IconFont.family
    font.pixelSize: icon.size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
