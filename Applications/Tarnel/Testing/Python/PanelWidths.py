"""Run by the program test: every module's panel, and the Segment Editor with
each of its effects active, fits the module panel at its width in a window
of the usual size, without scrolling sideways; the Settings dialog, with a
page's advanced options shown, stays within the screen. Prints "panel widths
ok" when all hold; a failed check raises and names every panel that
overflows, with the width it asks for."""
import PythonQt
import tarnel
from PyQt5 import QtWidgets
from programtest import child, childOfClass, settle, start

output, scene, window = start(1440, 900)
panel = childOfClass("qTarnelModulePanel")
scroll = child(QtWidgets.QScrollArea, "ScrollArea", parent=panel)


def overflow(what):
    """The panel shown as what, when it is wider than the module panel."""
    settle(10)
    needed = scroll.widget().minimumSizeHint().width()
    if scroll.horizontalScrollBar().maximum() > 0 or needed > scroll.viewport().width():
        return ["%s (asks for %d px, the panel has %d)" % (what, needed, scroll.viewport().width())]
    return []


manager = tarnel.app.moduleManager()
wide = []
for name in sorted(manager.factoryManager().loadedModuleNames()):
    module = manager.module(name)
    if module is None or module.widgetRepresentation() is None:
        continue
    # Modules the module selector does not list (hidden and testing ones)
    # are put on the module panel directly, so that their own panel is the
    # one measured.
    if not tarnel.util.selectModule(name):
        PythonQt.fromPyQt(panel).setModule(name)
    settle(5)
    assert module.widgetRepresentation().isVisible(), "the panel of %s is not the one shown" % name
    wide += overflow(name)

# Transforms with a transform selected shows its editing and apply sections.
transform = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode")
tarnel.util.selectModule("Transforms")
tarnel.modules.transforms.widgetRepresentation().setEditedNode(transform)
wide += overflow("Transforms, a transform selected")

# The effects' options, on the volume named on the command line.
assert scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode") is not None
tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
child(QtWidgets.QPushButton, "AddSegmentButton", visible=True).click()
for effect in editor.availableEffectNames():
    editor.setActiveEffectByName(effect)
    wide += overflow("SegmentEditor, " + effect)
editor.setActiveEffectByName("")
assert not wide, "panels wider than the module panel: " + "; ".join(wide)

# The Settings dialog: the Units page with its advanced options shown does
# not make the dialog taller (the page scrolls), and OK and Cancel stay on
# the screen.
settings = tarnel.app.settingsDialog()
settings.setCurrentPanel("Units")
settings.show()
settle(10)
dialog = [w for w in QtWidgets.QApplication.topLevelWidgets() if w.isVisible() and w.inherits("ctkSettingsDialog")][0]
height = dialog.height()
child(QtWidgets.QCheckBox, "ShowAllCheckBox", parent=dialog).setChecked(True)
settle(10)
assert dialog.height() <= height, (height, dialog.height())
screen = QtWidgets.QApplication.screenAt(dialog.frameGeometry().center()) or QtWidgets.QApplication.primaryScreen()
available = screen.availableGeometry()
buttons = child(QtWidgets.QDialogButtonBox, "SettingsButtonBox", parent=dialog)
bottom = buttons.mapToGlobal(buttons.rect().bottomLeft()).y()
assert available.contains(dialog.frameGeometry()) and bottom <= available.bottom(), (
    dialog.frameGeometry(), bottom, available)
dialog.reject()

print("panel widths ok")
open(output + "/done.txt", "w").write("ok\n")
tarnel.app.exit(0)
