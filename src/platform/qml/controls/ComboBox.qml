pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI
import Quelvo.Platform

// Material's ComboBox whose list rows are this module's MenuItem (plain text)
// and whose shown text is cut before layout. Its raised face draws its depth
// with plain rectangles (CardBackground): the style's own renders every
// drop-down into an offscreen layer and blurs it, which made a form with a
// few drop-downs slow to open.
//
// Its list is made the first time it may open (a press, the keyboard focus,
// or `makePopup()`), then kept: the style's own list, made with every
// drop-down, holds a list view, its animations and a shadow layer, and a form
// with many drop-downs paid for all of them when it opened. Until then
// `popup` is null; the arrows still change the choice.
M.ComboBox {
    id: control
    displayText: ShownText.cut(currentText)

    popup: listHolder.popup

    function makePopup(): T.Popup {
        return listHolder.make()
    }
    onPressedChanged: if (control.pressed) listHolder.make()
    onActiveFocusChanged: if (control.activeFocus) listHolder.make()

    // The list stays inside the screen's content: a list that does not fit
    // below a low field would be pushed up to the window's edge, over the
    // workspace's top bar. The content is the nearest outlet the field is
    // shown in (the window's own outlet outside the workspaces).
    function keepListInContent(list: T.Popup) {
        let area = control.parent
        while (area && !(area instanceof RouterOutlet))
            area = area.parent
        const gap = 12
        const top = area ? area.mapToItem(null, 0, 0).y : 0
        const bottom = area ? control.Window.height - top - area.height : 0
        list.topMargin = Math.max(gap, top + gap / 2)
        list.bottomMargin = Math.max(gap, bottom + gap / 2)
    }

    background: CardBackground {
        implicitWidth: 120
        implicitHeight: control.M.Material.buttonHeight
        radius: control.flat ? 0 : 2
        elevation: control.flat || control.editable ? 0 : control.M.Material.elevation
        color: control.editable ? "transparent" : control.M.Material.dialogColor
        MI.Ripple {
            clip: control.flat
            clipRadius: control.flat ? 0 : 2
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: enabled && (control.pressed || control.visualFocus || control.hovered)
            color: control.M.Material.rippleColor
        }
    }

    LazyPopup {
        id: listHolder
        T.Popup {
            id: list
            y: control.editable ? control.height - 5 : 0
            width: control.width
            height: Math.min(list.contentItem.implicitHeight + list.topPadding + list.bottomPadding,
                             control.Window.height - list.topMargin - list.bottomMargin)
            topMargin: 12
            bottomMargin: 12
            padding: 0
            M.Material.theme: control.M.Material.theme
            M.Material.accent: control.M.Material.accent
            M.Material.primary: control.M.Material.primary
            onAboutToShow: control.keepListInContent(list)
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: control.delegateModel
                currentIndex: control.highlightedIndex
                highlightMoveDuration: 0
                T.ScrollIndicator.vertical: M.ScrollIndicator {}
            }
            // Plain rectangles for the raised look: no offscreen layer.
            background: CardBackground {
                elevation: 8
                color: list.M.Material.dialogColor
            }
        }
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
