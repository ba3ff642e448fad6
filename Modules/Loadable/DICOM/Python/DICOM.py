"""The DICOM module: the application's DICOM database, with its browser,
the loading of DICOM series into the scene and the export of data to DICOM.

At set-up it registers the DICOM plug-ins of DICOMLib in
tarnel.modules.dicomPlugins and the subject hierarchy plug-in "DICOM" of
patients and studies (with its "Export to DICOM..." action), and shows the
main window's Load DICOM action. The application's DICOM database (the
setting "DatabaseDirectory") is opened at its first use: when the module's
panel is first shown, or by DICOMLib.DICOMUtils (database(), an import, a
load) and the export into the database.
"""

import tarnel

import DICOMLib


class DICOM:
    def __init__(self, parent):
        parent.title = "DICOM"
        parent.categories = [""]
        parent.dependencies = ["SubjectHierarchy"]
        parent.contributors = ["The Tarnel developers"]
        parent.helpText = (
            "Imports DICOM files into the application's DICOM database and loads series from it, and exports "
            "data of the scene to DICOM.<br><br>"
            "<b>Import</b>: the browser's Import button adds the DICOM files of a folder (copied into the "
            "database's folder, or linked where they are).<br>"
            "<b>Load</b>: select patients, studies or series and click Load (or double-click a series).<br>"
            "<b>Export</b>: right-click a volume or a study in the data tree and choose 'Export to DICOM...', "
            "or use the Export button.")
        parent.acknowledgementText = "The DICOM files are read with the DICOM toolkit and the image toolkit."
        self.parent = parent
        # The browser panel, once the module's panel is made.
        self.browserWidget = None
        DICOMLib.registerPlugins()

    def setup(self):
        # The handler owns the plug-in once registered (it refuses a second
        # one of the same name, which then goes with its Python reference).
        handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
        handler.registerPlugin(tarnel.qTarnelSubjectHierarchyDICOMPlugin())
        self.showLoadDICOMAction()

    @staticmethod
    def showLoadDICOMAction():
        """The main window's "Load DICOM" action (hidden until a DICOM module
        is there to show) is shown."""
        try:
            import tarnel.util

            window = tarnel.util.mainWindow()
            if window is None:
                return
            action = window.findChild("LoadDICOMAction")
            if action is not None:
                action.setVisible(True)
        except Exception:
            import logging

            logging.exception("The Load DICOM action could not be shown")


class DICOMWidget:
    def __init__(self, parent):
        self.parent = parent
        self.browserWidget = None

    def setup(self):
        import PythonQt

        panel = PythonQt.toPyQt(self.parent)
        # The browser shows the database: opened now, at its first use.
        database = DICOMLib.DICOMUtils.database()
        if database is not None and not database.isOpen:
            import logging

            logging.warning("The application's DICOM database could not be opened")
        self.browserWidget = DICOMLib.DICOMBrowserWidget(panel.layout())
        module = getattr(tarnel.modules, "DICOMInstance", None)
        if module is not None:
            module.browserWidget = self.browserWidget
        # The first series examined in the session would wait for the
        # Python side of VTK and of the wrapped classes the plug-ins use:
        # they are imported once the panel is up, while the user chooses
        # what to load.
        from PyQt5 import QtCore

        QtCore.QTimer.singleShot(0, self._prepareLoading)

    @staticmethod
    def _prepareLoading():
        try:
            import vtkmodules.vtkCommonCore  # noqa: F401 (the examination's arrays)

            DICOMLib.importClasses()
        except Exception:
            import logging

            logging.exception("The DICOM module's classes could not be imported")

    def enter(self):
        # The tables are read again only when the database changed since
        # they were read (an import, a removal, another program's writes).
        if self.browserWidget is not None:
            self.browserWidget.dicomBrowser.dicomTableManager().updateTableViews()

    def exit(self):
        pass
