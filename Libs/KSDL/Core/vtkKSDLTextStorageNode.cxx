/*
 * Moves the content of a text node between memory and a file, byte for byte. Reading checks the
 * size, loads the file in one go, refuses content with zero bytes and then hands it to the node as
 * UTF-8. Writing fills a temporary file beside the target and swaps it in once it is complete.
 * Both directions return 1 on success, or 0 after adding an error to UserMessages.
 */
#include "vtkKSDLTextStorageNode.h"

#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLTextNode.h"

#include <tarnelFileReplacement.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

#include <vtksys/SystemTools.hxx>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>

vtkKSDLNodeNewMacro(vtkKSDLTextStorageNode);

//----------------------------------------------------------------------------
vtkKSDLTextStorageNode::vtkKSDLTextStorageNode()
{
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLTextStorageNode::~vtkKSDLTextStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLTextStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // IsA also accepts classes derived from vtkKSDLTextNode; a null node is refused.
  return refNode && refNode->IsA("vtkKSDLTextNode");
}

//----------------------------------------------------------------------------
void vtkKSDLTextStorageNode::InitializeSupportedReadFileTypes()
{
  // These entries name the accepted types; XML and JSON are read as plain text, without parsing.
  this->SupportedReadFileTypes->InsertNextValue("Text file (.txt)");
  this->SupportedReadFileTypes->InsertNextValue("XML document (.xml)");
  this->SupportedReadFileTypes->InsertNextValue("JSON document (.json)");
}

//----------------------------------------------------------------------------
void vtkKSDLTextStorageNode::InitializeSupportedWriteFileTypes()
{
  this->SupportedWriteFileTypes->InsertNextValue("Text file (.txt)");
  this->SupportedWriteFileTypes->InsertNextValue("XML document (.xml)");
  this->SupportedWriteFileTypes->InsertNextValue("JSON document (.json)");
}

//----------------------------------------------------------------------------
int vtkKSDLTextStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTextNode* textNode = vtkKSDLTextNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  unsigned long long size = vtksys::SystemTools::FileLength(fullName);
  // Checked before any memory is taken. A file of exactly 268435456 bytes (256 * 1024 * 1024) is
  // still read; one byte more is refused.
  if (size > static_cast<unsigned long long>(MaximumFileSize))
  {
    this->UserMessages->AddError("Text file " + fullName + " is too large to read.");
    return 0;
  }
  // Binary mode turns off newline translation, so the bytes read match the length measured above.
  std::ifstream file(fullName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    this->UserMessages->AddError("Cannot open text file " + fullName + ".");
    return 0;
  }
  std::string content;
  // A size within the limit may still exceed the free memory; that becomes an error message
  // instead of an exception.
  try
  {
    content.resize(static_cast<size_t>(size));
  }
  catch (const std::bad_alloc&)
  {
    this->UserMessages->AddError("Not enough memory to read the text file " + fullName + ".");
    return 0;
  }
  file.read(&content[0], static_cast<std::streamsize>(content.size()));
  // Cuts the buffer to what was really read, in case the file became shorter after it was
  // measured. Without this the rest would be zero bytes and the check below would refuse the file.
  content.resize(static_cast<size_t>(file.gcount()));
  // Tests bad() and not fail(), because a short read also sets the fail bit and is accepted here.
  if (file.bad())
  {
    this->UserMessages->AddError("Cannot read text file " + fullName + ".");
    return 0;
  }
  // The text of a node ends at its first zero byte: a file holding one
  // (binary data, or text in a wide encoding such as UTF-16) cannot be kept
  // whole, and is refused rather than cut short.
  if (content.find('\0') != std::string::npos)
  {
    this->UserMessages->AddError("The file " + fullName +
                                 " is not a text file that can be read: it holds zero bytes (binary data, or text "
                                 "in a wide encoding such as UTF-16).");
    return 0;
  }
  textNode->SetText(content, VTK_ENCODING_UTF_8);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLTextStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLTextNode* textNode = vtkKSDLTextNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  // Written under a temporary name: a failed write leaves the old file.
  const std::string temporary = tarnel::CreateFileBeside(fullName);
  std::ofstream file;
  if (!temporary.empty())
  {
    file.open(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
  }
  if (!file)
  {
    this->UserMessages->AddError("Cannot write text file " + fullName + WriteFailureEnding(fullName));
    tarnel::RemoveFileBeside(temporary);
    return 0;
  }
  file << (textNode->GetText() ? textNode->GetText() : "");
  // Closing flushes the buffered bytes, so a full disk may show up only now. The state is
  // therefore tested after the close and before the old file is replaced.
  file.close();
  if (file.fail())
  {
    this->UserMessages->AddError("Failed to write text file " + fullName + WriteFailureEnding(fullName));
    tarnel::RemoveFileBeside(temporary);
    return 0;
  }
  // The target changes at this step, after the whole text has been written.
  if (!tarnel::ReplaceFile(temporary, fullName))
  {
    this->UserMessages->AddError("Cannot write text file " + fullName + ".");
    return 0;
  }
  return 1;
}
