// Shotcut's panel for the sliding-tile puzzle filter. The controls are in the plug-in's units
// (Time, Missing Tile in percent, whole rows, columns and seed); the module's values are plain
// multiples of them: Time / 100000, percent / 100, rows and columns / 8000, seed / 1000000, steps per
// second / 100. A new filter gets the plug-in's defaults: Time 0 on a 3 x 4 grid, the last tile out.
import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.12
import Shotcut.Controls 1.0 as Shotcut
import org.shotcut.qml 1.0 as Shotcut

Shotcut.KeyframableFilter {
    id: puzzleRoot

    property string timeParam: '0'
    property double timeScale: 100000
    property double gridScale: 8000
    property double seedScale: 1000000

    function setControls() {
        var position = getPosition();
        blockUpdate = true;
        timeSlider.value = filter.getDouble(timeParam, position) * timeScale;
        timeKeyframesButton.checked = filter.keyframeCount(timeParam) > 0;
        negativeCheck.checked = filter.getDouble('11') >= 0.5;
        missingSlider.value = filter.getDouble('1') * 100;
        positionCombo.currentIndex = filter.getDouble('3') >= 0.5 ? 1 : 0;
        fitCheck.checked = filter.getDouble('4') >= 0.5;
        rowSlider.value = Math.round(filter.getDouble('5') * gridScale);
        columnSlider.value = Math.round(filter.getDouble('6') * gridScale);
        returnCheck.checked = filter.getDouble('7') >= 0.5;
        seedSlider.value = Math.round(filter.getDouble('8') * seedScale);
        stepsSlider.value = filter.getDouble('9') * 100;
        var gap = filter.get('2');
        gapLabel.text = gap === '' ? qsTr('No picture') : gap;
        blockUpdate = false;
        timeSlider.enabled = isSimpleKeyframesActive();
    }

    function updateSimpleKeyframes() {
        setControls();
        updateFilter(timeParam, timeSlider.value / timeScale, timeKeyframesButton, null);
    }

    keyframableParameters: [timeParam]
    startValues: [0]
    middleValues: [0]
    endValues: [0]
    width: 400
    height: 330
    Component.onCompleted: {
        if (filter.isNew) {
            filter.set(timeParam, 0);
            filter.set('1', 1);
            filter.set('2', '');
            filter.set('3', 0);
            filter.set('4', 0);
            filter.set('5', 3 / gridScale);
            filter.set('6', 4 / gridScale);
            filter.set('7', 0);
            filter.set('8', 0);
            filter.set('9', 0);
            filter.set('10', 0);
            filter.set('11', 0);
        }
        setControls();
    }

    Shotcut.File {
        id: gapFile
    }

    FileDialog {
        id: gapDialog

        modality: application.dialogModality
        selectMultiple: false
        selectFolder: false
        title: qsTr('Open Gap Picture')
        nameFilters: ['Pictures (*.png *.jpg *.jpeg)', 'All Files (*)']
        onAccepted: {
            gapFile.url = gapDialog.fileUrl;
            filter.set('2', gapFile.filePath);
            setControls();
        }
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 8
        columns: 4

        Label {
            text: qsTr('Time')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: timeSlider

            minimumValue: 0
            maximumValue: 100000
            stepSize: 0.01
            decimals: 3
            onValueChanged: updateFilter(timeParam, value / timeScale, timeKeyframesButton, getPosition())
        }

        Shotcut.UndoButton {
            onClicked: timeSlider.value = 0
        }

        Shotcut.KeyframesButton {
            id: timeKeyframesButton

            onToggled: toggleKeyframes(checked, timeParam, timeSlider.value / timeScale)
        }

        Label {
        }

        CheckBox {
            id: negativeCheck

            text: qsTr('Negative Time')
            Layout.columnSpan: 3
            onClicked: filter.set('11', checked ? 1 : 0)
        }

        Label {
            text: qsTr('Missing Tile')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: missingSlider

            minimumValue: 0
            maximumValue: 100
            stepSize: 0.1
            decimals: 1
            suffix: ' %'
            onValueChanged: if (!blockUpdate) filter.set('1', value / 100)
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: missingSlider.value = 100
        }

        Shotcut.Button {
            text: qsTr('Gap Picture...')
            Layout.alignment: Qt.AlignRight
            onClicked: gapDialog.open()
        }

        Label {
            id: gapLabel

            Layout.fillWidth: true
            elide: Text.ElideLeft
        }

        Shotcut.Button {
            text: qsTr('None')
            Layout.columnSpan: 2
            onClicked: {
                filter.set('2', '');
                setControls();
            }
        }

        Label {
            text: qsTr('Position')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.ComboBox {
            id: positionCombo

            implicitWidth: 180
            model: [qsTr('In front'), qsTr('Behind')]
            onActivated: filter.set('3', currentIndex)
        }

        CheckBox {
            id: fitCheck

            text: qsTr('Fit')
            Layout.columnSpan: 2
            onClicked: filter.set('4', checked ? 1 : 0)
        }

        Label {
            text: qsTr('Row')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: rowSlider

            minimumValue: 2
            maximumValue: 5000
            decimals: 0
            onValueChanged: if (!blockUpdate) filter.set('5', Math.round(value) / gridScale)
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: rowSlider.value = 3
        }

        Label {
            text: qsTr('Column')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: columnSlider

            minimumValue: 2
            maximumValue: 5000
            decimals: 0
            onValueChanged: if (!blockUpdate) filter.set('6', Math.round(value) / gridScale)
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: columnSlider.value = 4
        }

        Label {
        }

        CheckBox {
            id: returnCheck

            text: qsTr('Return')
            Layout.columnSpan: 3
            onClicked: filter.set('7', checked ? 1 : 0)
        }

        Label {
            text: qsTr('Seed')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: seedSlider

            minimumValue: 0
            maximumValue: 10000
            decimals: 0
            onValueChanged: if (!blockUpdate) filter.set('8', Math.round(value) / seedScale)
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: seedSlider.value = 0
        }

        Label {
            text: qsTr('Steps Per Second')
            Layout.alignment: Qt.AlignRight
        }

        Shotcut.SliderSpinner {
            id: stepsSlider

            minimumValue: 0
            maximumValue: 100
            stepSize: 0.01
            decimals: 2
            onValueChanged: if (!blockUpdate) filter.set('9', value / 100)
        }

        Shotcut.UndoButton {
            Layout.columnSpan: 2
            onClicked: stepsSlider.value = 0
        }

        Item {
            Layout.fillHeight: true
        }
    }

    Connections {
        function onChanged() {
            setControls();
        }

        function onInChanged() {
            updateSimpleKeyframes();
        }

        function onOutChanged() {
            updateSimpleKeyframes();
        }

        function onPropertyChanged(name) {
            setControls();
        }

        target: filter
    }

    Connections {
        function onPositionChanged() {
            setControls();
        }

        target: producer
    }
}
