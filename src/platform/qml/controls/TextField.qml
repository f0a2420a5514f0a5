import QtQuick
import QtQuick.Controls.Material as M

// Material's TextField, reading a long value from its start: a value put in
// from outside (a form opening, a reset, a chosen suggestion) shows its
// beginning, where Qt leaves the caret at its end and shows only the tail.
// Taking the keyboard by Tab or from the program puts the caret back at the
// end, where a person goes on typing; a click puts it where it was clicked,
// and a closing pop-up leaves it where it was.
M.TextField {
    id: control
    onTextChanged: if (!control.activeFocus) control.cursorPosition = 0
    onActiveFocusChanged: if (control.activeFocus && control.focusReason !== Qt.MouseFocusReason
                                  && control.focusReason !== Qt.PopupFocusReason)
                              control.cursorPosition = control.length
}
