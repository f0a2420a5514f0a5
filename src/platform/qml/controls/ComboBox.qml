pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// Material's ComboBox whose list rows are this module's MenuItem (plain text)
// and whose shown text is cut before layout.
M.ComboBox {
    id: control
    displayText: ShownText.cut(currentText)

    // The list stays inside the screen's content: the style pushes a list
    // that does not fit below a low field up to the window's edge, over the
    // workspace's top bar. The content is the nearest outlet the field is
    // shown in (the window's own outlet outside the workspaces).
    function keepListInContent() {
        let area = control.parent
        while (area && !(area instanceof RouterOutlet))
            area = area.parent
        const gap = 12
        const top = area ? area.mapToItem(null, 0, 0).y : 0
        const bottom = area ? control.Window.height - top - area.height : 0
        control.popup.topMargin = Math.max(gap, top + gap / 2)
        control.popup.bottomMargin = Math.max(gap, bottom + gap / 2)
    }
    Connections {
        target: control.popup
        function onAboutToShow() { control.keepListInContent() }
    }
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
