// Shotcut's entry for the sliding-tile puzzle filter: its name in the Filters panel, the MLT
// service it adds (the frei0r module) and the one keyframable parameter, Time.
import QtQuick 2.0
import org.shotcut.qml 1.0

Metadata {
    type: Metadata.Filter
    name: qsTr('Sliding-Tile Puzzle')
    keywords: qsTr('puzzle tiles shuffle 15 slide', 'search keywords for the Sliding-Tile Puzzle video filter') + ' zelkra15puzzle'
    mlt_service: 'frei0r.zelkra15puzzle'
    qml: 'ui.qml'

    keyframes {
        allowAnimateIn: false
        allowAnimateOut: false
        simpleProperties: ['0']
        parameters: [
            Parameter {
                name: qsTr('Time')
                property: '0'
                isCurve: true
                minimum: 0
                maximum: 1
            }
        ]
    }
}
