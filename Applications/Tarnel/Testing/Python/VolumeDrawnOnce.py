"""Run by the program test: loading a volume draws each slice view once, and
that picture already has the view's annotations (the layer's name in the
lower left corner), so nothing asks the views to draw the same slice again.
The volume's file is named by TARNEL_TEST_VOLUME. A failed check raises, which
ends the run with status 1; "volume drawn once ok" is printed at the end."""
import os

import tarnel
import vtk
from programtest import settle

app = tarnel.app
layoutManager = app.layoutManager()
settle(20, 300)

drawn = {}
for name in ("Red", "Yellow", "Green"):
    widget = layoutManager.sliceWidget(name)
    drawn[name] = []

    def onDrawn(caller, event, name=name, widget=widget):
        drawn[name].append(widget.overlayCornerAnnotation().GetText(0))

    widget.sliceView().renderWindow().AddObserver(vtk.vtkCommand.EndEvent, onDrawn)

assert app.ioManager().loadNodes("VolumeFile", {"fileName": os.environ["TARNEL_TEST_VOLUME"]})
# Long enough for any render asked for after the load to have come.
settle(20, 800)

for name, texts in drawn.items():
    assert len(texts) == 1, (name, texts)
    assert texts[0] and texts[0].startswith("B: "), (name, texts)
print("volume drawn once ok")
