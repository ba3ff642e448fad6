#ifndef qKSDLVolumeWidget_p_h
#define qKSDLVolumeWidget_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLVolumeWidget.h"

#include <vtkWeakPointer.h>

#include <QObject>

class QMenu;
class qKSDLSpinBox;

/// Private part of the volume display editors. Each editor derives its own
/// private part from it and overrides init, blockSignals, setRange,
/// setDecimals and setSingleStep.
class QKSDLWIDGETS_EXPORT qKSDLVolumeWidgetPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLVolumeWidget);

protected:
  qKSDLVolumeWidget* const q_ptr;

public:
  explicit qKSDLVolumeWidgetPrivate(qKSDLVolumeWidget& object);
  ~qKSDLVolumeWidgetPrivate() override;

  virtual void init();
  /// Blocks the popup's spin boxes (and this object); returns the previous state.
  virtual bool blockSignals(bool block);

  /// Decimals and steps for the range: n = order of magnitude of max - min;
  /// decimals max(0, 2 - n), step 10^(n - 2), popup step 10^(n - 1).
  void updateSingleStep(double min, double max);

  vtkWeakPointer<vtkKSDLScalarVolumeNode> VolumeNode;
  vtkWeakPointer<vtkKSDLScalarVolumeDisplayNode> VolumeDisplayNode;
  QMenu* RangeMenu = nullptr;
  qKSDLSpinBox* MinRangeSpinBox = nullptr;
  qKSDLSpinBox* MaxRangeSpinBox = nullptr;
  double DisplayScalarRange[2] = { 0., 0. };

public Q_SLOTS:
  /// Sets the editor's range; the popup shows it.
  virtual void setRange(double min, double max);
  virtual void setDecimals(int decimals);
  virtual void setSingleStep(double singleStep);
  /// The range from the popup's two spin boxes.
  virtual void updateRangeFromSpinBox();
};

#endif
