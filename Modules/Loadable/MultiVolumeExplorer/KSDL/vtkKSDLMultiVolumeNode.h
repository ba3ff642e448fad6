#ifndef vtkKSDLMultiVolumeNode_h
#define vtkKSDLMultiVolumeNode_h

#include "vtkTarnelMultiVolumeExplorerModuleKSDLExport.h"

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkSmartPointer.h>

#include <string>

class vtkDoubleArray;
class vtkKSDLMultiVolumeDisplayNode;

/// \brief A multi-frame volume: one image whose voxels hold one value per
/// frame (the frames are the image's components), with one label per frame
/// (for example the acquisition time of each frame) and the name of what
/// the labels measure.
///
/// It shows one frame at a time through its vtkKSDLMultiVolumeDisplayNode
/// and reads from NRRD files carrying the "MultiVolume.NumberOfFrames" header
/// key through vtkKSDLMultiVolumeStorageNode. Unlike plain scalar volumes it
/// is listed in node selectors.
class VTKTARNELMULTIVOLUMEEXPLORERMODULEKSDL_EXPORT vtkKSDLMultiVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLMultiVolumeNode* New();
  vtkTypeMacro(vtkKSDLMultiVolumeNode, vtkKSDLScalarVolumeNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "KSDLMultiVolume"; }

  /// Scene attributes "LabelArray" (the labels separated by spaces) and
  /// "LabelName", after those of the scalar volume.
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;

  /// Copies another multi-volume (with its labels); a node of any other
  /// class is not copied at all.
  void Copy(vtkKSDLNode* node) override;
  vtkKSDLCopyContentMacro(vtkKSDLMultiVolumeNode);

  /// The frame labels (one component, one value per frame); null until set
  /// or read.
  vtkDoubleArray* GetLabelArray();
  /// The labels become a one-component copy of the first component of
  /// \a labels (null clears them). No modified event.
  void SetLabelArray(vtkDoubleArray* labels);

  /// What the labels measure (e.g. "Time"). No modified event.
  std::string GetLabelName();
  void SetLabelName(const std::string& name);

  /// The number of frames read from the file. No modified event.
  void SetNumberOfFrames(int frames);

  /// The first display node when it is a multi-volume display, else null.
  vtkKSDLMultiVolumeDisplayNode* GetMultiVolumeDisplayNode();

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;
  VTK_NEWINSTANCE vtkKSDLStorageNode* CreateDefaultStorageNode() override;
  /// A multi-volume display (grey colour table) unless the node has one.
  void CreateDefaultDisplayNodes() override;

protected:
  vtkKSDLMultiVolumeNode();
  ~vtkKSDLMultiVolumeNode() override;
  vtkKSDLVolumeDisplayNode* CreateDefaultVolumeDisplayNode() override;

  vtkSmartPointer<vtkDoubleArray> LabelArray;
  std::string LabelName;
  int NumberOfFrames = 0;

private:
  vtkKSDLMultiVolumeNode(const vtkKSDLMultiVolumeNode&) = delete;
  void operator=(const vtkKSDLMultiVolumeNode&) = delete;
};

#endif
