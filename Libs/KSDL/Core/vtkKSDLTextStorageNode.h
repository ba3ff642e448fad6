/*
 * Declares the storage node that carries a text node's content to and from a file, by filling in
 * the type lists and the read and write steps of its base class.
 */
#ifndef vtkKSDLTextStorageNode_h
#define vtkKSDLTextStorageNode_h

#include "vtkKSDLStorageNode.h"

/// \brief Reads and writes the text of a text node (.txt, .xml, .json).
class KSDLCORE_EXPORT vtkKSDLTextStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLTextStorageNode* New();
  vtkTypeMacro(vtkKSDLTextStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TextStorage"; }

  // True for a text node or a class derived from it, false for null.
  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;

  /// Largest text file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

protected:
  vtkKSDLTextStorageNode();
  ~vtkKSDLTextStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  // Returns 1 when the text was set, 0 after an error message; on failure the node's text is
  // untouched.
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLTextStorageNode(const vtkKSDLTextStorageNode&) = delete;
  void operator=(const vtkKSDLTextStorageNode&) = delete;
};

#endif
