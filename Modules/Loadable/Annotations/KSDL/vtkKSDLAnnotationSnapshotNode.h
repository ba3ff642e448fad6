#ifndef vtkKSDLAnnotationSnapshotNode_h
#define vtkKSDLAnnotationSnapshotNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include "vtkKSDLAnnotationNode.h"

#include <vtkSmartPointer.h>

class vtkImageData;

/// \brief A scene snapshot: a captured image of the views with its name
/// (the node's), a description, the kind of view captured and the scale
/// factor of the capture.
///
/// Capture types: 0 the 3D view, 1 red, 2 yellow, 3 green slice view,
/// 4 the whole layout. The image is kept in a PNG file by its storage node
/// (vtkKSDLAnnotationSnapshotStorageNode) when the scene is saved;
/// description, type and scale factor go into the scene file.
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationSnapshotNode : public vtkKSDLAnnotationNode
{
public:
  static vtkKSDLAnnotationSnapshotNode* New();
  vtkTypeMacro(vtkKSDLAnnotationSnapshotNode, vtkKSDLAnnotationNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "AnnotationSnapshot"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLAnnotationSnapshotNode);

  const char* GetSnapshotDescription() const { return this->SnapshotDescription.c_str(); }
  void SetSnapshotDescription(const std::string& description);
  /// Any integer is kept as it is; readers of the value check its range.
  vtkGetMacro(ScreenShotType, int);
  void SetScreenShotType(int type);
  vtkGetMacro(ScaleFactor, double);
  void SetScaleFactor(double scaleFactor);
  /// The captured image (the node keeps its own copy; null when none).
  vtkImageData* GetScreenShot();
  void SetScreenShot(vtkImageData* image);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLAnnotationSnapshotNode();
  ~vtkKSDLAnnotationSnapshotNode() override;

  std::string SnapshotDescription;
  int ScreenShotType = 4;
  double ScaleFactor = 1.0;
  vtkSmartPointer<vtkImageData> ScreenShot;

private:
  vtkKSDLAnnotationSnapshotNode(const vtkKSDLAnnotationSnapshotNode&) = delete;
  void operator=(const vtkKSDLAnnotationSnapshotNode&) = delete;
};

#endif
