"""What the program test scripts share: their start, letting the application
handle what is pending, finding the widgets a user would reach, and mouse events sent to
a widget the way a user's presses, moves and releases arrive."""
import os

import tarnel
from PyQt5 import QtCore, QtGui, QtWidgets


def settle(count=20, milliseconds=0):
    """Lets the application handle its pending events (deferred renders,
    queued signals, timers that are due); with milliseconds, it goes on for
    at least that long, so that timers due later (a view's next render, which
    waits for its update rate) have fired too."""
    qapp = QtWidgets.QApplication.instance()
    for _ in range(count):
        qapp.processEvents()
    clock = QtCore.QElapsedTimer()
    clock.start()
    while clock.elapsed() < milliseconds:
        qapp.processEvents(QtCore.QEventLoop.AllEvents, 10)


def start(width=1400, height=900):
    """Where a script begins: the main window at the size its checks expect,
    what is pending handled. Returns the folder the script writes its files
    into (TARNEL_PROGRAM_TEST_OUTPUT), the scene and the main window."""
    window = tarnel.app.mainWindow()
    window.resize(width, height)
    settle()
    return os.environ["TARNEL_PROGRAM_TEST_OUTPUT"], tarnel.app.ksdlScene(), window


def whileModal(open, step, seen, interval=100):
    """Calls open(), which runs a modal dialog, and meanwhile step() every
    interval milliseconds, as a user looks at the screen and acts; step
    returns True once it is done. An exception of step goes into
    seen["error"] and closes the modal dialogs."""
    def look():
        try:
            if step():
                timer.stop()
        except Exception as error:  # noqa: BLE001 (reported after the dialogs are closed)
            seen["error"] = repr(error)
            timer.stop()
            while QtWidgets.QApplication.activeModalWidget():
                QtWidgets.QApplication.activeModalWidget().reject()

    timer = QtCore.QTimer()
    timer.setInterval(interval)
    timer.timeout.connect(look)
    timer.start()
    open()
    timer.stop()


def child(kind, name, visible=False, parent=None):
    """The first widget of type kind called name below parent (the main
    window by default); only a shown one when visible is set."""
    parent = parent or tarnel.app.mainWindow()
    found = [w for w in parent.findChildren(kind) if w.objectName() == name and (not visible or w.isVisible())]
    assert found, name
    return found[0]


def pickNode(parent, name, node):
    """Chooses node in the node selector called name below parent, as a user
    picks it from the selector's list."""
    child(QtWidgets.QWidget, name, parent=parent).setCurrentNodeID(node.GetID())
    settle(2)


def childOfClass(className, objectName=None, kind=QtWidgets.QWidget, parent=None):
    """The first widget of the class className (and called objectName, when
    given) below parent (the main window by default)."""
    parent = parent or tarnel.app.mainWindow()
    found = [w for w in parent.findChildren(kind)
             if w.metaObject().className() == className and (objectName is None or w.objectName() == objectName)]
    assert found, (className, objectName)
    return found[0]


def rowsNamed(model, text, parent=QtCore.QModelIndex()):
    """The indexes of the first column of model whose text is text, at any
    depth below parent, in tree order."""
    found = []
    for r in range(model.rowCount(parent)):
        index = model.index(r, 0, parent)
        if index.data() == text:
            found.append(index)
        found += rowsNamed(model, text, index)
    return found


def contextMenu(view, index, read):
    """Right-clicks the cell index of the item view view as a user does;
    read(popup) is called with the menu while it is shown; the menu is then
    closed, and the action read returns (if any) is chosen."""
    view.scrollTo(index)
    settle(2)
    centre = view.visualRect(index).center()

    def look():
        popup = QtWidgets.QApplication.activePopupWidget()
        if popup is None:
            return
        chosen = read(popup)
        popup.close()
        if chosen is not None:
            chosen.trigger()

    QtCore.QTimer.singleShot(100, look)
    QtWidgets.QApplication.sendEvent(view.viewport(), QtGui.QContextMenuEvent(
        QtGui.QContextMenuEvent.Mouse, centre, view.viewport().mapToGlobal(centre)))
    settle(10)


def mouse(widget, kind, pos, button, buttons, modifiers=QtCore.Qt.NoModifier):
    """Sends widget a mouse event of the given kind at pos (widget pixels)."""
    event = QtGui.QMouseEvent(kind, QtCore.QPointF(pos), QtCore.QPointF(widget.mapToGlobal(pos)), button, buttons,
                              modifiers)
    QtWidgets.QApplication.sendEvent(widget, event)


def toWidget(view, position):
    """Widget pixel of a display position (VTK counts rows from the bottom)."""
    return QtCore.QPoint(round(position[0]), view.height() - 1 - round(position[1]))


def drag(view, start, end, steps=12):
    """Drags with the left button in view from start to end (widget pixels)
    in steps moves."""
    mouse(view, QtCore.QEvent.MouseMove, start, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(3)
    mouse(view, QtCore.QEvent.MouseButtonPress, start, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    for i in range(1, steps + 1):
        pos = QtCore.QPointF(start) + (QtCore.QPointF(end) - QtCore.QPointF(start)) * (i / steps)
        mouse(view, QtCore.QEvent.MouseMove, pos.toPoint(), QtCore.Qt.NoButton, QtCore.Qt.LeftButton)
        settle(2)
    mouse(view, QtCore.QEvent.MouseButtonRelease, end, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(10)


def brainSurface(head):
    """The closed surface of the voxels above 0 of the volume node head (a
    skull-stripped head gives its brain), made by the model maker from a
    label map of them; the new model node."""
    import numpy
    import vtk
    from vtk.util import numpy_support
    scene = tarnel.app.ksdlScene()
    labels = scene.AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", "brain mask")
    image = vtk.vtkImageData()
    image.DeepCopy(head.GetImageData())
    voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())
    mask = (voxels > 0).astype(numpy.uint8)
    image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(mask, deep=True, array_type=vtk.VTK_UNSIGNED_CHAR))
    labels.SetAndObserveImageData(image)
    matrix = vtk.vtkMatrix4x4()
    head.GetIJKToRASMatrix(matrix)
    labels.SetIJKToRASMatrix(matrix)
    labels.CreateDefaultDisplayNodes()

    def modelIDs():
        return {scene.GetNthNodeByClass(i, "vtkKSDLModelNode").GetID()
                for i in range(scene.GetNumberOfNodesByClass("vtkKSDLModelNode"))}

    before = modelIDs()
    hierarchy = scene.AddNewNodeByClass("vtkKSDLModelHierarchyNode", "made")
    maker = tarnel.modules.modelmaker.logic()
    run = maker.CreateNodeInScene()
    assert run.SetParameterAsNode("InputVolume", labels)
    assert run.SetParameterAsNode("ModelSceneFile", hierarchy)
    maker.ApplyAndWait(run)
    assert run.GetStatusString() == "Completed", (run.GetStatusString(), run.GetErrorText())
    models = [scene.GetNodeByID(i) for i in modelIDs() - before]
    assert len(models) == 1, [m.GetName() for m in models]
    assert models[0].GetPolyData() is not None and models[0].GetPolyData().GetNumberOfPoints() > 0
    return models[0]
