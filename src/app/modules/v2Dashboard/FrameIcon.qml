import QtQuick
import Quelvo.Platform

// An icon of the v2 frame, drawn from the program's icon font (IconFont, the
// font behind the shared Icon component). The menu names
// its icons by font and code point; this file is the one place that turns
// them (and the frame's own icons, by name) into Material glyphs.
Text {
    id: glyph
    objectName: "frameIcon"

    // A menu icon as the app-wide state gives it: {set, codePoint, name}.
    property var menuIcon: null
    // Or a Material icon by name ("menu", "settings", ...).
    property string name: ""
    property real size: 24

    readonly property var byName: ({
        "menu": 0xE5D2, "notifications_active": 0xE7F7, "settings": 0xE8B8, "refresh": 0xE5D5,
        "chat": 0xE0B7, "palette": 0xE3B7, "close": 0xE5CD, "logout": 0xE9BA, "login": 0xEA77,
        "vpn_key": 0xE0DA, "badge": 0xEA67, "how_to_reg": 0xE174, "chevron_right": 0xE5CC,
        "expand_more": 0xE5CF, "expand_less": 0xE5CE, "content_copy": 0xE14D,
        "lock_outlined": 0xE899, "no_encryption_gmailerrorred": 0xE641, "medical_services": 0xF109
    })
    // Icons of the other fonts the menu names, by "set:code point".
    readonly property var byFont: ({
        "fontAwesome:f015": 0xE88A,        // home
        "fontAwesome:f2b9": 0xE0BA,        // address book
        "fontAwesome:f073": 0xE878,        // calendar
        "fontAwesome:f156": 0xEAF7,        // rupee
        "fontAwesome5Solid:f481": 0xE550,  // clinic
        "fontisto:eb51": 0xF109,           // doctor's cabin
        "fontAwesome5Solid:f7e6": 0xE85D,  // register
        "materialDesignIcons:f00ef": 0xE614, // upcoming appointments
        "materialDesignIcons:f0f9f": 0xF1BB, // follow ups
        "fontAwesome:f249": 0xF1FC,        // sticky note
        "ionicons:ebf7": 0xE242,           // numbered series
        "fontAwesome:f02c": 0xE54E,        // tags
        "materialDesignIcons:f1073": 0xE916, // calendar range
        "materialDesignIcons:f1265": 0xEF63, // payments
        // the home's cards and board, the share screen
        "fontAwesome:f232": 0xE0B7,        // WhatsApp: chat
        "fontAwesome:f044": 0xE3C9,        // pencil: edit
        "fontAwesome:f0c0": 0xF233,        // users: groups
        "materialDesignIcons:f01c1": 0xEAF7, // cash: rupee
        "entypo:f1ef": 0xE158              // mail
    })

    readonly property int code: {
        if (glyph.menuIcon) {
            const icon = glyph.menuIcon
            if (icon.set === "material" && icon.codePoint > 0)
                return icon.codePoint
            if (icon.name && glyph.byName[icon.name] !== undefined)
                return glyph.byName[icon.name]
            const key = icon.set + ":" + Number(icon.codePoint).toString(16)
            return glyph.byFont[key] !== undefined ? glyph.byFont[key] : 0xE8FD // help_outline
        }
        return glyph.byName[glyph.name] !== undefined ? glyph.byName[glyph.name] : 0xE8FD
    }

    text: String.fromCodePoint(glyph.code)
    textFormat: Text.PlainText
    font.family: IconFont.family
    font.pixelSize: glyph.size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
