"""Run by the DICOM module test: a volume loaded from a NIfTI file (and a
floating point copy of it) is exported through the DICOM export dialog,
driven from code, into a folder with edited tags, and into the database.
The files read back with pydicom and through the application's volume
reader (the image toolkit) give the voxels (after the rescale), the
geometry and the edited tags; each export has UIDs of its own; the export
into the database shows its series in the browser. Writes done.txt into
TARNEL_PROGRAM_TEST_OUTPUT; a failed check raises."""
import glob
import os

import numpy
import pydicom
import tarnel
import tarnel.util
import DICOMLib
import vtkmodules.vtkCommonDataModel as vtkCommonDataModel
from PyQt5 import QtWidgets
from vtkmodules.util import numpy_support
from DICOMTestSupport import NIFTI, answerModals, exportFromDataTree, ijkToRAS, loadVolume, output, settle, voxels, write

assert DICOMLib.DICOMUtils.openDatabase(os.path.join(output, "database"))
scene = tarnel.app.ksdlScene()
sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()

original = loadVolume(NIFTI)
# A floating point copy: exported with a rescale.
floating = tarnel.vtkKSDLScalarVolumeNode()
floating.SetName("Floating copy")
values = voxels(original) * 0.37 - 20.5
image = vtkCommonDataModel.vtkImageData()
image.SetDimensions(original.GetImageData().GetDimensions())
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(values.ravel().astype("float32"), deep=True))
import vtkmodules.vtkCommonMath as vtkCommonMath
matrix = vtkCommonMath.vtkMatrix4x4()
original.GetIJKToRASMatrix(matrix)
floating.SetIJKToRASMatrix(matrix)
floating.SetAndObserveImageData(image)
scene.AddNode(floating)


def exportWithDialog(node, folder, edits):
    """Export to DICOM... from the data tree's menu, the dialog driven
    from code: tag edits, export to folder (or the database when folder is
    None). Returns the texts of the message boxes."""
    boxes = []

    def handle(widget):
        if isinstance(widget, QtWidgets.QMessageBox):
            boxes.append(widget.windowTitle() + ": " + widget.text())
            widget.button(QtWidgets.QMessageBox.Ok).click()
            return not widget.windowTitle().startswith("Export")
        table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
        if table is None or table.rowCount() == 0:
            return True
        for row in range(table.rowCount()):
            name = table.item(row, 0).text() if table.item(row, 0) else ""
            if name in edits:
                table.item(row, 1).setText(edits[name])
        toFolder = widget.findChild(QtWidgets.QCheckBox, "ExportToFolderCheckBox")
        toFolder.setChecked(folder is not None)
        if folder is not None:
            import PythonQt
            path = PythonQt.fromPyQt(widget.findChild(QtWidgets.QWidget, "PathLineEdit_OutputFolder"))
            path.currentPath = folder
        widget.findChild(QtWidgets.QPushButton, "ExportButton").click()
        return True

    exportFromDataTree(node, handle)
    return boxes


def readBack(folder):
    files = sorted(glob.glob(os.path.join(folder, "*.dcm")))
    datasets = [pydicom.dcmread(f) for f in files]
    datasets.sort(key=lambda ds: float(ds.ImagePositionPatient[2]))
    return files, datasets


edits = {"PatientName": "O'Brien; DROP TABLE Patients; --^Jo", "PatientID": "EXP-1",
         "StudyDescription": "Exported study", "SeriesDescription": "T1 \"quoted\" export", "Modality": "MR"}
uids = []
for node, tolerance in ((original, 0.0), (floating, (values.max() - values.min()) / 65535.0)):
    if node is floating:
        # In the study the first export made for the original.
        sh.SetItemParent(sh.GetItemByDataNode(floating), sh.GetItemParent(sh.GetItemByDataNode(original)))
    folder = os.path.join(output, "exported-" + node.GetName().replace(" ", "-"))
    os.makedirs(folder)
    boxes = exportWithDialog(node, folder, edits)
    assert boxes and boxes[-1] == "Export successful: DICOM dataset successfully exported to " + folder, boxes
    files, datasets = readBack(folder)
    dims = node.GetImageData().GetDimensions()
    assert len(files) == dims[2], (len(files), dims)
    # Voxels after the rescale, as pydicom reads them.
    read = numpy.stack([ds.pixel_array * float(getattr(ds, "RescaleSlope", 1)) + float(getattr(ds, "RescaleIntercept", 0))
                        for ds in datasets])
    expected = voxels(node)
    worst = numpy.abs(read - expected).max()
    assert worst <= tolerance * 0.5 + 1e-3, (node.GetName(), worst, tolerance)
    # Geometry: the first slice's position and the orientation, in LPS.
    ras = ijkToRAS(node)
    first = datasets[0]
    position = [float(v) for v in first.ImagePositionPatient]
    assert numpy.allclose(position, [-ras[0][3], -ras[1][3], ras[2][3]], atol=1e-3), (position, ras)
    spacing = [float(v) for v in first.PixelSpacing]
    columns = numpy.linalg.norm(numpy.array(ras)[:, 0])
    rows = numpy.linalg.norm(numpy.array(ras)[:, 1])
    assert numpy.allclose(spacing, [rows, columns], atol=1e-4), (spacing, rows, columns)
    # The edited tags, in every file.
    for ds in datasets:
        assert str(ds.PatientName) == edits["PatientName"], ds.PatientName
        assert ds.PatientID == "EXP-1"
        assert ds.StudyDescription == "Exported study"
        assert ds.SeriesDescription == edits["SeriesDescription"]
        assert ds.Modality == "MR"
    uids.append((first.StudyInstanceUID, first.SeriesInstanceUID, {ds.SOPInstanceUID for ds in datasets}))
    # The application's volume reader (the image toolkit) reads the series.
    again = loadVolume(files[0])
    assert numpy.abs(voxels(again) - expected).max() <= tolerance * 0.5 + 1e-3
    assert numpy.allclose(numpy.array(ijkToRAS(again)), numpy.array(ras), atol=1e-3), (ijkToRAS(again), ras)
    scene.RemoveNode(again)
    # The tags were kept in the scene ("Save modified tags").
    item = sh.GetItemByDataNode(node)
    patient = sh.GetItemParent(sh.GetItemParent(item))
    assert sh.GetItemAttribute(patient, "DICOM.PatientName") == edits["PatientName"]

# Both exports are in one study (the scene's) with series and instances of their own.
assert uids[0][0] == uids[1][0]
assert uids[0][1] != uids[1][1]
assert not (uids[0][2] & uids[1][2])

# Into the database: the new series shows in the module's browser.
boxes = exportWithDialog(original, None, {"SeriesDescription": "Into the database"})
assert boxes and boxes[-1] == "Export successful: DICOM dataset successfully exported to the DICOM database", boxes
settle()
browser = tarnel.modules.DICOMInstance.browserWidget.dicomBrowser
seriesTable = browser.dicomTableManager().seriesTable()
descriptions = [seriesTable.cellText(key, "Series description") for key in seriesTable.shownKeys()]
assert "Into the database" in descriptions, descriptions
db = tarnel.app.dicomDatabase()
stored = db.filesForSeries(seriesTable.shownKeys()[descriptions.index("Into the database")])
assert len(stored) == original.GetImageData().GetDimensions()[2]
assert all(f.startswith(os.path.join(output, "database", "dicom")) for f in stored)
assert not glob.glob(os.path.join(tarnel.app.temporaryPath, "DICOMExportTemp_*"))
# The module's Export button with a volume chosen that is under no study:
# the data is placed under a new patient and study (asked first) and the
# dialog shows its tags and exports it.
loose = loadVolume(NIFTI)
handler.setCurrentItem(sh.GetItemByDataNode(loose))
looseFolder = os.path.join(output, "exported-from-button")
os.makedirs(looseFolder)
seen = {"question": False, "tags": [], "boxes": []}


def handleButtonExport(widget):
    if widget.objectName() == "CreatePatientAndStudyQuestion":
        seen["question"] = True
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return True
    if isinstance(widget, QtWidgets.QMessageBox):
        seen["boxes"].append(widget.windowTitle() + ": " + widget.text())
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return False
    table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
    if table is None:
        return True
    seen["tags"] = [table.item(row, 0).text() for row in range(table.rowCount()) if table.item(row, 0)]
    widget.findChild(QtWidgets.QCheckBox, "ExportToFolderCheckBox").setChecked(True)
    import PythonQt
    PythonQt.fromPyQt(widget.findChild(QtWidgets.QWidget, "PathLineEdit_OutputFolder")).currentPath = looseFolder
    widget.findChild(QtWidgets.QPushButton, "ExportButton").click()
    return True


state = answerModals(handleButtonExport)
tarnel.modules.DICOMInstance.browserWidget.exportButton.click()
state["done"] = True
settle()
assert seen["question"], seen
assert "PatientName" in seen["tags"] and "SeriesDescription" in seen["tags"], seen
assert seen["boxes"] == ["Export successful: DICOM dataset successfully exported to " + looseFolder], seen
files, datasets = readBack(looseFolder)
assert len(files) == loose.GetImageData().GetDimensions()[2], len(files)
assert numpy.abs(numpy.stack([ds.pixel_array for ds in datasets]) - voxels(loose)).max() == 0
looseItem = sh.GetItemByDataNode(loose)
assert sh.IsItemLevel(sh.GetItemParent(looseItem), "Study")
assert sh.IsItemLevel(sh.GetItemParent(sh.GetItemParent(looseItem)), "Patient")

# A CT series loaded from DICOM (16-bit signed samples, intercept -1024) and
# exported again: 16-bit samples, the values and the source's frame of
# reference kept (same patient coordinates), derived image type, and a series
# number of its own in the study.
ctSource = os.path.join(output, "ct-source")
import shutil
shutil.copytree("/usr/lib/python3/dist-packages/pydicom/data/test_files/dicomdirtests/98892001/CT5N", ctSource)
DICOMLib.DICOMUtils.importDicom(ctSource)
sourceFiles = sorted(glob.glob(os.path.join(ctSource, "*")))
source = pydicom.dcmread(sourceFiles[0])
assert source.BitsAllocated == 16 and source.PixelRepresentation == 1 and float(source.RescaleIntercept) == -1024
ct = DICOMLib.DICOMUtils.loadSeriesByUID([source.SeriesInstanceUID])[0]
# Export to DICOM... closed without exporting: the dialog proposes a series
# number of its own, and neither it nor any other tag stays on the items.
ctItem = sh.GetItemByDataNode(ct)
ctItems = (ctItem, sh.GetItemParent(ctItem), sh.GetItemParent(sh.GetItemParent(ctItem)))


def itemTags():
    return [[(name, sh.GetItemAttribute(item, name)) for name in sh.GetItemAttributeNames(item)] for item in ctItems]


tagsBefore = itemTags()
assert ("DICOM.SeriesNumber", str(source.SeriesNumber)) in tagsBefore[0], tagsBefore[0]
shown = {}


def closeWithoutExport(widget):
    table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
    if table is None or table.rowCount() == 0:
        return True
    shown.update({table.item(row, 0).text(): table.item(row, 1).text()
                  for row in range(table.rowCount()) if table.item(row, 0) and table.item(row, 1)})
    widget.reject()
    return False


exportFromDataTree(ct, closeWithoutExport)
assert shown.get("SeriesNumber") not in (None, "", str(source.SeriesNumber)), shown.get("SeriesNumber")
assert itemTags() == tagsBefore, (itemTags(), tagsBefore)
ctFolder = os.path.join(output, "exported-ct")
os.makedirs(ctFolder)
boxes = exportWithDialog(ct, ctFolder, {})
assert boxes and boxes[-1] == "Export successful: DICOM dataset successfully exported to " + ctFolder, boxes
files, datasets = readBack(ctFolder)
assert len(files) == len(sourceFiles)
for ds in datasets:
    assert ds.SOPClassUID == "1.2.840.10008.5.1.4.1.1.2" and ds.BitsAllocated == 16, (ds.SOPClassUID, ds.BitsAllocated)
    assert ds.StudyInstanceUID == source.StudyInstanceUID
    assert ds.SeriesInstanceUID != source.SeriesInstanceUID
    assert ds.FrameOfReferenceUID == source.FrameOfReferenceUID, (ds.FrameOfReferenceUID, source.FrameOfReferenceUID)
    assert list(ds.ImageType)[:2] == ["DERIVED", "SECONDARY"], ds.ImageType
    assert str(ds.SeriesNumber) != str(source.SeriesNumber), (ds.SeriesNumber, source.SeriesNumber)
read = numpy.stack([ds.pixel_array * float(getattr(ds, "RescaleSlope", 1)) + float(getattr(ds, "RescaleIntercept", 0))
                    for ds in datasets])
assert numpy.abs(read - voxels(ct)).max() == 0

write("done.txt", "ok")
