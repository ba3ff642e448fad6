#ifndef __qKSDLSliceOffsetRange_h
#define __qKSDLSliceOffsetRange_h

#include <functional>

class qKSDLSliderWidget;
class vtkKSDLSliceLogic;

/// The offset slider of a slice controller (the bar's and the vertical one)
/// kept in step with its slice logic: the slider reaches over the volumes'
/// offset range, steps by their resolution and shows where the slice is.
/// The range and resolution last given are remembered, so that a logic that
/// changes with every image shown (a playing sequence) leaves the slider
/// alone while they stay the same.
class qKSDLSliceOffsetRange
{
public:
  /// Brings \a slider to \a logic, its signals blocked meanwhile.
  /// \a setResolution gets the logic's resolution whenever the range or the
  /// resolution changed. True when the logic gave a range, so that the view
  /// is to be drawn again; without one (no volume) the slider keeps its range
  /// and step and still shows the slice's offset.
  bool update(vtkKSDLSliceLogic* logic, qKSDLSliderWidget* slider, const std::function<void(double)>& setResolution);

private:
  double Range[2] = { 0.0, -1.0 };
  double Resolution = 0.0;
  double SliderRange[2] = { 0.0, -1.0 };
};

#endif
