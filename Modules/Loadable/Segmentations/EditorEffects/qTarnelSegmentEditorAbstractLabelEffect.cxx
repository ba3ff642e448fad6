/*
 * Supplies a do-nothing base for effects that work on labelmaps, plus thin wrappers over static
 * functions of the segment editor logic. The wrappers keep no state; those that take a slice
 * widget first turn it into its slice node.
 */
#include "qTarnelSegmentEditorAbstractLabelEffect.h"
#include "qTarnelSegmentEditorAbstractLabelEffect_p.h"

#include <vtkTarnelSegmentEditorLogic.h>

//----------------------------------------------------------------------------
qTarnelSegmentEditorAbstractLabelEffect::qTarnelSegmentEditorAbstractLabelEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorAbstractLabelEffectPrivate(*this))
{
}

// Defaulted here, with the private header included, so the private class is complete when the
// members are destroyed.
qTarnelSegmentEditorAbstractLabelEffect::~qTarnelSegmentEditorAbstractLabelEffect() = default;

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractLabelEffect::setupOptionsFrame() {}
// Gives the base's pure virtual a body, so a subclass with no defaults of its own need not write
// one.
void qTarnelSegmentEditorAbstractLabelEffect::setKSDLDefaults() {}
void qTarnelSegmentEditorAbstractLabelEffect::referenceGeometryChanged() {}
void qTarnelSegmentEditorAbstractLabelEffect::sourceVolumeNodeChanged() {}

void qTarnelSegmentEditorAbstractLabelEffect::updateGUIFromKSDL()
{
  // This return leaves only this function: an override that calls it must test active() again
  // before touching its own widgets.
  if (!this->active())
  {
    return;
  }
}

void qTarnelSegmentEditorAbstractLabelEffect::updateKSDLFromGUI() {}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractLabelEffect::appendPolyMask(vtkOrientedImageData* input, vtkPolyData* polyData,
  qKSDLSliceWidget* sliceWidget, vtkKSDLSegmentationNode* segmentationNode)
{
  // The logic takes a slice node, not a widget, hence the conversion by the inherited static
  // sliceNode.
  vtkTarnelSegmentEditorLogic::AppendPolyMask(input, polyData, sliceNode(sliceWidget), segmentationNode);
}

void qTarnelSegmentEditorAbstractLabelEffect::createMaskImageFromPolyData(vtkPolyData* polyData,
  vtkOrientedImageData* outputMask, qKSDLSliceWidget* sliceWidget)
{
  vtkTarnelSegmentEditorLogic::CreateMaskImageFromPolyData(polyData, outputMask, sliceNode(sliceWidget));
}

void qTarnelSegmentEditorAbstractLabelEffect::appendImage(vtkOrientedImageData* inputImage,
  vtkOrientedImageData* appendedImage)
{
  vtkTarnelSegmentEditorLogic::AppendImage(inputImage, appendedImage);
}

void qTarnelSegmentEditorAbstractLabelEffect::imageToWorldMatrix(vtkKSDLVolumeNode* node, vtkMatrix4x4* ijkToRas)
{
  vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(node, ijkToRas);
}

void qTarnelSegmentEditorAbstractLabelEffect::imageToWorldMatrix(vtkOrientedImageData* image,
  vtkKSDLSegmentationNode* node, vtkMatrix4x4* ijkToRas)
{
  // The caller must supply the matrix, as the result comes back only through ijkToRas.
  vtkTarnelSegmentEditorLogic::ImageToWorldMatrix(image, node, ijkToRas);
}
