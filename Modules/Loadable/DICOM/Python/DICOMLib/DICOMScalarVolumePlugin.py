"""The DICOM plug-in of scalar volumes.

Loading: a series of single-frame, single-sample images of one geometry, in
any transfer syntax that the DICOM toolkit's codecs and the application's
JPEG 2000 codec decode, becomes a scalar volume with each file's rescale
applied (tarnel.vtkTarnelDICOMScalarVolumeReader); MONOCHROME1 images are
shown with their grey inverted.

Export: a scalar volume is written as a series of single-frame images with
the tags of its exportable, through the DICOM series tool's writer
(tarnel.vtkTarnelDICOMScalarVolumeWriter).
"""

import os

import tarnel

from .DICOMPlugin import DICOMPlugin, importClasses

__all__ = ["DICOMScalarVolumePlugin"]


def _stringArray(values):
    import vtkmodules.vtkCommonCore as vtkCommonCore
    array = vtkCommonCore.vtkStringArray()
    for value in values:
        array.InsertNextValue(value)
    return array


class DICOMScalarVolumePlugin(DICOMPlugin):
    """Scalar volumes from and to DICOM series of single-frame images."""

    exportDescription = "scalar volumes (label maps too)"

    def __init__(self):
        super().__init__()
        self.loadType = "Scalar Volume"

    # ---- Loading ---------------------------------------------------------
    def examineForImport(self, fileLists):
        loadables = []
        for files in fileLists:
            loadables.extend(self.examineFiles(files))
        return loadables

    def examineFiles(self, files):
        import vtkmodules.vtkCommonCore as vtkCommonCore
        importClasses()
        found = vtkCommonCore.vtkCollection()
        tarnel.vtkTarnelDICOMScalarVolumeReader.ExamineFiles(_stringArray(files), found)
        loadables = []
        for i in range(found.GetNumberOfItems()):
            loadable = tarnel.qTarnelDICOMLoadable()
            loadable.copyFromVtkLoadable(found.GetItemAsObject(i))
            loadables.append(loadable)
        return loadables

    def load(self, loadable):
        import vtkmodules.vtkCommonDataModel as vtkCommonDataModel
        import vtkmodules.vtkCommonMath as vtkCommonMath
        importClasses()
        reader = tarnel.vtkTarnelDICOMScalarVolumeReader()
        reader.SetFileNames(_stringArray(loadable.files))
        reader.Update()
        error = reader.GetErrorText()
        if error:
            self.logError("Could not load %s: %s" % (loadable.name, error))
            # The warning of a loadable that failed tells why.
            loadable.warning = error
            loadable.loadSuccess = False
            return None
        image = vtkCommonDataModel.vtkImageData()
        image.ShallowCopy(reader.GetOutput())
        scene = tarnel.app.ksdlScene()
        node = tarnel.vtkKSDLScalarVolumeNode()
        node.SetName(scene.GenerateUniqueName(loadable.name or "DICOM volume"))
        matrix = vtkCommonMath.vtkMatrix4x4()
        matrix.DeepCopy(reader.GetIJKToRASMatrix())
        node.SetIJKToRASMatrix(matrix)
        node.SetAndObserveImageData(image)
        scene.AddNode(node)
        node.CreateDefaultDisplayNodes()
        display = node.GetDisplayNode()
        if display is not None and reader.GetWindowWidth() > 0:
            display.SetAutoWindowLevel(0)
            display.SetWindowLevel(reader.GetWindowWidth(), reader.GetWindowCenter())
        if display is not None and reader.GetInvertedGrey():
            # MONOCHROME1: the lowest value is white (a radiograph would
            # otherwise show as its negative).
            display.SetInvertDisplayScalarRange(1)
        self.addSeriesInSubjectHierarchy(loadable, node)
        # The reader's warning joins what the examination told (files left
        # out), each told once.
        warning = reader.GetWarningText()
        if warning and warning not in loadable.warning:
            loadable.warning = (loadable.warning + " " + warning).strip()
        loadable.loadSuccess = True
        return node

    # ---- Exporting -------------------------------------------------------
    def examineForExport(self, subjectHierarchyItemID):
        shNode = self.subjectHierarchyNode()
        node = shNode.GetItemDataNode(subjectHierarchyItemID) if shNode is not None else None
        if node is None or not node.IsA("vtkKSDLScalarVolumeNode") or node.GetImageData() is None:
            return []
        if node.GetImageData().GetNumberOfScalarComponents() != 1:
            return []
        exportable = tarnel.qTarnelDICOMExportable()
        exportable.name = self.loadType
        exportable.tooltip = "Creates a series of DICOM files from scalar volumes"
        exportable.subjectHierarchyItemID = subjectHierarchyItemID
        exportable.pluginClass = type(self).__name__
        # A label map is a volume too, but other plug-ins export it better.
        exportable.confidence = 0.3 if node.IsA("vtkKSDLLabelMapVolumeNode") else 0.5
        stored = lambda keyword, default: (
            shNode.GetItemAttribute(subjectHierarchyItemID, "DICOM." + keyword) or default)
        exportable.setTag("SeriesDescription", stored("SeriesDescription", node.GetName()))
        exportable.setTag("Modality", stored("Modality", "CT"))
        exportable.setTag("Manufacturer", "Unknown manufacturer")
        exportable.setTag("ManufacturerModelName", "Unknown model")
        exportable.setTag("SeriesDate", "")
        exportable.setTag("SeriesTime", "")
        exportable.setTag("SeriesNumber", self._freeSeriesNumber(shNode, subjectHierarchyItemID,
                                                                  stored("SeriesNumber", "1")))
        exportable.setTag("ContentDate", "")
        exportable.setTag("ContentTime", "")
        # The volume is written anew by this application: derived data.
        modality = exportable.tag("Modality")
        imageType = "DERIVED\\SECONDARY" + ("\\AXIAL" if modality == "CT" else "")
        exportable.setTag("ImageType", stored("ImageType", imageType))
        frameOfReference = self._sourceFrameOfReference(shNode, subjectHierarchyItemID)
        if frameOfReference:
            exportable.setTag("FrameOfReferenceUID", stored("FrameOfReferenceUID", frameOfReference))
        return [exportable]

    @staticmethod
    def _openDatabase():
        """The application's DICOM database when it is open (examining an
        export does not open it); else None."""
        db = tarnel.app.dicomDatabase()
        return db if db is not None and db.isOpen else None

    def _sourceFile(self, shNode, itemID):
        """A file of the DICOM series the item's volume was loaded from, when
        the database still has it; else ""."""
        instances = shNode.GetItemUID(itemID, "DICOMInstanceUID")
        db = self._openDatabase()
        if not instances or db is None:
            return ""
        return db.fileForInstance(instances.split("\\")[0]) or ""

    def _sourceFrameOfReference(self, shNode, itemID):
        """The frame of reference of the series the volume was loaded from,
        while the volume stays in that series' study: its voxels are written
        in the same patient coordinates. "" otherwise."""
        source = self._sourceFile(shNode, itemID)
        if not source:
            return ""
        study = shNode.GetItemParent(itemID)
        studyUID = shNode.GetItemAttribute(study, "DICOM.StudyInstanceUID") if study else ""
        if not studyUID or studyUID != self.fileValue(source, "StudyInstanceUID"):
            return ""
        return self.fileValue(source, "FrameOfReferenceUID")

    def _freeSeriesNumber(self, shNode, itemID, number):
        """The series number to propose: number, unless another series of the
        study (in the database, or another series item of the study in the
        scene) has it already; then the next number after the highest. The
        exported series is always a new one."""
        import vtkmodules.vtkCommonCore as vtkCommonCore

        study = shNode.GetItemParent(itemID)
        taken = []
        siblings = vtkCommonCore.vtkIdList()
        if study:
            shNode.GetItemChildren(study, siblings, False)
        for i in range(siblings.GetNumberOfIds()):
            if siblings.GetId(i) != itemID:
                taken.append(shNode.GetItemAttribute(siblings.GetId(i), "DICOM.SeriesNumber"))
        studyUID = shNode.GetItemAttribute(study, "DICOM.StudyInstanceUID") if study else ""
        db = self._openDatabase()
        if studyUID and db is not None:
            taken.extend(db.fieldForSeries("SeriesNumber", uid) for uid in db.seriesForStudy(studyUID))
        taken = [value.strip() for value in taken if value and value.strip()]
        if number.strip() not in taken:
            return number
        numbers = [int(value) for value in taken if value.lstrip("-").isdigit()]
        free = str(max(numbers) + 1 if numbers else 1)
        # The tag editor shows what the series item stores, so the proposal
        # is stored there; the export dialog gives the item its own number
        # back unless the export's tags are saved into the scene.
        if shNode.HasItemAttribute(itemID, "DICOM.SeriesNumber"):
            shNode.SetItemAttribute(itemID, "DICOM.SeriesNumber", free)
        return free

    def export(self, exportables):
        import vtkmodules.vtkCommonMath as vtkCommonMath
        importClasses()
        shNode = self.subjectHierarchyNode()
        for exportable in exportables:
            node = shNode.GetItemDataNode(exportable.subjectHierarchyItemID) if shNode is not None else None
            if node is None or node.GetImageData() is None:
                return "The item to export has no volume"
            directory = exportable.directory
            if not directory or not os.path.isdir(directory):
                return "The output folder %r is not a folder" % (directory,)
            writer = tarnel.vtkTarnelDICOMScalarVolumeWriter()
            writer.SetImageData(node.GetImageData())
            matrix = vtkCommonMath.vtkMatrix4x4()
            node.GetIJKToRASMatrix(matrix)
            writer.SetIJKToRASMatrix(matrix)
            for name in exportable.tagNames():
                value = exportable.tag(name)
                # Empty dates and times are those of the export.
                if not value and name in ("SeriesDate", "SeriesTime", "ContentDate", "ContentTime"):
                    value = "[now]"
                writer.SetTag(name, value)
            writer.SetOutputDirectory(directory)
            if not writer.Write():
                return "Exporting %s failed: %s" % (node.GetName(), writer.GetErrorText())
            warnings = writer.GetWarningText()
            if warnings:
                import logging

                logging.warning("Exporting %s: %s", node.GetName(), warnings.strip())
        return ""
