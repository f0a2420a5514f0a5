import QtQuick
import QtQuick.Controls.Material as M

// Material's Label showing plain text: markup in data is shown as written and
// never fetches anything.
M.Label {
    textFormat: Text.PlainText
}
