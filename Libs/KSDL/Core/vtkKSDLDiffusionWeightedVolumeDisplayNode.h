/*
 * Declares a scalar volume display that adds a single piece of state, the index of the component
 * to show, and overrides the pipeline update to apply it.
 */
#ifndef vtkKSDLDiffusionWeightedVolumeDisplayNode_h
#define vtkKSDLDiffusionWeightedVolumeDisplayNode_h

#include "vtkKSDLScalarVolumeDisplayNode.h"

/// \brief Display of a diffusion-weighted volume: one of its components
/// (gradient images) through window/level.
class KSDLCORE_EXPORT vtkKSDLDiffusionWeightedVolumeDisplayNode : public vtkKSDLScalarVolumeDisplayNode
{
public:
  static vtkKSDLDiffusionWeightedVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLDiffusionWeightedVolumeDisplayNode, vtkKSDLScalarVolumeDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionWeightedVolumeDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDiffusionWeightedVolumeDisplayNode);

  /// The component shown (clamped to the image's components when shown).
  vtkGetMacro(DiffusionComponent, int);
  // Negative values become 0. A changed value also updates the pipeline and the automatic levels;
  // an unchanged one returns without any effect.
  void SetDiffusionComponent(int component);

  void UpdateImageDataPipeline() override;

protected:
  vtkKSDLDiffusionWeightedVolumeDisplayNode();
  ~vtkKSDLDiffusionWeightedVolumeDisplayNode() override;

  // The index as requested, never negative when set through the setter. It may exceed what the
  // current image offers, since clamping to the image leaves this field alone.
  int DiffusionComponent = 0;

private:
  vtkKSDLDiffusionWeightedVolumeDisplayNode(const vtkKSDLDiffusionWeightedVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLDiffusionWeightedVolumeDisplayNode&) = delete;
};

#endif
