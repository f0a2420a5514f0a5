import QtQuick

Item {
    id: broken
    objectName: "brokenView"
    property var missing: null

    Text {
        text: broken.missing.name
    }
}
