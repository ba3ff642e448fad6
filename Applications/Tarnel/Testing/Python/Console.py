"""Run by the program test: commands typed into the Python console, as a
user types them, and what the console shows: each command's output right
after the command, then the next prompt. "console ok" at the end."""
import tarnel
from PyQt5 import QtCore, QtTest, QtWidgets

qapp = QtWidgets.QApplication.instance()
window = tarnel.app.mainWindow()
toggle = [a for a in window.findChildren(QtWidgets.QAction) if a.text() == "&Python Console"][0]
toggle.trigger()
for _ in range(20):
    qapp.processEvents()
console = [w for w in qapp.allWidgets() if w.objectName() == "pythonConsole"][0]
edit = console.findChild(QtWidgets.QTextEdit, "ConsoleTextEdit")
assert edit is not None
start = edit.toPlainText().count("\n")
for command in ("print('A')", "x = 6 * 7", "x", "for i in range(2): print('line', i)", ""):
    QtTest.QTest.keyClicks(edit, command)
    QtTest.QTest.keyClick(edit, QtCore.Qt.Key_Return)
    qapp.processEvents()
lines = edit.toPlainText().split("\n")[start:]
text = "\n".join(lines)
first = [i for i, line in enumerate(lines) if line.endswith("print('A')")][0]
assert lines[first + 1] == "A", text
assert lines[first + 2].endswith("x = 6 * 7"), text
assert lines[first + 3].endswith("x"), text
assert lines[first + 4] == "42", text
assert lines[first + 5].endswith("for i in range(2): print('line', i)"), text
assert lines[first + 7] == "line 0" and lines[first + 8] == "line 1", text
assert lines[-1].strip() == ">>>", text
print("console ok")
