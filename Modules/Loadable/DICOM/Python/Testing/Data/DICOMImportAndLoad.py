"""Run by the DICOM module test: pydicom's sample files and a series made
from a NIfTI volume (with a damaged file among them) are imported into a
fresh database through the module's browser; the browser lists patients,
studies and series with their tags and the refused files; loading the MR
series from the browser gives the voxels and geometry of the NIfTI volume;
a plug-in that fails while it loads is told in the status line; two
patients anonymized to one patient ID load under patients of their own.
Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a failed check raises."""
import os
import shutil

import numpy
import tarnel
import tarnel.util
import DICOMLib
from DICOMTestSupport import NIFTI, SAMPLES, ijkToRAS, loadVolume, output, settle, voxels, write

# A fresh database, then the module's panel through the tool bar's Load DICOM.
assert DICOMLib.DICOMUtils.openDatabase(os.path.join(output, "database"))
import PythonQt
from PyQt5 import QtWidgets
loadDICOM = PythonQt.toPyQt(tarnel.util.mainWindow()).findChild(QtWidgets.QAction, "LoadDICOMAction")
assert loadDICOM.isVisible()
loadDICOM.trigger()
settle()
assert getattr(tarnel.modules.DICOMInstance, "browserWidget", None) is not None
browserWidget = tarnel.modules.DICOMInstance.browserWidget
browser = browserWidget.dicomBrowser
tables = browser.dicomTableManager()

# An MR series of the NIfTI volume, with one damaged extra file.
original = loadVolume(NIFTI)
seriesFolder = os.path.join(output, "incoming", "mr")
os.makedirs(seriesFolder)
writer = tarnel.vtkTarnelDICOMScalarVolumeWriter()
writer.SetImageData(original.GetImageData())
import vtkmodules.vtkCommonMath as vtkCommonMath
matrix = vtkCommonMath.vtkMatrix4x4()
original.GetIJKToRASMatrix(matrix)
writer.SetIJKToRASMatrix(matrix)
for tag, value in (("Modality", "MR"), ("PatientName", "Kmeans^Test"), ("PatientID", "KM1"),
                   ("SeriesDescription", "T1 from NIfTI"), ("StudyDescription", "Brain")):
    writer.SetTag(tag, value)
writer.SetOutputDirectory(seriesFolder)
assert writer.Write(), writer.GetErrorText()
files = [writer.GetWrittenFiles().GetValue(i) for i in range(writer.GetWrittenFiles().GetNumberOfValues())]
assert len(files) == 62, len(files)
damaged = os.path.join(output, "incoming", "damaged.dcm")
with open(files[10], "rb") as source:
    data = source.read()
with open(damaged, "wb") as target:
    target.write(data[: len(data) // 2])
shutil.copytree(SAMPLES, os.path.join(output, "incoming", "samples"))

# Import through the browser, copying into the database.
browser.importDirectory(os.path.join(output, "incoming"), tarnel.ctkDICOMBrowser.ImportDirectoryCopy)
settle()
refused = list(browser.refusedFiles())
assert any(entry.startswith(damaged + ": ") for entry in refused), refused
assert browser.importedCount() >= 62 + 40, browser.importedCount()
db = tarnel.app.dicomDatabase()
assert len(db.allFiles()) == browser.importedCount()
assert "file(s) refused" in browser.findChild("ImportLabel").text

# The tables list the patients, studies and series with their tags.
patients = tables.patientsTable()
names = [patients.cellText(key, "Patient name") for key in patients.shownKeys()]
assert "Kmeans^Test" in names, names
assert "CompressedSamples^CT1" in names, names
kmeans = patients.shownKeys()[names.index("Kmeans^Test")]
assert patients.cellText(kmeans, "Patient ID") == "KM1"
patients.setCurrentSelection([kmeans])
settle()
studies = tables.studiesTable()
assert len(studies.shownKeys()) == 1, studies.shownKeys()
assert studies.cellText(studies.shownKeys()[0], "Study description") == "Brain"
series = tables.seriesTable()
assert len(series.shownKeys()) == 1
mrSeries = series.shownKeys()[0]
assert series.cellText(mrSeries, "Modality") == "MR"
assert series.cellText(mrSeries, "Images") == "62"
assert series.cellText(mrSeries, "Series description") == "T1 from NIfTI"
assert series.cellText(mrSeries, "Size") == "128 x 128"

# Load it as a user does: select the series, click Load.
series.setCurrentSelection([mrSeries])
settle()
assert browserWidget.loadButton.isEnabled()
browserWidget.loadButton.click()
settle()
scene = tarnel.app.ksdlScene()
loaded = [scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetItemAsObject(i)
          for i in range(scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"))]
loaded = [node for node in loaded if node is not original]
assert len(loaded) == 1, [n.GetName() for n in loaded]
volume = loaded[0]
assert browserWidget.statusLabel.text().startswith("Loaded: "), browserWidget.statusLabel.text()
assert numpy.array_equal(voxels(volume), voxels(original)), "voxels differ"
for a, b in zip(numpy.array(ijkToRAS(volume)).ravel(), numpy.array(ijkToRAS(original)).ravel()):
    assert abs(a - b) < 1e-4, (ijkToRAS(volume), ijkToRAS(original))
# Shown in the views, placed under its patient and study.
selection = tarnel.app.applicationLogic().GetSelectionNode()
assert selection.GetActiveVolumeID() == volume.GetID()
sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
item = sh.GetItemByDataNode(volume)
study = sh.GetItemParent(item)
patient = sh.GetItemParent(study)
assert sh.IsItemLevel(study, "Study") and sh.IsItemLevel(patient, "Patient")
assert sh.GetItemAttribute(patient, "DICOM.PatientName") == "Kmeans^Test"
assert sh.GetItemAttribute(item, "DICOM.Modality") == "MR"

# A sample in another transfer syntax loads with its rescale.
ct = db.seriesForFile(db.fileForInstance(DICOMLib.DICOMPlugin.fileValue(os.path.join(SAMPLES, "CT_small.dcm"),
                                                                       "SOPInstanceUID")))
nodes = DICOMLib.DICOMUtils.loadSeriesByUID([ct])
assert len(nodes) == 1 and nodes[0].GetImageData().GetDimensions() == (128, 128, 1)

# A series whose slices alternate between two orientations: the slices of
# the first make a volume, the others (side by side in their plane) make
# none, and the load says so rather than dropping them.
import copy
import pydicom
from pydicom.uid import generate_uid
alternating = os.path.join(output, "incoming", "alternating")
os.makedirs(alternating)
source = pydicom.dcmread(os.path.join(SAMPLES, "CT_small.dcm"))
alternatingUID = generate_uid()
for i in range(4):
    dataset = copy.deepcopy(source)
    dataset.SeriesInstanceUID = alternatingUID
    dataset.SOPInstanceUID = generate_uid()
    dataset.InstanceNumber = i + 1
    dataset.ImagePositionPatient = [0, 0, 5.0 * i]
    dataset.ImageOrientationPatient = [1, 0, 0, 0, 1, 0] if i % 2 == 0 else [1, 0, 0, 0, 0, -1]
    dataset.save_as(os.path.join(alternating, "slice%d.dcm" % i))
DICOMLib.DICOMUtils.importDicom(alternating)
told = []
nodes = DICOMLib.DICOMUtils.loadSeriesByUID([alternatingUID], told)
assert len(nodes) == 1 and nodes[0].GetImageData().GetDimensions() == (128, 128, 2), nodes
assert any("2 of its 4 files are not loaded" in text and "cannot make one volume" in text for text in told), told

# A plug-in that fails while it loads: the status tells which one and why,
# and the wait cursor goes.
class FailingPlugin(DICOMLib.DICOMPlugin):
    def examineForImport(self, fileLists):
        found = []
        for files in fileLists:
            loadable = tarnel.qTarnelDICOMLoadable()
            loadable.files = files
            loadable.name = "Out of order"
            loadable.confidence = 0.9
            loadable.selected = True
            found.append(loadable)
        return found

    def load(self, loadable):
        raise ValueError("the plug-in broke")


DICOMLib.DICOMUtils.registerPlugin(FailingPlugin)
try:
    failed = browserWidget.loadSeries([ct])
finally:
    del DICOMLib.DICOMUtils.plugins()["FailingPlugin"]
assert failed == [], failed
assert browserWidget.statusLabel.text() == (
    "Nothing could be loaded: Out of order (the DICOM plug-in FailingPlugin failed: the plug-in broke)"), (
    browserWidget.statusLabel.text())
assert QtWidgets.QApplication.overrideCursor() is None

# Showing the attributes of the selected series.
browser.showMetadataForSelection()
settle()
listed = browser.findChild("ObjectListWidget")
assert listed is not None
assert listed.shownValue("PatientName") == "Kmeans^Test", listed.shownValue("PatientName")
assert listed.attributeCount() > 20
# A linked series whose member is cut short after the import loads
# without it, and the status tells which file was left out and of the gap.
# A series whose every file is cut adds nothing and tells why.
# Its folder has a long name without spaces, which the status line must
# wrap instead of widening the panel and the main window.
brokenFolder = os.path.join(output, "linked", "broken_" + "x" * 200)
os.makedirs(brokenFolder)
writer = tarnel.vtkTarnelDICOMScalarVolumeWriter()
writer.SetImageData(original.GetImageData())
writer.SetIJKToRASMatrix(matrix)
for tag, value in (("Modality", "MR"), ("PatientName", "Broken^Series"), ("PatientID", "KM2"),
                   ("SeriesDescription", "Cut short")):
    writer.SetTag(tag, value)
writer.SetOutputDirectory(brokenFolder)
assert writer.Write(), writer.GetErrorText()
brokenFiles = [writer.GetWrittenFiles().GetValue(i) for i in range(writer.GetWrittenFiles().GetNumberOfValues())]
browser.importDirectory(os.path.join(output, "linked"), tarnel.ctkDICOMBrowser.ImportDirectoryAddLink)
settle()
brokenSeries = db.seriesForFile(brokenFiles[0])
assert brokenSeries and len(db.filesForSeries(brokenSeries)) == len(brokenFiles)


def cutShort(fileName):
    with open(fileName, "rb") as stream:
        data = stream.read()
    with open(fileName, "wb") as stream:
        stream.write(data[: len(data) - 5000])


cut = brokenFiles[20]
cutShort(cut)
volumesBefore = scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode")
mainWindow = PythonQt.toPyQt(tarnel.util.mainWindow())
settle()
widthBefore = mainWindow.width()
minimumBefore = mainWindow.minimumSizeHint().width()
nodes = browserWidget.loadSeries([brokenSeries])
settle()
assert mainWindow.width() == widthBefore, (mainWindow.width(), widthBefore)
assert mainWindow.minimumSizeHint().width() <= minimumBefore, (mainWindow.minimumSizeHint().width(), minimumBefore)
assert browserWidget.statusLabel.toolTip() == browserWidget.statusLabel.text()
assert browserWidget.statusLabel.height() > 2 * browserWidget.statusLabel.fontMetrics().height()
assert len(nodes) == 1 and nodes[0].GetImageData().GetDimensions()[2] == len(brokenFiles) - 1, nodes
status = browserWidget.statusLabel.text().split("\n")
assert status[0] == "Loaded: " + nodes[0].GetName(), status
assert len(status) == 2 and " left out (" in status[1] and (": " + cut + ": ") in status[1], status
assert "slice spacing is uneven" in status[1], status
assert scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode") == volumesBefore + 1
for fileName in brokenFiles:
    if fileName != cut:
        cutShort(fileName)
try:
    browserWidget.loadSeries([brokenSeries])
except Exception as error:
    raise AssertionError("the browser let a failed load through: %s" % error)
status = browserWidget.statusLabel.text()
assert status == "Nothing could be loaded: Cut short (no DICOM plug-in offers to load its %d files)" % len(
    brokenFiles), status
assert scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode") == volumesBefore + 1
# Linked files deleted after the import: the status says they are missing.
for fileName in brokenFiles:
    os.remove(fileName)
browserWidget.loadSeries([brokenSeries])
status = browserWidget.statusLabel.text()
assert status.startswith("Nothing could be loaded: Cut short (%d of its %d files are missing, such as %s" % (
    len(brokenFiles), len(brokenFiles), brokenFiles[0])), status

# Two patients anonymized to one patient ID: each loaded series goes under
# its own patient in the data tree, as the database keeps them apart; a
# second series of one of them joins its patient.
import pydicom
from pydicom.uid import generate_uid

anonymized = os.path.join(output, "anonymized")
os.makedirs(anonymized)
study = {}
for name, count in (("Alpha^Anna", 2), ("Beta^Bert", 1)):
    study[name] = generate_uid()
    for number in range(count):
        ds = pydicom.dcmread(os.path.join(SAMPLES, "CT_small.dcm"))
        ds.PatientName = name
        ds.PatientID = "ANON"
        ds.StudyInstanceUID = study[name]
        ds.SeriesInstanceUID = generate_uid()
        ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
        ds.save_as(os.path.join(anonymized, "%s-%d.dcm" % (name.split("^")[0], number)))
browser.importDirectory(anonymized, tarnel.ctkDICOMBrowser.ImportDirectoryAddLink)
settle()
assert browser.importedCount() == 3, browser.importedCount()
patientOf = {}
for fileName in sorted(os.listdir(anonymized)):
    nodes = DICOMLib.DICOMUtils.loadSeriesByUID([db.seriesForFile(os.path.join(anonymized, fileName))])
    assert len(nodes) == 1
    patientOf[fileName] = sh.GetItemParent(sh.GetItemParent(sh.GetItemByDataNode(nodes[0])))
assert patientOf["Alpha-0.dcm"] == patientOf["Alpha-1.dcm"], patientOf
assert patientOf["Alpha-0.dcm"] != patientOf["Beta-0.dcm"], patientOf
assert sh.GetItemAttribute(patientOf["Beta-0.dcm"], "DICOM.PatientName") == "Beta^Bert"

# A MONOCHROME1 image (a radiograph's lowest value is white) is shown with
# its grey inverted; a MONOCHROME2 one is not.
radiograph = os.path.join(output, "radiograph")
os.makedirs(radiograph)
ds = pydicom.dcmread(os.path.join(SAMPLES, "CT_small.dcm"))
ds.PhotometricInterpretation = "MONOCHROME1"
ds.Modality = "CR"
ds.SeriesInstanceUID = generate_uid()
ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
ds.save_as(os.path.join(radiograph, "cr.dcm"))
browser.importDirectory(radiograph, tarnel.ctkDICOMBrowser.ImportDirectoryAddLink)
settle()
shown = DICOMLib.DICOMUtils.loadSeriesByUID([db.seriesForFile(os.path.join(radiograph, "cr.dcm"))])[0]
assert shown.GetDisplayNode().GetInvertDisplayScalarRange() == 1
assert numpy.array_equal(voxels(shown), voxels(nodes[0])), "the voxels of the MONOCHROME1 copy differ"
assert nodes[0].GetDisplayNode().GetInvertDisplayScalarRange() == 0
write("done.txt", "ok")
