"""Helpers of the DICOM module's scripts run by its test inside the
application: settling the event loop, answering modal dialogs by code (and
so the data tree's Export to DICOM...),
loading a volume file, and the voxels of a volume node as numbers."""
import os

import tarnel
from PyQt5 import QtCore, QtWidgets
from vtkmodules.util import numpy_support

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
qapp = QtWidgets.QApplication.instance()
SAMPLES = "/usr/lib/python3/dist-packages/pydicom/data/test_files"
NIFTI = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz"


def settle(count=20):
    for _ in range(count):
        qapp.processEvents()


def loadVolume(fileName):
    scene = tarnel.app.ksdlScene()
    before = scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode")
    assert tarnel.app.coreIOManager().loadNodes("VolumeFile", {"fileName": fileName}), fileName
    nodes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode")
    assert nodes.GetNumberOfItems() == before + 1
    return nodes.GetItemAsObject(nodes.GetNumberOfItems() - 1)


def voxels(node):
    image = node.GetImageData()
    array = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())
    nx, ny, nz = image.GetDimensions()
    return array.reshape(nz, ny, nx).astype("float64")


def ijkToRAS(node):
    import vtkmodules.vtkCommonMath as vtkCommonMath

    matrix = vtkCommonMath.vtkMatrix4x4()
    node.GetIJKToRASMatrix(matrix)
    return [[matrix.GetElement(r, c) for c in range(4)] for r in range(3)]


def answerModals(handle):
    """Calls handle(widget) for every modal window that opens until handle
    returns False; the next check is scheduled before handle acts, so that a
    window opened by its action is answered too."""
    state = {"done": False}

    def check():
        if state["done"]:
            return
        widget = QtWidgets.QApplication.activeModalWidget()
        QtCore.QTimer.singleShot(100, check)
        if widget is not None and widget.isVisible():
            if handle(widget) is False:
                state["done"] = True

    QtCore.QTimer.singleShot(100, check)
    return state


def exportFromDataTree(node, handle):
    """The data tree's Export to DICOM... for node, every modal window that
    opens answered by handle (see answerModals)."""
    scene = tarnel.app.ksdlScene()
    sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
    handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
    state = answerModals(handle)
    handler.setCurrentItem(sh.GetItemByDataNode(node))
    handler.pluginByName("DICOM").openDICOMExportDialog()
    state["done"] = True
    settle()


def write(name, text):
    with open(os.path.join(output, name), "w") as stream:
        stream.write(text)
