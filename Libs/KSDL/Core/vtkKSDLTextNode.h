#ifndef vtkKSDLTextNode_h
#define vtkKSDLTextNode_h

#include "vtkKSDLStorableNode.h"

/// \brief A text (UTF-8 by default) kept in the scene or in a text file.
///
/// Raises TextModifiedEvent on every change of the text. Without a
/// storage node the text is kept in the scene file itself.
class KSDLCORE_EXPORT vtkKSDLTextNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLTextNode* New();
  vtkTypeMacro(vtkKSDLTextNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Text"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTextNode);

  enum
  {
    TextModifiedEvent = vtkKSDL::TextModifiedEvent
  };

  const char* GetText() const { return this->Text.c_str(); }
  /// Sets the text; \a encoding (a VTK_ENCODING_* value) is kept when negative.
  void SetText(const char* text, int encoding = -1);
  void SetText(const std::string& text, int encoding = -1) { this->SetText(text.c_str(), encoding); }
  /// VTK_ENCODING_* value; 3 (UTF-8) by default.
  vtkGetMacro(Encoding, int);
  void SetEncoding(int encoding);
  std::string GetEncodingAsString() const;

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLTextNode();
  ~vtkKSDLTextNode() override;

  std::string Text;
  int Encoding = 3;

private:
  vtkKSDLTextNode(const vtkKSDLTextNode&) = delete;
  void operator=(const vtkKSDLTextNode&) = delete;
};

#endif
