/*
 * Holds a text and its encoding, and keeps the two consistent with the scene and with a text file.
 * Changes of the text pass through SetText, including those made while reading XML and copying, so
 * that one method decides when the node counts as changed and when TextModifiedEvent is raised.
 * The text goes into the scene XML when the node has no storage node; otherwise the default
 * storage class named here handles the file.
 */
#include "vtkKSDLTextNode.h"

#include <vtkObjectFactory.h>
#include <vtkSystemIncludes.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLTextNode);

//----------------------------------------------------------------------------
vtkKSDLTextNode::vtkKSDLTextNode() = default;

//----------------------------------------------------------------------------
vtkKSDLTextNode::~vtkKSDLTextNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLTextNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Encoding: " << this->GetEncodingAsString() << "\n";
  os << indent << "Text: " << this->Text << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLTextNode::SetText(const char* text, int encoding)
{
  // Null is taken as empty text. Copying first also keeps the value valid if the caller passes a
  // pointer into this node's own text.
  std::string value = text ? text : "";
  int wasModifying = this->StartModify();
  if (encoding >= 0)
  {
    this->SetEncoding(encoding);
  }
  // Setting an equal text raises no event, even when the encoding changed just above.
  if (value != this->Text)
  {
    this->Text = value;
    // Marks the content as differing from its stored file, before observers hear of the change.
    this->StorableModified();
    this->Modified();
    this->InvokeCustomModifiedEvent(TextModifiedEvent, nullptr);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTextNode::SetEncoding(int encoding)
{
  // Values outside the VTK_ENCODING range are ignored and the present encoding stays.
  if (encoding < VTK_ENCODING_NONE || encoding > VTK_ENCODING_UNKNOWN || encoding == this->Encoding)
  {
    return;
  }
  this->Encoding = encoding;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLTextNode::GetEncodingAsString() const
{
  switch (this->Encoding)
  {
    case VTK_ENCODING_NONE: return "None";
    case VTK_ENCODING_US_ASCII: return "ASCII";
    case VTK_ENCODING_UNICODE: return "Unicode";
    case VTK_ENCODING_UTF_8: return "UTF-8";
    case VTK_ENCODING_ISO_8859_1: return "ISO-8859-1";
    default: return "Unknown";
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLTextNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTextStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLTextNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "encoding", std::to_string(this->Encoding));
  // With a storage node the text is left out, so it is not held twice.
  if (this->GetNumberOfStorageNodes() == 0)
  {
    WriteXMLAttribute(of, "text", this->Text);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTextNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "encoding"))
    {
      this->SetEncoding(atoi(a[1]));
    }
    else if (!strcmp(a[0], "text"))
    {
      // No encoding is passed, so one read earlier from the same attributes is kept, whatever the
      // attribute order.
      this->SetText(a[1]);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTextNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTextNode* node = vtkKSDLTextNode::SafeDownCast(anode);
  if (node)
  {
    // Text and encoding travel in one call, within one group of modifications.
    this->SetText(node->GetText(), node->GetEncoding());
  }
}
