import QtQuick
import QtQuick.Controls.Material as M

// Material's Popup that takes the keyboard when it opens, so that Escape
// closes it and its arrows and Enter work without a click first; PopupKeys
// gives the keyboard back to where it was once it closes. A pop-up that must
// leave the keyboard where it is (a toast, the suggestions under a line)
// says `focus: false`.
M.Popup {
    focus: true
}
