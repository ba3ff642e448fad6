"""Run by the DICOM module test: what the DICOM export does when it cannot
export. A slice that cannot be written (the series writer's fault for tests,
as a full disk) ends the export with the system's reason in the dialog, no
file of the series in the folder, and the program going on; a segmentation,
which no DICOM plug-in exports, is not moved and the user is told which data
can be exported; an export with an edited patient name renames the patient
item. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a failed check
raises."""
import os

import tarnel
from PyQt5 import QtWidgets
from DICOMTestSupport import NIFTI, exportFromDataTree, loadVolume, output, write

scene = tarnel.app.ksdlScene()
sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
volume = loadVolume(NIFTI)
slices = volume.GetImageData().GetDimensions()[2]


def export(node, folder, edits=None, fault=0):
    """Export to DICOM... from the data tree's menu, the dialog driven from
    code; returns the dialog's message line after Export and the texts of
    the message boxes."""
    seen = {"label": None, "boxes": []}

    def handle(widget):
        if isinstance(widget, QtWidgets.QMessageBox):
            seen["boxes"].append(widget.windowTitle() + ": " + widget.text())
            widget.button(QtWidgets.QMessageBox.Ok).click()
            return widget.objectName() == "CreatePatientAndStudyQuestion"
        table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
        if table is None or table.rowCount() == 0:
            return True
        for row in range(table.rowCount()):
            name = table.item(row, 0).text() if table.item(row, 0) else ""
            if edits and name in edits:
                table.item(row, 1).setText(edits[name])
        widget.findChild(QtWidgets.QCheckBox, "ExportToFolderCheckBox").setChecked(True)
        import PythonQt
        PythonQt.fromPyQt(widget.findChild(QtWidgets.QWidget, "PathLineEdit_OutputFolder")).currentPath = folder
        tarnel.vtkTarnelDICOMScalarVolumeWriter.SetSliceWriteFaultForTesting(fault)
        widget.findChild(QtWidgets.QPushButton, "ExportButton").click()
        tarnel.vtkTarnelDICOMScalarVolumeWriter.SetSliceWriteFaultForTesting(0)
        seen["label"] = widget.findChild(QtWidgets.QLabel, "ErrorLabel").text()
        if widget.isVisible():
            widget.reject()
        return False

    exportFromDataTree(node, handle)
    return seen


# A slice that cannot be written: the reason, no file, the program goes on.
full = os.path.join(output, "full")
os.makedirs(full)
seen = export(volume, full, fault=3)
expected = "cannot write %s/IMG0003.dcm: No space left on device" % full
assert seen["label"] and expected in seen["label"], seen
assert not [box for box in seen["boxes"] if box.startswith("Export successful")], seen
assert os.listdir(full) == [], os.listdir(full)
# The same export afterwards writes the whole series.
seen = export(volume, full)
assert seen["boxes"][-1] == "Export successful: DICOM dataset successfully exported to " + full, seen
assert len([name for name in os.listdir(full) if name.endswith(".dcm")]) == slices, os.listdir(full)

# An edited patient name is the patient item's name after the export.
renamed = os.path.join(output, "renamed")
os.makedirs(renamed)
seen = export(volume, renamed, {"PatientName": "Roe^Rick"})
assert seen["boxes"][-1].startswith("Export successful"), seen
patient = sh.GetItemParent(sh.GetItemParent(sh.GetItemByDataNode(volume)))
assert sh.GetItemAttribute(patient, "DICOM.PatientName") == "Roe^Rick"
assert sh.GetItemName(patient).startswith("Roe Rick ("), sh.GetItemName(patient)

# A segmentation: no DICOM plug-in exports it, so nothing is moved.
segmentation = scene.AddNewNodeByClass("vtkKSDLSegmentationNode", "Segmentation")
segmentation.CreateDefaultDisplayNodes()
item = sh.GetItemByDataNode(segmentation)
if not item:
    item = sh.CreateItem(sh.GetSceneItemID(), segmentation)
before = sh.GetItemParent(item)
seen = export(segmentation, full)
assert seen["boxes"] == ["DICOM export: No DICOM plug-in can export 'Segmentation'. Data that can be exported: "
                         "scalar volumes (label maps too)."], seen
assert sh.GetItemParent(item) == before

write("done.txt", "ok")
