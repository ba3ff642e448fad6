"""The base class of DICOM plug-ins.

A DICOM plug-in is registered in tarnel.modules.dicomPlugins under its class
name and constructed without arguments. It offers to load DICOM files
(examineForImport returns loadables, load loads one) and to export subject
hierarchy items (examineForExport returns exportables, export writes them
and returns an error text, empty on success).
"""

import tarnel

__all__ = ["DICOMPlugin", "DICOM_TAGS", "importClasses"]

# The module library of the DICOM logic's wrapped classes (the series
# reader and writer, the loadable and exportable records).
_LOGIC_LIBRARY = "vtkTarnelDICOMLibModuleLogicPython"


def importClasses():
    """Imports the wrapped classes the DICOM plug-ins use, and only those:
    the scene's classes (nodes and subject hierarchy) and the DICOM logic's.
    The application's other wrapped libraries (views, logics, widgets) and
    the VTK modules they bring wait for code that asks for one of their
    classes: the first series loaded in a session does not wait for them.
    The plug-ins call it before they use a wrapped class."""
    tarnel._importSceneVTKClasses(_LOGIC_LIBRARY)

# The DICOM tags the plug-ins read, by keyword: "gggg,eeee".
DICOM_TAGS = {
    "PatientName": "0010,0010",
    "PatientID": "0010,0020",
    "PatientBirthDate": "0010,0030",
    "PatientSex": "0010,0040",
    "PatientComments": "0010,4000",
    "StudyInstanceUID": "0020,000d",
    "StudyID": "0020,0010",
    "StudyDescription": "0008,1030",
    "StudyDate": "0008,0020",
    "StudyTime": "0008,0030",
    "SeriesInstanceUID": "0020,000e",
    "SeriesNumber": "0020,0011",
    "SeriesDescription": "0008,103e",
    "SeriesDate": "0008,0021",
    "SeriesTime": "0008,0031",
    "Modality": "0008,0060",
    "SOPInstanceUID": "0008,0018",
    "FrameOfReferenceUID": "0020,0052",
}

PATIENT_TAGS = ("PatientName", "PatientID", "PatientSex", "PatientBirthDate", "PatientComments")
STUDY_TAGS = ("StudyInstanceUID", "StudyID", "StudyDescription", "StudyDate", "StudyTime")
SERIES_TAGS = ("SeriesInstanceUID", "SeriesNumber", "SeriesDescription", "SeriesDate", "SeriesTime", "Modality")

ATTRIBUTE_PREFIX = "DICOM."


class DICOMPlugin:
    """Loads and exports nothing; subclasses answer what they handle.

    exportDescription tells the user which data the plug-in exports (the
    export dialog lists it when nothing selected can be exported)."""

    exportDescription = ""

    def __init__(self):
        self.loadType = "Generic DICOM"

    # ---- Loading ---------------------------------------------------------
    def examineForImport(self, fileLists):
        """Loadables (tarnel.qTarnelDICOMLoadable) for lists of files, each
        list the files of one series."""
        return []

    def load(self, loadable):
        """Loads a loadable into the scene; the node made, or None."""
        return None

    # ---- Exporting -------------------------------------------------------
    def examineForExport(self, subjectHierarchyItemID):
        """Exportables (tarnel.qTarnelDICOMExportable) for an item."""
        return []

    def export(self, exportables):
        """Writes the exportables; an error text, empty on success."""
        return "Export is not available for this kind of data"

    # ---- Helpers ---------------------------------------------------------
    @staticmethod
    def database():
        """The application's DICOM database (ctkDICOMDatabase), or None;
        opened at this first use when it is not open yet."""
        from . import DICOMUtils

        return DICOMUtils.database()

    @staticmethod
    def fileValue(fileName, keyword):
        """The value of a tag (by keyword) of a DICOM file, "" when absent."""
        return tarnel.app.dicomDatabase().fileValue(fileName, DICOM_TAGS[keyword])

    @staticmethod
    def subjectHierarchyNode():
        importClasses()
        scene = tarnel.app.ksdlScene()
        return tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)

    def addSeriesInSubjectHierarchy(self, loadable, dataNode):
        """Places the node loaded from a loadable under the patient and study
        items of its files (made when the scene has none of them yet), with
        the files' patient, study and series tags as "DICOM." attributes."""
        import vtkmodules.vtkCommonCore as vtkCommonCore
        shNode = self.subjectHierarchyNode()
        if shNode is None or dataNode is None or not loadable.files:
            return None
        firstFile = loadable.files[0]
        values = {keyword: self.fileValue(firstFile, keyword) for keyword in DICOM_TAGS}
        sceneItem = shNode.GetSceneItemID()

        # The patient: by patient ID and name, as the database tells patients
        # apart. Patients that share an ID (anonymized to one) but not their
        # name are two patients: one's series never goes under the other.
        patientItem = 0
        children = vtkCommonCore.vtkIdList()
        shNode.GetItemChildren(sceneItem, children, False)
        for i in range(children.GetNumberOfIds()):
            item = children.GetId(i)
            if not shNode.IsItemLevel(item, "Patient"):
                continue
            sameID = shNode.GetItemAttribute(item, ATTRIBUTE_PREFIX + "PatientID") == values["PatientID"]
            sameName = shNode.GetItemAttribute(item, ATTRIBUTE_PREFIX + "PatientName") == values["PatientName"]
            if sameID and sameName:
                patientItem = item
                break
        if not patientItem:
            name = values["PatientName"] or "Anonymous"
            patientItem = shNode.CreateHierarchyItem(sceneItem, name.replace("^", " ").strip() or name, "Patient")
            for keyword in PATIENT_TAGS:
                shNode.SetItemAttribute(patientItem, ATTRIBUTE_PREFIX + keyword, values[keyword])

        # The study: by its instance UID.
        studyItem = 0
        studyUID = values["StudyInstanceUID"]
        if studyUID:
            found = shNode.GetItemByUID("DICOM", studyUID)
            if found and shNode.IsItemLevel(found, "Study"):
                studyItem = found
        if not studyItem:
            description = values["StudyDescription"] or "No study description"
            name = "%s (%s)" % (description, values["StudyDate"]) if values["StudyDate"] else description
            studyItem = shNode.CreateHierarchyItem(patientItem, name, "Study")
            if studyUID:
                shNode.SetItemUID(studyItem, "DICOM", studyUID)
            for keyword in STUDY_TAGS:
                shNode.SetItemAttribute(studyItem, ATTRIBUTE_PREFIX + keyword, values[keyword])

        # The series: the node's own item.
        seriesItem = shNode.GetItemByDataNode(dataNode)
        if not seriesItem:
            seriesItem = shNode.CreateItem(studyItem, dataNode)
        else:
            shNode.SetItemParent(seriesItem, studyItem)
        if values["SeriesInstanceUID"]:
            shNode.SetItemUID(seriesItem, "DICOM", values["SeriesInstanceUID"])
        # The instance UIDs from the database's index (the series' files and
        # instances, in the same order), else from the files.
        db = self.database()
        indexed = {}
        if db is not None and values["SeriesInstanceUID"]:
            series = values["SeriesInstanceUID"]
            indexed = dict(zip(db.filesForSeries(series), db.instancesForSeries(series)))
        instanceUIDs = [indexed.get(f) or self.fileValue(f, "SOPInstanceUID") for f in loadable.files]
        shNode.SetItemUID(seriesItem, "DICOMInstanceUID", "\\".join(u for u in instanceUIDs if u))
        for keyword in SERIES_TAGS:
            shNode.SetItemAttribute(seriesItem, ATTRIBUTE_PREFIX + keyword, values[keyword])
        return seriesItem

    @staticmethod
    def logError(text):
        import logging

        logging.error(text)
