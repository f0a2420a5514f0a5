import QtQuick
import QtCharts

// One bar per value over its label, on a transparent chart without legend,
// grid or left-hand labels. `barPixelWidth` is the width of a bar in logical
// pixels; changes animate over 150 ms. Draws nothing while every value is
// below 1 (`isEmpty`).
ChartView {
    id: chart
    objectName: "barChart"

    property var labels: []
    property var values: []
    property color barColor: "steelblue"
    property color labelColor: "black"
    property real barPixelWidth: 20
    property int labelPixelSize: 11

    readonly property real total: {
        let sum = 0
        for (let i = 0; i < chart.values.length; ++i)
            sum += Number(chart.values[i]) || 0
        return sum
    }
    readonly property bool isEmpty: chart.total < 1
    readonly property real highest: {
        let top = 0
        for (let i = 0; i < chart.values.length; ++i)
            top = Math.max(top, Number(chart.values[i]) || 0)
        return top
    }

    legend.visible: false
    backgroundColor: "transparent"
    plotAreaColor: "transparent"
    backgroundRoundness: 0
    margins.left: 0
    margins.right: 0
    margins.top: 4
    margins.bottom: 0
    antialiasing: true
    animationOptions: ChartView.SeriesAnimations
    animationDuration: 150
    animationEasingCurve.type: Easing.Linear

    BarSeries {
        id: series
        visible: !chart.isEmpty
        barWidth: chart.labels.length > 0 && chart.plotArea.width > 0
                  ? Math.min(1, chart.barPixelWidth * chart.labels.length / chart.plotArea.width) : 0.5
        labelsVisible: true
        labelsPosition: AbstractBarSeries.LabelsOutsideEnd
        axisX: BarCategoryAxis {
            categories: chart.labels
            gridVisible: false
            lineVisible: false
            visible: !chart.isEmpty
            labelsColor: chart.labelColor
            labelsFont.pixelSize: chart.labelPixelSize
            labelsFont.bold: true
        }
        // The linter of Qt 6.4 does not resolve the value axis type.
        // qmllint disable
        axisY: ValueAxis {
            min: 0
            max: Math.max(1, Math.ceil(chart.highest * 1.15))
            visible: false
            gridVisible: false
        }
        // qmllint enable
        BarSet {
            label: ""
            values: chart.values
            color: chart.barColor
            borderColor: chart.barColor
            labelColor: chart.labelColor
        }
    }
}
