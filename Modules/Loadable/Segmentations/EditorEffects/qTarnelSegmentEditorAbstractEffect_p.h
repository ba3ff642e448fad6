#ifndef qTarnelSegmentEditorAbstractEffect_p_h
#define qTarnelSegmentEditorAbstractEffect_p_h

//  This file is not part of the library's interface: it may change from one
//  version to the next.

#include "qTarnelSegmentEditorAbstractEffect.h"

#include <QCursor>
#include <QFrame>
#include <QObject>
#include <QPointer>

#include <vtkWeakPointer.h>

class vtkKSDLSegmentEditorNode;
class vtkOrientedImageData;
class vtkTarnelSegmentEditorLogic;

/// Private part of an effect; it carries the three signals to the host.
class qTarnelSegmentEditorAbstractEffectPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelSegmentEditorAbstractEffect);

protected:
  qTarnelSegmentEditorAbstractEffect* const q_ptr;

public:
  explicit qTarnelSegmentEditorAbstractEffectPrivate(qTarnelSegmentEditorAbstractEffect& object);
  ~qTarnelSegmentEditorAbstractEffectPrivate() override;

  /// Asks the host to update \a image; null when the host did not.
  vtkOrientedImageData* updatedVolume(vtkOrientedImageData* image);

signals:
  void selectEffectSignal(QString);
  void updateVolumeSignal(void*, bool&);
  void saveStateForUndoSignal();

public:
  vtkWeakPointer<vtkKSDLSegmentEditorNode> ParameterSetNode;
  QCursor SavedCursor{ Qt::ArrowCursor };
  QPointer<QFrame> OptionsFrame;
  vtkWeakPointer<vtkOrientedImageData> AlignedSourceVolume;
  vtkWeakPointer<vtkOrientedImageData> ModifierLabelmap;
  vtkWeakPointer<vtkOrientedImageData> MaskLabelmap;
  vtkWeakPointer<vtkOrientedImageData> SelectedSegmentLabelmap;
  vtkWeakPointer<vtkOrientedImageData> ReferenceGeometryImage;
  vtkWeakPointer<vtkTarnelSegmentEditorLogic> SegmentEditorLogic;
};

#endif
