#include "qKSDLSliceOffsetRange.h"

#include "qKSDLSliderWidget.h"

#include <vtkKSDLSliceLogic.h>

#include <QSignalBlocker>

#include <algorithm>

bool qKSDLSliceOffsetRange::update(vtkKSDLSliceLogic* logic, qKSDLSliderWidget* slider,
  const std::function<void(double)>& setResolution)
{
  if (!logic || !slider)
  {
    return false;
  }
  double range[2] = { -1.0, 1.0 };
  double resolution = 1.0;
  const bool known = logic->GetSliceOffsetRangeResolution(range, resolution);
  if (!known && !logic->GetSliceNode())
  {
    return false;
  }
  // A slice moved outside the volumes (a jump to a point beyond them, or the
  // slices back at 0 once the scene is closed) is shown where it is: the
  // range reaches out to it.
  const double offset = logic->GetSliceOffset();
  const QSignalBlocker blocker(slider);
  if (!known)
  {
    slider->setRange(std::min(slider->minimum(), offset), std::max(slider->maximum(), offset));
    slider->setValue(offset);
    return false;
  }
  range[0] = std::min(range[0], offset);
  range[1] = std::max(range[1], offset);
  const bool unchanged = range[0] == this->Range[0] && range[1] == this->Range[1] && resolution == this->Resolution &&
                         slider->minimum() == this->SliderRange[0] && slider->maximum() == this->SliderRange[1];
  if (!unchanged)
  {
    slider->setRange(range[0], range[1]);
    setResolution(resolution);
    this->Range[0] = range[0];
    this->Range[1] = range[1];
    this->Resolution = resolution;
    this->SliderRange[0] = slider->minimum();
    this->SliderRange[1] = slider->maximum();
  }
  if (offset != slider->value())
  {
    slider->setValue(offset);
  }
  return true;
}
