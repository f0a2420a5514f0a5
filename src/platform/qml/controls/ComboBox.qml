pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// Material's ComboBox whose list rows are this module's MenuItem (plain text)
// and whose shown text is cut before layout.
M.ComboBox {
    id: control
    displayText: ShownText.cut(currentText)
    delegate: MenuItem {
        required property var model
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: {
            const row = model.modelData
            if (!control.textRole)
                return row ?? ""
            if (row !== undefined && row !== null && typeof row === "object" && row[control.textRole] !== undefined)
                return row[control.textRole] ?? ""
            return model[control.textRole] ?? ""
        }
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
        M.Material.foreground: control.currentIndex === index ? control.M.Material.accentColor : control.M.Material.foreground
    }
}
