"""The DICOM module's panel: the browser of the application's DICOM database
(import a folder, the patients, studies and series with their tags), the
loading of the selected series and the export of data to DICOM."""

import tarnel

from . import DICOMUtils

__all__ = ["DICOMBrowserWidget"]

# A word this long (a path, a UID) may be broken anywhere in the status line.
_LONG_WORD = 24


def _breakable(text):
    """The text with a zero-width space between the characters of every
    word longer than _LONG_WORD, so that a wrapping label can break it."""
    import re

    return re.sub(r"\S{%d,}" % (_LONG_WORD + 1), lambda word: "\u200b".join(word.group(0)), text)


def _makeStatusLabel():
    """The status line under the Load button: it wraps at the panel's width,
    long words too, so that no message widens the panel (and the main
    window); the full message is also its tooltip. text() gives the message
    as it was set."""
    from PyQt5 import QtWidgets

    class StatusLabel(QtWidgets.QLabel):
        def __init__(self):
            super().__init__("")
            self._message = ""
            self.setWordWrap(True)
            policy = QtWidgets.QSizePolicy(QtWidgets.QSizePolicy.Ignored, QtWidgets.QSizePolicy.Preferred)
            policy.setHeightForWidth(True)
            self.setSizePolicy(policy)
            self.setMinimumWidth(0)

        def setText(self, text):
            self._message = text
            super().setText(_breakable(text))
            self.setToolTip(text)

        def text(self):
            return self._message

        def minimumSizeHint(self):
            hint = super().minimumSizeHint()
            hint.setWidth(0)
            return hint

    return StatusLabel()


class DICOMBrowserWidget:
    """Builds the panel into a PyQt5 layout. dicomBrowser is the browser
    (ctkDICOMBrowser, a widget of the application)."""

    def __init__(self, layout):
        import PythonQt
        from PyQt5 import QtWidgets

        self.dicomBrowser = tarnel.app.createDICOMBrowserForMainDatabase()
        self.dicomBrowser.objectName = "DICOMBrowser"
        self._browserView = PythonQt.toPyQt(self.dicomBrowser)
        layout.addWidget(self._browserView, 1)

        row = QtWidgets.QHBoxLayout()
        self.loadButton = QtWidgets.QPushButton("Load")
        self.loadButton.setObjectName("LoadButton")
        self.loadButton.setToolTip("Load the selected series (or all series of the selected studies or patients) "
                                   "into the scene")
        self.loadButton.setEnabled(False)
        row.addWidget(self.loadButton)
        self.exportButton = QtWidgets.QPushButton("Export to DICOM...")
        self.exportButton.setObjectName("ExportButton")
        self.exportButton.setToolTip("Export data of the scene to DICOM, into the database or a folder")
        row.addWidget(self.exportButton)
        row.addStretch(1)
        layout.addLayout(row)
        self.statusLabel = _makeStatusLabel()
        self.statusLabel.setObjectName("StatusLabel")
        layout.addWidget(self.statusLabel)

        self.loadButton.clicked.connect(self.loadSelection)
        self.exportButton.clicked.connect(self.openExportDialog)
        manager = self.dicomBrowser.dicomTableManager()
        for signal in ("seriesSelectionChanged(QStringList)", "studiesSelectionChanged(QStringList)",
                       "patientsSelectionChanged(QStringList)"):
            manager.connect(signal, self._updateButtons)
        self.dicomBrowser.connect("seriesDoubleClicked(QString)", lambda uid: self.loadSeries([uid]))

    def _updateButtons(self, *arguments):
        self.loadButton.setEnabled(bool(self.selectedSeries()))

    def selectedSeries(self):
        """The series the selection means (see ctkDICOMTableManager)."""
        return list(self.dicomBrowser.dicomTableManager().seriesOfSelection())

    def loadSelection(self):
        return self.loadSeries(self.selectedSeries())

    def loadSeries(self, seriesUIDs):
        """Loads the series; tells in the status line what was loaded."""
        from PyQt5 import QtCore, QtWidgets

        if not seriesUIDs:
            return []
        QtWidgets.QApplication.setOverrideCursor(QtCore.Qt.WaitCursor)
        messages = []
        try:
            nodes = DICOMUtils.loadSeriesByUID(seriesUIDs, messages)
        except RuntimeError as error:
            self.statusLabel.setText(str(error))
            import logging

            logging.error("DICOM loading: %s", error)
            return []
        finally:
            # Whatever happened, the wait is over.
            QtWidgets.QApplication.restoreOverrideCursor()
        names = ", ".join(node.GetName() for node in nodes)
        # What did not load, and the warnings of what did, are told too.
        self.statusLabel.setText("\n".join(["Loaded: %s" % names] + messages))
        self._showInViews(nodes)
        return nodes

    @staticmethod
    def _showInViews(nodes):
        """The first loaded volume becomes the background of the slice views."""
        volumes = [node for node in nodes if node.IsA("vtkKSDLScalarVolumeNode")]
        if not volumes:
            return
        logic = tarnel.app.applicationLogic() if hasattr(tarnel.app, "applicationLogic") else None
        if logic is None:
            return
        selection = logic.GetSelectionNode()
        if selection is None:
            return
        selection.SetActiveVolumeID(volumes[0].GetID())
        logic.PropagateVolumeSelection(1)

    def openExportDialog(self):
        """Data chosen in the data tree goes through the "DICOM" plug-in's
        export (which offers to place it under a patient and a study, as the
        data tree's Export to DICOM... does); otherwise the dialog opens with
        nothing chosen."""
        handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
        scene = tarnel.app.ksdlScene()
        shNode = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
        current = handler.currentItem()
        plugin = handler.pluginByName("DICOM")
        # Item 0 is no item; the plug-in exports a data node or a study.
        if (plugin is not None and shNode is not None and current and current != shNode.GetSceneItemID()
                and (shNode.GetItemDataNode(current) is not None or shNode.IsItemLevel(current, "Study"))):
            plugin.openDICOMExportDialog()
            return
        dialog = tarnel.qTarnelDICOMExportDialog()
        dialog.setKSDLScene(scene)
        dialog.execDialog(current)
        dialog.delete()
