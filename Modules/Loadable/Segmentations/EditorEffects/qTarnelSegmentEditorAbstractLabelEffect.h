#ifndef qTarnelSegmentEditorAbstractLabelEffect_h
#define qTarnelSegmentEditorAbstractLabelEffect_h

#include "qTarnelSegmentEditorAbstractEffect.h"

class qTarnelSegmentEditorAbstractLabelEffectPrivate;
class vtkKSDLVolumeNode;
class vtkMatrix4x4;
class vtkPolyData;

/// \brief Base of the effects that edit the labelmap of one segment (Paint,
/// Erase, Scissors and their scripted forms): empty implementations that
/// subclasses call first, and the image helpers of the segment editor logic.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorAbstractLabelEffect
  : public qTarnelSegmentEditorAbstractEffect
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "appendPolyMask, createMaskImageFromPolyData, appendImage, imageToWorldMatrix")
public:
  typedef qTarnelSegmentEditorAbstractEffect Superclass;
  explicit qTarnelSegmentEditorAbstractLabelEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorAbstractLabelEffect() override;

  void setupOptionsFrame() override;
  void setKSDLDefaults() override;
  void referenceGeometryChanged() override;
  void sourceVolumeNodeChanged() override;

public slots:
  void updateGUIFromKSDL() override;
  void updateKSDLFromGUI() override;

public:
  /// \a input receives (value 1) the voxels of the polygon \a polyData, given
  /// in the xy coordinates of the slice view, on the slice it shows.
  Q_INVOKABLE static void appendPolyMask(vtkOrientedImageData* input, vtkPolyData* polyData,
    qKSDLSliceWidget* sliceWidget, vtkKSDLSegmentationNode* segmentationNode = nullptr);
  /// \a outputMask (with its geometry set) receives the polygon's mask: 1
  /// inside on the slice the view shows, 0 elsewhere.
  Q_INVOKABLE static void createMaskImageFromPolyData(vtkPolyData* polyData, vtkOrientedImageData* outputMask,
    qKSDLSliceWidget* sliceWidget);
  /// \a inputImage receives \a appendedImage (the larger value per voxel).
  Q_INVOKABLE static void appendImage(vtkOrientedImageData* inputImage, vtkOrientedImageData* appendedImage);
  /// Image-to-world matrix of the volume (with its linear parent transform).
  Q_INVOKABLE static void imageToWorldMatrix(vtkKSDLVolumeNode* node, vtkMatrix4x4* ijkToRas);
  /// Image-to-world matrix of \a image placed in the segmentation node.
  Q_INVOKABLE static void imageToWorldMatrix(vtkOrientedImageData* image, vtkKSDLSegmentationNode* node,
    vtkMatrix4x4* ijkToRas);

protected:
  QScopedPointer<qTarnelSegmentEditorAbstractLabelEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorAbstractLabelEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorAbstractLabelEffect);
};

#endif
