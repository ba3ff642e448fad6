"""The Fill between slices effect: segments drawn on some slices are
completed on the slices between them."""
import os

from SegmentEditorEffects._EffectBase import EffectBase
from SegmentEditorEffects._PreviewEffect import PreviewEffect


class FillBetweenSlicesEffect(PreviewEffect):
    NAME = "Fill between slices"
    FILE = os.path.abspath(__file__)
    LETTER = "F"
    COLOR = (170, 120, 60)
    # The filter is made anew for each update: its result is the preview's own.
    FRESH_RESULT = True
    TOO_FEW_SEGMENTS = "Draw a visible segment on some of its slices first."
    HELP = ("<html>Complete the visible segments on the slices between those they are drawn on.<p>Draw a segment "
            "on every few slices of one view, then press <b>Initialize</b>: on each slice between two drawn ones "
            "the preview shows the outline changing gradually from one to the other. Drawn voxels stay as they "
            "are. Edit the drawn slices and the preview follows (<b>Auto-update</b>). <b>Apply</b> writes the "
            "result into the segments, <b>Cancel</b> keeps them as drawn.</html>")

    def computeResult(self, labels, source):
        fill = EffectBase.logicClass("vtkTarnelFillBetweenSlicesImageFilter")()
        fill.SetInputData(labels)
        fill.Update()
        return self.oriented(fill.GetOutput(), labels)
