"""Run by the program test with a real volume on the command line: the menus
of a volume and of a transform in the Data panel and in a slice view, as a
user right-clicks them, and the volume rendered in the 3D view from the
Volume Rendering panel. The volume's row belongs to the Volumes plug-in and
tells its dimensions; its eye menu offers the foreground and the two reset
switches, and "Interaction" gives a volume without transform one of its
own, centred on it. Its transform cell's "Create new transform" adds one
transform of the general kind named by the scene and puts the volume under
it; "None" takes it off again. With the volume and a model selected, a
transform entry moves both, while "None" and "Harden transform" change
nothing until one row is selected. The transform's own menu offers
inverting, which inverts its matrix. Right-clicked in a slice view, the
volume offers its window/level presets (the chosen one applied and checked
after) and its colour legend, which that shows. The Volume Rendering panel,
given the volume, makes its rendering, which the 3D view then draws; a
preset chosen there is copied into the volume's property, whose range the
shift slider then spans. A failed check raises (status 1); "volume menus
and rendering ok" is printed at the end."""
import os

import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from vtk.util import numpy_support
from programtest import child, childOfClass, contextMenu, mouse, rowsNamed, settle, start

output, scene, window = start()
volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert volume is not None, "the volume was not loaded"
subjectHierarchy = scene.GetFirstNodeByClass("vtkKSDLSubjectHierarchyNode")
volumeItem = subjectHierarchy.GetItemByDataNode(volume)
assert subjectHierarchy.GetItemOwnerPluginName(volumeItem) == "Volumes", subjectHierarchy.GetItemOwnerPluginName(volumeItem)

tarnel.util.selectModule("Data")
settle(30)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
bridged = PythonQt.fromPyQt(tree)
rows = tree.model()
nameColumn = bridged.model().nameColumn
visibilityColumn = bridged.model().visibilityColumn
transformColumn = bridged.model().transformColumn


def openMenu(node, column, choose=None, selected=None):
    """Right-clicks the cell of column in the row of node; returns the shown
    entries (object name, or text for those without one) with their enabled
    and checked states; with choose, that entry is picked. The row is
    selected first, or the rows of the nodes selected, as a user does with
    Ctrl before right-clicking one of them."""
    tree.expandAll()
    items = vtk.vtkIdList()
    for each in selected or [node]:
        items.InsertNextId(subjectHierarchy.GetItemByDataNode(each))
    bridged.setCurrentItems(items)
    settle(5)
    found = rowsNamed(rows, node.GetName())
    assert found, node.GetName()
    index = found[0]
    entries = {}

    def read(popup):
        chosen = None
        for action in popup.actions():
            key = action.objectName() or action.text()
            if action.isVisible() and key:
                entries[key] = (action.isEnabled(), action.isChecked())
                if key == choose:
                    chosen = action
        return chosen

    contextMenu(tree, rows.index(index.row(), column, index.parent()), read)
    settle(10, 200)
    if choose:
        assert choose in entries, (choose, entries)
    return entries


# The row's tooltip tells the volume's size.
found = rowsNamed(rows, volume.GetName())
assert found, volume.GetName()
tip = found[0].data(3)  # Qt.ToolTipRole
dims = volume.GetImageData().GetDimensions()
assert "Dimensions: %dx%dx%d" % dims in tip, tip

# The eye menu of a volume.
entries = openMenu(volume, visibilityColumn)
for text in ("Show in slice views as foreground", "Reset field of view on show", "Reset view orientation on show",
             "ToggleInteractionAction"):
    assert text in entries, (text, entries)
assert "Show volumes in folder" not in entries, entries
assert "InteractionOptionsMenuAction" not in entries, entries

# Its transform cell: a new transform of the general kind, named by the scene.
before = scene.GetNumberOfNodesByClass("vtkKSDLTransformNode")
entries = openMenu(volume, transformColumn, "TransformCreateNew")
assert entries["Transform:None"] == (True, True), entries
assert not entries["TransformHarden"][0], entries
assert scene.GetNumberOfNodesByClass("vtkKSDLTransformNode") == before + 1
created = volume.GetParentTransformNode()
assert created is not None and created.GetClassName() == "vtkKSDLTransformNode", created
assert created.GetName() == "Transform", created.GetName()
settle(10)
entries = openMenu(volume, transformColumn)
assert entries["Transform:" + created.GetID()] == (True, True), entries
assert entries["TransformHarden"][0] and entries["TransformEditProperties"][0], entries
openMenu(volume, transformColumn, "Transform:None")
assert volume.GetParentTransformNode() is None

# Two rows selected, the volume and a model under one transform: an entry of
# another transform puts both under it; "None" and "Harden transform" act on
# a single current item only, so with both selected nothing changes.
sphere = vtk.vtkSphereSource()
sphere.Update()
ball = scene.AddNewNodeByClass("vtkKSDLModelNode", "Ball")
ball.SetAndObservePolyData(sphere.GetOutput())
ball.CreateDefaultDisplayNodes()
shift = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shift")
shiftMatrix = vtk.vtkMatrix4x4()
shiftMatrix.SetElement(2, 3, 40.0)
shift.SetMatrixTransformToParent(shiftMatrix)
for node in (volume, ball):
    node.SetAndObserveTransformNodeID(created.GetID())
settle(10)
both = [volume, ball]
openMenu(volume, transformColumn, "Transform:" + shift.GetID(), both)
assert volume.GetParentTransformNode() == shift and ball.GetParentTransformNode() == shift
top = ball.GetPolyData().GetBounds()[5]
for name in ("Transform:None", "TransformHarden"):
    entries = openMenu(ball, transformColumn, name, both)
    assert entries["Transform:" + shift.GetID()] == (True, True), entries
    assert volume.GetParentTransformNode() == shift and ball.GetParentTransformNode() == shift, name
    assert ball.GetPolyData().GetBounds()[5] == top, name
# One row selected: hardening moves the model's points and frees it.
openMenu(ball, transformColumn, "TransformHarden")
assert ball.GetParentTransformNode() is None
assert abs(ball.GetPolyData().GetBounds()[5] - (top + 40.0)) < 1e-6, ball.GetPolyData().GetBounds()
assert volume.GetParentTransformNode() == shift
openMenu(volume, transformColumn, "Transform:None")
assert volume.GetParentTransformNode() is None

# The transform's own menu: inverting it inverts its matrix.
moved = vtk.vtkMatrix4x4()
moved.SetElement(0, 3, 25.0)
created.SetMatrixTransformToParent(moved)
settle(5)
entries = openMenu(created, nameColumn)
for name in ("InvertTransform", "ResetToIdentity", "ResetCenterOfTransformationMenu"):
    assert name in entries, (name, entries)
openMenu(created, nameColumn, "InvertTransform")
inverted = vtk.vtkMatrix4x4()
created.GetMatrixTransformToParent(inverted)
assert abs(inverted.GetElement(0, 3) + 25.0) < 1e-9, inverted.GetElement(0, 3)

# "Interaction" in the eye menu of a volume without transform: a transform
# of its own, centred on it, with the handles shown.
openMenu(volume, visibilityColumn, "ToggleInteractionAction")
own = volume.GetParentTransformNode()
assert own is not None and own.GetName() == "Interaction_" + volume.GetName(), own
assert own.GetDisplayNode().GetEditorVisibility()
bounds = [0.0] * 6
volume.GetBounds(bounds)
centre = own.GetCenterOfTransformation()
for axis in range(3):
    assert abs(centre[axis] - (bounds[2 * axis] + bounds[2 * axis + 1]) / 2.0) < 1e-6, (centre, bounds)
openMenu(volume, transformColumn, "Transform:None")
assert volume.GetParentTransformNode() is None

own.GetDisplayNode().SetEditorVisibility(0)

# Right-clicking the volume in a slice view: its window/level presets and
# its colour legend. A preset chosen is applied and checked the next time;
# "Show color legend" shows the legend in the views.
redWidget = childOfClass("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
redView = [w for w in redWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]


def sliceMenu(choose=None):
    """Right-clicks the red slice view off its centre as a user does (the
    button kept still); returns the shown entries of the menu and of its
    submenus (object name: checked); with choose, that entry is picked."""
    where = QtCore.QPoint(redView.width() // 2 - 20, redView.height() // 2 + 20)
    entries = {}

    def look():
        popup = QtWidgets.QApplication.activePopupWidget()
        assert popup is not None, "no menu"
        chosen = None
        for action in popup.actions():
            for each in [action] + (action.menu().actions() if action.menu() else []):
                if each.isVisible() and each.objectName():
                    entries[each.objectName()] = each.isChecked()
                    if each.objectName() == choose:
                        chosen = each
        popup.close()
        if chosen is not None:
            chosen.trigger()

    QtCore.QTimer.singleShot(300, look)
    mouse(redView, QtCore.QEvent.MouseMove, where, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(2)
    mouse(redView, QtCore.QEvent.MouseButtonPress, where, QtCore.Qt.RightButton, QtCore.Qt.RightButton)
    mouse(redView, QtCore.QEvent.MouseButtonRelease, where, QtCore.Qt.RightButton, QtCore.Qt.NoButton)
    settle(20, 500)
    assert entries, "the slice view offered no menu"
    return entries


volumes = tarnel.app.moduleLogic("Volumes")
entries = sliceMenu()
assert entries.get("VolumeDisplayPresetAction") is False and "ShowColorLegendAction" in entries, entries
assert entries["_AUTO"] == volume.GetDisplayNode().GetAutoWindowLevel(), entries
preset = volumes.GetVolumeDisplayPresetIDs()[0]
sliceMenu(preset)
assert volumes.GetAppliedVolumeDisplayPresetId(volume.GetDisplayNode()) == preset
assert not volume.GetDisplayNode().GetAutoWindowLevel()
entries = sliceMenu("ShowColorLegendAction")
assert entries[preset] and not entries["_AUTO"] and not entries["ShowColorLegendAction"], entries
legend = tarnel.app.moduleLogic("Colors").GetColorLegendDisplayNode(volume)
assert legend is not None and legend.GetVisibility(), legend
assert sliceMenu()["ShowColorLegendAction"]

# The Volume Rendering panel shows the volume in the 3D view.
tarnel.util.selectModule("VolumeRendering")
settle(30)
panel = window.findChild(QtWidgets.QWidget, "VolumeRenderingModuleWidget")
assert panel is not None and panel.isVisible(), "the Volume Rendering panel is not shown"
selector = PythonQt.fromPyQt(child(QtWidgets.QWidget, "VolumeNodeSelector", parent=panel))
selector.setCurrentNode(volume)
settle(10)
app = tarnel.app
display = app.moduleLogic("VolumeRendering").GetFirstVolumeRenderingDisplayNode(volume)
assert display is not None, "no volume rendering display node"
assert not display.GetVisibility()
memoryLabel = child(QtWidgets.QWidget, "MemorySizeComboBox", parent=panel)
assert not memoryLabel.isVisible()
assert memoryLabel.toolTip() == 'Amount of memory allocated for volume rendering on the graphic card. "Default" can be ' \
                                'modified in the settings.', memoryLabel.toolTip()
visibility = child(QtWidgets.QCheckBox, "VisibilityCheckBox", parent=panel)
assert visibility.isEnabled() and not visibility.isChecked()
view = app.layoutManager().threeDWidget(0).threeDView()
view.resetFocalPoint()


def capture():
    view.forceRender()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(view.renderWindow())
    grab.ReadFrontBufferOff()
    grab.Update()
    return numpy_support.vtk_to_numpy(grab.GetOutput().GetPointData().GetScalars()).astype(int)


before = capture()
visibility.click()
settle(20, 300)
assert display.GetVisibility()
view.resetFocalPoint()
settle(10, 300)
after = capture()
view.grab().save(os.path.join(output, "rendering.png"))
# The rendering covers a good part of the view where the background was.
changed = int((abs(after - before).sum(axis=1) > 30).sum())
assert changed > 1000, changed

# A preset chosen in the "Preset:" row is copied into the volume's property
# node, which takes its name; the "Shift:" slider spans the property's range
# both ways.
presets = PythonQt.fromPyQt(childOfClass("qTarnelVolumeRenderingPresetComboBox", parent=panel))
preset = app.moduleLogic("VolumeRendering").GetPresetByName("MR-Default")
assert preset is not None, "no MR-Default preset"
property = display.GetVolumePropertyNode()
presets.applyPreset(preset)
settle(10, 200)
assert property.GetName() == "MR-Default", property.GetName()
assert display.GetVolumePropertyNode() == property
points = property.GetColor().GetSize()
assert points == preset.GetColor().GetSize(), (points, preset.GetColor().GetSize())
shiftSlider = child(QtWidgets.QWidget, "PresetOffsetSlider", parent=panel)
extent = property.GetEffectiveRange()
width = extent[1] - extent[0]
lowest, highest = shiftSlider.property("minimum"), shiftSlider.property("maximum")
assert width > 0 and abs(lowest + width) < 1e-6 and abs(highest - width) < 1e-6, (extent, lowest, highest)
print("volume menus and rendering ok")
