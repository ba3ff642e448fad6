/*
 * Holds the file names, URIs and format choices of a node's data, saves them to and restores them
 * from scene XML, and runs the checks around a read or write. ReadData and WriteData clear the
 * user messages, refuse bad requests, set the transfer state and hand over to the virtual
 * ReadDataInternal and WriteDataInternal, which here just report an error. After a success
 * RememberStoredFiles records the size, time and identity of the files, and GetStoredFilesChanged
 * later compares that record with the disk. Stored names can be relative until UpdateScene
 * resolves them, so code that opens files goes through the GetFullName methods.
 */
#include "vtkKSDLStorageNode.h"

#include "vtkDataFileFormatHelper.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLStorableNode.h"

#include <vtkNew.h>
#include <vtkStringArray.h>

#include <vtkNrrdBridgeNRRDReader.h>
#include <tarnelFileReplacement.h>
#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>
#include <vtkToolkitBridgeMetaImageHeader.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <sstream>

#include <sys/stat.h>

namespace
{
/// Byte offsets of the code points of a UTF-8 text.
std::vector<size_t> CodePointOffsets(const std::string& text)
{
  std::vector<size_t> offsets;
  for (size_t i = 0; i < text.size(); ++i)
  {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a code point. The
    // two bytes C3 A9 of one accented letter therefore give one offset, so the size of the result
    // is the length in code points.
    if ((c & 0xC0) != 0x80)
    {
      offsets.push_back(i);
    }
  }
  return offsets;
}

std::string ToLower(std::string text)
{
  // std::tolower is undefined for negative values, hence the unsigned char parameter. The change
  // is made byte by byte, so the result has the same byte length as the input, which callers rely
  // on when they cut by length.
  std::transform(text.begin(), text.end(), text.begin(),
    [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
  // The size test comes first because the subtraction would wrap around for a suffix longer than
  // the text.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRegularFile(const std::string& path)
{
  struct stat state;
  // stat follows symbolic links, so a link to a regular file passes, while a folder, FIFO, device
  // or missing path gives false.
  return ::stat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLStorageNode::vtkKSDLStorageNode()
{
  // The node owns one reference to each of these three objects until the destructor releases it.
  // The type lists start empty because a virtual call made in this constructor would not reach a
  // derived class; the getters fill them on first use.
  this->SupportedReadFileTypes = vtkStringArray::New();
  this->SupportedWriteFileTypes = vtkStringArray::New();
  this->UserMessages = vtkKSDLMessageCollection::New();
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode::~vtkKSDLStorageNode()
{
  this->SupportedReadFileTypes->Delete();
  this->SupportedWriteFileTypes->Delete();
  this->UserMessages->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << this->FileName << "\n";
  for (size_t i = 0; i < this->FileNameList.size(); ++i)
  {
    os << indent << "FileNameList[" << i << "]: " << this->FileNameList[i] << "\n";
  }
  os << indent << "URI: " << this->URI << "\n";
  os << indent << "UseCompression: " << this->UseCompression << "\n";
  os << indent << "ReadState: " << GetStateAsString(this->ReadState) << "\n";
  os << indent << "WriteState: " << GetStateAsString(this->WriteState) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  vtkKSDLScene* scene = this->GetScene();
  // Without a scene there is no root to be relative to, and the path is written as it is stored.
  auto relative = [scene](const std::string& path) { return scene ? scene->GetPathRelativeToRoot(path) : path; };
  if (!this->FileName.empty())
  {
    WriteXMLAttribute(of, "fileName", relative(this->FileName));
  }
  if (!this->FileNameList.empty())
  {
    std::string list;
    for (size_t i = 0; i < this->FileNameList.size(); ++i)
    {
      // ReadXMLAttributes splits the list at each ';' before it decodes the items, so the
      // separator has to stay outside the encoded text. Two names a and b become "a;b", with no
      // separator in front of the first.
      list += (i ? ";" : "") + EncodeListItem(relative(this->FileNameList[i]));
    }
    WriteXMLAttribute(of, "fileNameList", list);
  }
  if (!this->URI.empty())
  {
    WriteXMLAttribute(of, "uri", this->URI);
  }
  if (!this->URIList.empty())
  {
    std::string list;
    for (size_t i = 0; i < this->URIList.size(); ++i)
    {
      list += (i ? ";" : "") + EncodeListItem(this->URIList[i]);
    }
    WriteXMLAttribute(of, "uriList", list);
  }
  WriteXMLAttribute(of, "useCompression", std::to_string(this->UseCompression));
  if (!this->CompressionParameter.empty())
  {
    WriteXMLAttribute(of, "compressionParameter", this->CompressionParameter);
  }
  if (!this->WriteFileFormat.empty())
  {
    WriteXMLAttribute(of, "writeFileFormat", this->WriteFileFormat);
  }
  WriteXMLAttribute(of, "singleFile", std::to_string(this->SingleFile));
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::ReadXMLAttributes(const char** atts)
{
  // The changes up to EndModify are grouped as one modification. The returned value is the state
  // before this call and must be handed back to EndModify, so that nested groups keep working.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name, value, name, value, ended by a null pointer. The loop accepts a null
  // array and stops at a name without a value.
  for (const char** p = atts; p && p[0] && p[1]; p += 2)
  {
    const char* name = p[0];
    const char* value = p[1];
    if (!strcmp(name, "fileName"))
    {
      this->SetFileName(value);
    }
    else if (!strcmp(name, "fileNameList"))
    {
      // The attribute replaces the list instead of adding to it, so reading the same attributes
      // twice does not double the names. When the attribute is absent, the present list stays.
      this->ResetFileNameList();
      std::stringstream ss(value);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        // AddFileName ignores an empty item, so "a;;b" gives two names, not three.
        this->AddFileName(DecodeListItem(item).c_str());
      }
    }
    else if (!strcmp(name, "uri"))
    {
      this->SetURI(value);
    }
    else if (!strcmp(name, "uriList"))
    {
      this->ResetURIList();
      std::stringstream ss(value);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        this->AddURI(DecodeListItem(item).c_str());
      }
    }
    else if (!strcmp(name, "useCompression"))
    {
      // atoi returns 0 for text that is not a number, which turns compression off.
      this->SetUseCompression(atoi(value));
    }
    else if (!strcmp(name, "compressionParameter"))
    {
      this->SetCompressionParameter(value);
    }
    else if (!strcmp(name, "writeFileFormat"))
    {
      this->SetWriteFileFormat(value);
    }
    else if (!strcmp(name, "singleFile"))
    {
      this->SetSingleFile(atoi(value));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::UpdateScene(vtkKSDLScene* scene)
{
  this->Superclass::UpdateScene(scene);
  if (!scene)
  {
    return;
  }
  // File names read from a scene file are relative to its folder.
  int wasModifying = this->StartModify();
  if (!this->FileName.empty())
  {
    // The absolute text is a temporary that lives until the end of this statement; SetFileName
    // makes its own copy.
    this->SetFileName(scene->GetAbsolutePathFromRoot(this->FileName).c_str());
  }
  // The entries are replaced in place, so their order and count, and with them the indices that
  // AddFileName returned, stay valid. URIs are left as they were read.
  for (std::string& name : this->FileNameList)
  {
    std::string absolute = scene->GetAbsolutePathFromRoot(name);
    if (absolute != name)
    {
      name = absolute;
      this->Modified();
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLStorageNode* node = vtkKSDLStorageNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // GetFileName returns null for an empty name and SetFileName turns null back into empty text, so
  // copying from a node without a file name clears this one.
  this->SetFileName(node->GetFileName());
  if (this->FileNameList != node->FileNameList)
  {
    this->FileNameList = node->FileNameList;
    this->Modified();
  }
  this->SetURI(node->GetURI());
  if (this->URIList != node->URIList)
  {
    this->URIList = node->URIList;
    this->Modified();
  }
  this->SetUseCompression(node->UseCompression);
  this->SetCompressionParameter(node->GetCompressionParameter());
  this->SetWriteFileFormat(node->GetWriteFileFormat());
  this->SetSingleFile(node->SingleFile);
  // The record of known file states goes along with the names, so the copy can also tell whether
  // those files changed on disk. Transfer states and user messages belong to one node's own
  // operations and are not copied.
  this->StoredFileSets = node->StoredFileSets;
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::GetCoordinateSystemTypeFromString(const char* name)
{
  if (!name)
  {
    return -1;
  }
  // The comparison ignores case: "LPS" and "lps" both give 1. Null or other text gives -1, which
  // callers must check before they use the result as a code.
  std::string text = ToLower(name);
  if (text == "ras")
  {
    return CoordinateSystemRAS;
  }
  if (text == "lps")
  {
    return CoordinateSystemLPS;
  }
  return -1;
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorageNode::GetCoordinateSystemTypeAsString(int id)
{
  switch (id)
  {
    case CoordinateSystemRAS: return "RAS";
    case CoordinateSystemLPS: return "LPS";
    // An unknown code, such as the -1 of the reverse function, gives empty text and never null.
    default: return "";
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorageNode::GetStateAsString(int state)
{
  switch (state)
  {
    case Pending: return "Pending";
    case Idle: return "Idle";
    case Scheduled: return "Scheduled";
    case Transferring: return "Transferring";
    case TransferDone: return "TransferDone";
    case Cancelled: return "Cancelled";
    case SkippedNoData: return "SkippedNoData";
    default: return "Unknown";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::SetFileName(const char* fileName)
{
  std::string value = fileName ? fileName : "";
  // Setting the same name again must not mark the node as modified. The remembered file states are
  // kept on a change too: they are looked up by name, so going back to an earlier name can find
  // its record again.
  if (value == this->FileName)
  {
    return;
  }
  this->FileName = value;
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::AddFileName(const char* fileName)
{
  // Null and empty names are refused with -1. Otherwise the result is the index for
  // GetNthFileName; a name that is already in the list is added again.
  if (!fileName || !*fileName)
  {
    return -1;
  }
  this->FileNameList.push_back(fileName);
  this->Modified();
  return static_cast<int>(this->FileNameList.size()) - 1;
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorageNode::GetNthFileName(int n) const
{
  if (n < 0 || n >= static_cast<int>(this->FileNameList.size()))
  {
    return nullptr;
  }
  // The pointer refers to the text in the list and can become invalid as soon as a name is added
  // or the list is reset.
  return this->FileNameList[n].c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::ResetFileNameList()
{
  if (this->FileNameList.empty())
  {
    return;
  }
  this->FileNameList.clear();
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::GetFullNameFromFileName()
{
  if (this->FileName.empty())
  {
    return std::string();
  }
  // Without a scene the stored name is returned unchanged, so a relative name then depends on the
  // working directory of the process.
  if (this->GetScene())
  {
    return this->GetScene()->GetAbsolutePathFromRoot(this->FileName);
  }
  return this->FileName;
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::GetFullNameFromNthFileName(int n)
{
  const char* name = this->GetNthFileName(n);
  // An index out of range gives empty text here, not null as in GetNthFileName.
  if (!name)
  {
    return std::string();
  }
  return this->GetScene() ? this->GetScene()->GetAbsolutePathFromRoot(name) : std::string(name);
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::SetURI(const char* uri)
{
  std::string value = uri ? uri : "";
  if (value == this->URI)
  {
    return;
  }
  this->URI = value;
  this->Modified();
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::AddURI(const char* uri)
{
  if (!uri || !*uri)
  {
    return -1;
  }
  this->URIList.push_back(uri);
  this->Modified();
  return static_cast<int>(this->URIList.size()) - 1;
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorageNode::GetNthURI(int n) const
{
  if (n < 0 || n >= static_cast<int>(this->URIList.size()))
  {
    return nullptr;
  }
  return this->URIList[n].c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::ResetURIList()
{
  if (this->URIList.empty())
  {
    return;
  }
  this->URIList.clear();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::SetWriteFileFormat(const char* format)
{
  std::string value = format ? format : "";
  if (value == this->WriteFileFormat)
  {
    return;
  }
  this->WriteFileFormat = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::SetCompressionParameter(const char* parameter)
{
  std::string value = parameter ? parameter : "";
  if (value == this->CompressionParameter)
  {
    return;
  }
  this->CompressionParameter = value;
  this->Modified();
}

//----------------------------------------------------------------------------
std::vector<std::pair<std::string, std::string>> vtkKSDLStorageNode::GetCompressionPresets()
{
  return std::vector<std::pair<std::string, std::string>>();
}

//----------------------------------------------------------------------------
vtkStringArray* vtkKSDLStorageNode::GetSupportedReadFileTypes()
{
  // An empty array is the sign that the types were not set up yet. A class that adds no types is
  // therefore asked again on each call, which its initialization has to tolerate. The node keeps
  // ownership of the returned array.
  if (this->SupportedReadFileTypes->GetNumberOfValues() == 0)
  {
    this->InitializeSupportedReadFileTypes();
  }
  return this->SupportedReadFileTypes;
}

//----------------------------------------------------------------------------
vtkStringArray* vtkKSDLStorageNode::GetSupportedWriteFileTypes()
{
  if (this->SupportedWriteFileTypes->GetNumberOfValues() == 0)
  {
    this->InitializeSupportedWriteFileTypes();
  }
  return this->SupportedWriteFileTypes;
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(vtkStringArray* fileTypes, vtkStringArray* fileExtensions)
{
  if (!fileTypes || !fileExtensions)
  {
    return;
  }
  // The output is emptied first, so a caller that wants the extensions of several lists must
  // collect them elsewhere between calls, as GetSupportedFileExtension does.
  fileExtensions->Reset();
  for (vtkIdType i = 0; i < fileTypes->GetNumberOfValues(); ++i)
  {
    std::string extension = vtkDataFileFormatHelper::GetFileExtensionFromFormatString(fileTypes->GetValue(i).c_str());
    // Each extension is kept once, in the order of its first appearance.
    // GetDefaultWriteFileExtension depends on this order, as it takes the first usable one.
    if (!extension.empty() && fileExtensions->LookupValue(extension) < 0)
    {
      fileExtensions->InsertNextValue(extension);
    }
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::GetSupportedFileExtension(const char* fileName, bool includeReadable,
  bool includeWriteable)
{
  std::string name = fileName ? fileName : this->FileName;
  if (name.empty())
  {
    return std::string();
  }
  // Only the last part of the path is matched, so dots in folder names have no effect.
  std::string lowerName = ToLower(vtksys::SystemTools::GetFilenameName(name));
  vtkNew<vtkStringArray> extensions;
  vtkNew<vtkStringArray> all;
  if (includeReadable)
  {
    GetFileExtensionsFromFileTypes(this->GetSupportedReadFileTypes(), extensions);
    for (vtkIdType i = 0; i < extensions->GetNumberOfValues(); ++i)
    {
      all->InsertNextValue(extensions->GetValue(i));
    }
  }
  if (includeWriteable)
  {
    GetFileExtensionsFromFileTypes(this->GetSupportedWriteFileTypes(), extensions);
    for (vtkIdType i = 0; i < extensions->GetNumberOfValues(); ++i)
    {
      all->InsertNextValue(extensions->GetValue(i));
    }
  }
  std::string best;
  for (vtkIdType i = 0; i < all->GetNumberOfValues(); ++i)
  {
    std::string extension = ToLower(all->GetValue(i));
    // The wildcard fits any file and says nothing about its extension, so it must not take part in
    // the matching.
    if (extension == "*" || extension.empty())
    {
      continue;
    }
    // The longest match wins whatever the order of the types. With ".nrrd" and ".seg.nrrd"
    // supported, "Brain.seg.nrrd" gives ".seg.nrrd", because 9 characters beat 5.
    if (EndsWith(lowerName, extension) && extension.size() > best.size())
    {
      best = extension;
    }
  }
  if (!best.empty())
  {
    return best;
  }
  // No supported type matched, so the result may be an extension that this node cannot handle.
  // Callers cannot take a non-empty result as proof of support.
  return GetLowercaseExtensionFromFileName(name);
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorageNode::GetDefaultWriteFileExtension()
{
  vtkNew<vtkStringArray> extensions;
  GetFileExtensionsFromFileTypes(this->GetSupportedWriteFileTypes(), extensions);
  this->DefaultWriteFileExtension.clear();
  for (vtkIdType i = 0; i < extensions->GetNumberOfValues(); ++i)
  {
    std::string extension = extensions->GetValue(i);
    // This skips "*" and anything without a leading dot. From the list "*", ".nrrd" the result is
    // "nrrd".
    if (extension.size() > 1 && extension[0] == '.')
    {
      this->DefaultWriteFileExtension = extension.substr(1);
      break;
    }
  }
  // The text is kept in a member so that the pointer outlives this call; the next call overwrites
  // it. It is empty, not null, when no type offers an extension.
  return this->DefaultWriteFileExtension.c_str();
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(const std::string& fileName)
{
  std::string name = ToLower(vtksys::SystemTools::GetFilenameName(fileName));
  size_t dot = name.rfind('.');
  // A name without a dot, or with its only dot at the start as in ".hidden", counts as having no
  // extension. It also ensures that dot - 1 below does not wrap around.
  if (dot == std::string::npos || dot == 0)
  {
    return std::string();
  }
  std::string extension = name.substr(dot);
  if (extension == ".gz" || extension == ".bz2" || extension == ".xz" || extension == ".zst")
  {
    // A compression suffix takes the part before it along: in "scan.nii.gz" the last dot is at 7 +
    // 1 = 8, the one before it at 4, and the result is ".nii.gz". A plain "scan.gz" stays ".gz",
    // and so does ".a.gz", where the earlier dot starts the name.
    size_t previous = name.rfind('.', dot - 1);
    if (previous != std::string::npos && previous > 0)
    {
      extension = name.substr(previous);
    }
  }
  return extension;
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::GetFileNameWithoutExtension(const char* fileName)
{
  std::string name = vtksys::SystemTools::GetFilenameName(fileName ? std::string(fileName) : this->FileName);
  std::string extension = this->GetSupportedFileExtension(name.c_str(), true, true);
  // The extension comes back in lower case, so it is compared with a lowered copy, while the cut
  // is made on the original. "Brain.NRRD" gives "Brain" with its capital kept.
  if (!extension.empty() && name.size() >= extension.size() &&
      ToLower(name.substr(name.size() - extension.size())) == extension)
  {
    return name.substr(0, name.size() - extension.size());
  }
  return name;
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::ClampFileName(const std::string& name, int extensionLength, int maxLength,
  int hashLength)
{
  // Lengths are counted in code points, not bytes, so that a cut cannot split a multi-byte
  // character.
  std::vector<size_t> offsets = CodePointOffsets(name);
  int length = static_cast<int>(offsets.size());
  // A negative limit means no limit. A name that fits is returned as it is, without a hash.
  if (maxLength < 0 || length <= maxLength)
  {
    return name;
  }
  extensionLength = std::max(0, std::min(extensionLength, length));
  // The hash is printed as 16 hexadecimal digits, so no more than that can be used.
  hashLength = std::max(0, std::min(hashLength, 16));
  // Takes the code points from index from up to, but not including, to. An index equal to the
  // length has no offset of its own and stands for the end of the text.
  auto cut = [&](int from, int to) {
    size_t begin = from < length ? offsets[from] : name.size();
    size_t end = to < length ? offsets[to] : name.size();
    return name.substr(begin, end - begin);
  };
  std::string extension = cut(length - extensionLength, length);
  if (maxLength <= extensionLength)
  {
    // No room for anything but (part of) the extension.
    return cut(length - extensionLength, length - extensionLength + maxLength);
  }
  int room = maxLength - extensionLength;
  std::string hash;
  // The hash is added only if at least one character of the name fits in front of it. With
  // maxLength 9, an extension of 5 and a hash of 4, the room is exactly 4, so the name's first 4
  // characters are used without a hash.
  if (hashLength > 0 && room > hashLength)
  {
    // FNV-1a of the whole name.
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : name)
    {
      h ^= c;
      h *= 1099511628211ULL;
    }
    // 16 digits and the terminating zero fill the buffer exactly; the zero padding keeps the digit
    // count fixed, so the substr below always has enough to take.
    char buffer[17];
    snprintf(buffer, sizeof(buffer), "%016llx", h);
    hash = std::string(buffer).substr(0, hashLength);
    room -= hashLength;
  }
  // For example "abcdefghij.nrrd" with an extension of 5, a limit of 12 and a hash of 4: the room
  // is 12 - 5 = 7, less 4 for the hash leaves 3, and the result is "abc", four digits and ".nrrd",
  // 12 in all.
  return cut(0, room) + hash + extension;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorageNode::CanReadInReferenceNode(vtkKSDLNode* /*refNode*/)
{
  // Refuses every node type, so ReadData fails in its checks until a derived class overrides this.
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  // By default a class can write exactly what it can read. Overriding the read check alone changes
  // both.
  return this->CanReadInReferenceNode(refNode);
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::ReadData(vtkKSDLNode* refNode, bool /*temporaryFile*/)
{
  // One load: a NRRD header is read from disk once, for the read and for the
  // files it names (remembered below).
  const tarnel::NrrdHeaderLoad headerLoad;
  // The messages describe the latest call only, so they are cleared before the first check can add
  // one.
  this->UserMessages->ClearMessages();
  if (!refNode)
  {
    this->UserMessages->AddError("No node to read the data into.");
    return 0;
  }
  if (!this->CanReadInReferenceNode(refNode))
  {
    this->UserMessages->AddError(
      std::string(this->GetClassName()) + " cannot read data into a " + refNode->GetClassName() + ".");
    return 0;
  }
  std::string fullName = this->GetFullNameFromFileName();
  if (fullName.empty())
  {
    this->UserMessages->AddError("No file name given for reading.");
    vtkErrorMacro("ReadData failed: no file name");
    return 0;
  }
  // The second argument asks for a file, so a folder of that name is reported as not found.
  if (!vtksys::SystemTools::FileExists(fullName, true))
  {
    this->UserMessages->AddError("File not found: " + fullName);
    vtkErrorMacro("ReadData failed: file not found: " << fullName);
    return 0;
  }
  // A FIFO or a device would block or never end the read.
  for (int i = -1; i < this->GetNumberOfFileNames(); ++i)
  {
    const std::string name = i < 0 ? fullName : this->GetFullNameFromNthFileName(i);
    if (!IsRegularFile(name) && (i < 0 || vtksys::SystemTools::FileExists(name)))
    {
      this->UserMessages->AddError("Not a regular file: " + name);
      vtkErrorMacro("ReadData failed: not a regular file: " << name);
      return 0;
    }
  }
  this->SetReadState(Transferring);
  // No exception of a reader leaves the read: running out of memory on a
  // file is a failed read like any other.
  int result = 0;
  try
  {
    result = this->ReadDataInternal(refNode);
  }
  catch (const std::bad_alloc&)
  {
    this->UserMessages->AddError("Not enough memory to read " + fullName + ".");
  }
  catch (const std::exception& exception)
  {
    this->UserMessages->AddError("Cannot read " + fullName + ": " + exception.what() + ".");
  }
  // Reached after an exception as well, so the state does not stay at Transferring.
  this->SetReadState(Idle);
  if (result)
  {
    // Done only on success: after a failed read the earlier record stays, and the storable node is
    // not told of a read.
    this->RememberStoredFiles();
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(refNode);
    if (storable)
    {
      storable->StorableReadOrWritten();
    }
  }
  else if (this->UserMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
  {
    this->UserMessages->AddError("Failed to read file " + fullName + ".");
  }
  return result ? 1 : 0;
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::WriteData(vtkKSDLNode* refNode)
{
  this->UserMessages->ClearMessages();
  if (!refNode)
  {
    this->UserMessages->AddError("No node to write.");
    return 0;
  }
  if (!this->CanWriteFromReferenceNode(refNode))
  {
    this->UserMessages->AddError(
      std::string(this->GetClassName()) + " cannot write a " + refNode->GetClassName() + ".");
    return 0;
  }
  // Unlike a read, a write does not ask for an existing file; a name is enough.
  std::string fullName = this->GetFullNameFromFileName();
  if (fullName.empty())
  {
    this->UserMessages->AddError("No file name given for writing.");
    vtkErrorMacro("WriteData failed: no file name");
    return 0;
  }
  this->SetWriteState(Transferring);
  int result = this->WriteDataInternal(refNode);
  this->SetWriteState(Idle);
  if (result)
  {
    this->RememberStoredFiles();
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(refNode);
    if (storable)
    {
      storable->StorableReadOrWritten();
    }
  }
  else if (this->UserMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) == 0)
  {
    // WriteFailureEnding supplies the final full stop, so none is added here.
    this->UserMessages->AddError("Failed to write file " + fullName + WriteFailureEnding(fullName));
  }
  return result ? 1 : 0;
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorageNode::WriteFailureEnding(const std::string& fileName, const std::string& detail)
{
  // The system's reason takes precedence over the writer's words. It is looked up at the time of
  // this call, so the call belongs right after the failed write. The detail is used as given,
  // without a full stop added.
  const std::string reason = tarnel::WriteFailureReason(fileName);
  if (!reason.empty())
  {
    return ": " + reason + ".";
  }
  return detail.empty() ? std::string(".") : ": " + detail;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorageNode::StoredFile::operator==(const StoredFile& other) const
{
  // Any difference counts as a change. The nanoseconds reveal a rewrite within the same second,
  // and the inode reveals a file replaced by another of equal size and time.
  return this->Path == other.Path && this->Size == other.Size && this->ModifiedSeconds == other.ModifiedSeconds &&
         this->ModifiedNanoseconds == other.ModifiedNanoseconds && this->Device == other.Device &&
         this->Inode == other.Inode;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorageNode::GetStoredFileState(const std::string& path, StoredFile& file)
{
  // A file written in a batch of replacements is still beside its target:
  // the renamed file keeps its size, time and identity.
  const std::string pending = tarnel::ReplacementBatch::PendingFileOf(path);
  struct stat state;
  if (::stat(pending.empty() ? path.c_str() : pending.c_str(), &state) != 0)
  {
    return false;
  }
  // The target's path is recorded even when the state was taken from the pending file, so the
  // comparison after the rename looks in the right place. When stat fails, the caller's structure
  // is left untouched.
  file.Path = path;
  file.Size = static_cast<long long>(state.st_size);
  file.ModifiedSeconds = static_cast<long long>(state.st_mtim.tv_sec);
  file.ModifiedNanoseconds = static_cast<long long>(state.st_mtim.tv_nsec);
  file.Device = static_cast<unsigned long long>(state.st_dev);
  file.Inode = static_cast<unsigned long long>(state.st_ino);
  return true;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLStorageNode::GetFullFileNames()
{
  // These names are the key under which file states are remembered. GetFilesToRead is virtual and
  // may list more files, so it supplies the states and not the key.
  std::vector<std::string> names;
  if (!this->FileName.empty())
  {
    names.push_back(this->GetFullNameFromFileName());
  }
  for (int i = 0; i < this->GetNumberOfFileNames(); ++i)
  {
    names.push_back(this->GetFullNameFromNthFileName(i));
  }
  return names;
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::RememberStoredFiles()
{
  StoredFiles stored;
  stored.Names = this->GetFullFileNames();
  if (stored.Names.empty())
  {
    return;
  }
  for (const std::string& path : this->GetFilesToRead())
  {
    StoredFile file;
    // A file that cannot be examined now is left out, so its absence is not reported as a change
    // later.
    if (GetStoredFileState(path, file))
    {
      stored.Files.push_back(file);
    }
  }
  auto same = [&stored](const StoredFiles& other) { return other.Names == stored.Names; };
  // An older record of the same names is dropped before the new one goes to the end, so each set
  // of names occurs once and the order runs from oldest to newest.
  this->StoredFileSets.erase(std::remove_if(this->StoredFileSets.begin(), this->StoredFileSets.end(), same),
    this->StoredFileSets.end());
  this->StoredFileSets.push_back(stored);
  const size_t kept = 4;
  if (this->StoredFileSets.size() > kept)
  {
    // With five records, the range from the beginning to end - 4 holds one, the oldest. The size
    // test keeps end - kept inside the vector.
    this->StoredFileSets.erase(this->StoredFileSets.begin(), this->StoredFileSets.end() - kept);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLStorageNode::GetStoredFilesChanged()
{
  if (this->StoredFileSets.empty())
  {
    return false;
  }
  const std::vector<std::string> names = this->GetFullFileNames();
  for (auto stored = this->StoredFileSets.rbegin(); stored != this->StoredFileSets.rend(); ++stored)
  {
    // A record made under other names says nothing about the present files. If no record fits, the
    // answer is false: unknown is not reported as changed.
    if (stored->Names != names)
    {
      continue;
    }
    for (const StoredFile& file : stored->Files)
    {
      StoredFile now;
      // One file that is gone or differs is enough. The record is not refreshed here, so the
      // answer stays true until a later read or write renews it or the file matches again.
      if (!GetStoredFileState(file.Path, now) || !(now == file))
      {
        return true;
      }
    }
    return false;
  }
  return false;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLStorageNode::GetFilesToRead()
{
  std::vector<std::string> files;
  if (!this->FileName.empty())
  {
    files.push_back(this->GetFullNameFromFileName());
  }
  for (int i = 0; i < this->GetNumberOfFileNames(); ++i)
  {
    files.push_back(this->GetFullNameFromNthFileName(i));
  }
  return files;
}

//----------------------------------------------------------------------------
void vtkKSDLStorageNode::AppendFilesNamedInImageHeader(const std::string& file, std::vector<std::string>& files)
{
  const std::string extension = GetLowercaseExtensionFromFileName(file);
  auto append = [&files, &file](const std::string& name) {
    // Leaves out the header file itself and names already listed, so a caller can pass a list that
    // already contains the header.
    if (name != file && std::find(files.begin(), files.end(), name) == files.end())
    {
      files.push_back(name);
    }
  };
  // A header written in a batch of replacements is read where it waits
  // (beside it, so the files it names are the same).
  const std::string pending = tarnel::ReplacementBatch::PendingFileOf(file);
  const std::string& header = pending.empty() ? file : pending;
  // The kind of file is decided by the target's name, while the content is read from the pending
  // file if there is one.
  if (tarnel::IsNrrdFileName(file))
  {
    vtkNew<vtkNrrdBridgeNRRDReader> reader;
    reader->SetFileName(header.c_str());
    // Failures are reported by the read itself.
    const int warnings = vtkObject::GetGlobalWarningDisplay();
    vtkObject::GlobalWarningDisplayOff();
    const bool parsed = reader->CanReadFile(header.c_str()) && reader->ReadHeader();
    vtkObject::SetGlobalWarningDisplay(warnings);
    if (parsed)
    {
      append(reader->GetDataFileName());
    }
    return;
  }
  if (vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(file))
  {
    vtkNew<vtkToolkitBridgeMetaImageHeader> metaHeader;
    if (metaHeader->Read(header))
    {
      for (const std::string& data : metaHeader->GetDataFiles())
      {
        append(data);
      }
    }
    return;
  }
  // An Analyze or NIfTI pair: the image IO opens the other file of the pair.
  const std::string lower = vtksys::SystemTools::LowerCase(file);
  auto endsWith = [&lower](const char* suffix) {
    const size_t n = strlen(suffix);
    // The text must be longer than the suffix, which leaves a base name of at least one character
    // to cut off.
    return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
  };
  std::string base;
  std::vector<const char*> partners;
  if (endsWith(".hdr") || endsWith(".hdr.gz"))
  {
    // ToLower-style changes keep the byte length, so a length found in the lowered name fits the
    // original: "head.hdr.gz" has 11 bytes, less 7 leaves "head". The base keeps its case, and the
    // partners are therefore tried in both lower and upper case.
    base = file.substr(0, file.size() - (endsWith(".hdr") ? 4 : 7));
    partners = { ".img", ".img.gz", ".IMG", ".IMG.GZ" };
  }
  else if (endsWith(".img") || endsWith(".img.gz"))
  {
    base = file.substr(0, file.size() - (endsWith(".img") ? 4 : 7));
    partners = { ".hdr", ".hdr.gz", ".HDR", ".HDR.GZ" };
  }
  for (const char* partner : partners)
  {
    // Only partners present on disk are added, and more than one can be. For files of other kinds
    // the partner list is empty and nothing happens.
    if (vtksys::SystemTools::FileExists(base + partner))
    {
      append(base + partner);
    }
  }
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::ReadDataInternal(vtkKSDLNode* /*refNode*/)
{
  // Adding an error here keeps ReadData from adding its general one, so the user sees the real
  // cause. An override returns non-zero for success.
  this->UserMessages->AddError(std::string(this->GetClassName()) + " does not read files.");
  return 0;
}

//----------------------------------------------------------------------------
int vtkKSDLStorageNode::WriteDataInternal(vtkKSDLNode* /*refNode*/)
{
  this->UserMessages->AddError(std::string(this->GetClassName()) + " does not write files.");
  return 0;
}
