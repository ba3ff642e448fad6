#include "vtkKSDLColorLogic.h"

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLColorTableStorageNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkColorTransferFunction.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cstring>
#include <string>

vtkStandardNewMacro(vtkKSDLColorLogic);

namespace
{
const char* const GreyName = "Grey";
const char* const LabelsName = "Labels";
const char* const ViridisName = "Viridis";
const char* const RedGreenBlueName = "RedGreenBlue";
/// The tag that gives the perceptual table the identifier scalar displays ask for.
const char* const ViridisTag = "FileViridis.txt";
const int DefaultTableSize = 256;
const char* const UserFileTagPrefix = "UserColorFile:";

/// Reads a colour table file into a new node outside any scene, with its
/// storage node; null (reasons in \a userMessages) when the read fails.
vtkSmartPointer<vtkKSDLColorTableNode> readColorTable(const std::string& fileName,
  vtkSmartPointer<vtkKSDLColorTableStorageNode>& storageNode, vtkKSDLMessageCollection* userMessages)
{
  vtkNew<vtkKSDLColorTableNode> table;
  storageNode = vtkSmartPointer<vtkKSDLColorTableStorageNode>::New();
  storageNode->SetFileName(fileName.c_str());
  const int read = storageNode->ReadData(table);
  if (userMessages)
  {
    // A table read whole may come with a warning (one that may be cut
    // short): the user is told of it too.
    userMessages->AddMessages(storageNode->GetUserMessages());
  }
  if (!read)
  {
    return nullptr;
  }
  return vtkSmartPointer<vtkKSDLColorTableNode>(table.GetPointer());
}

/// The colour table files a user path names: the file itself, or the colour
/// files of a folder in name order.
std::vector<std::string> colorFilesOfPath(const std::string& path)
{
  std::vector<std::string> files;
  if (!vtksys::SystemTools::FileIsDirectory(path))
  {
    files.push_back(path);
    return files;
  }
  vtksys::Directory directory;
  if (!directory.Load(path))
  {
    return files;
  }
  for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
  {
    const std::string file = path + "/" + directory.GetFile(i);
    const std::string extension = vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(file));
    if (!vtksys::SystemTools::FileIsDirectory(file) &&
        (extension == ".ctbl" || extension == ".txt" || extension == ".csv" || extension == ".tsv"))
    {
      files.push_back(file);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLColorLogic::vtkKSDLColorLogic() = default;

//----------------------------------------------------------------------------
vtkKSDLColorLogic::~vtkKSDLColorLogic() = default;

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DefaultVolumeColorNodeID: " << GetDefaultVolumeColorNodeID() << "\n";
  os << indent << "DefaultLabelMapColorNodeID: " << GetDefaultLabelMapColorNodeID() << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()
{
  return "vtkKSDLColorTableNodeGrey";
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()
{
  return "vtkKSDLColorTableNodeLabels";
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorLogic::GetDefaultColorPickerColorNodeID()
{
  return GetDefaultLabelMapColorNodeID();
}

//----------------------------------------------------------------------------
vtkKSDLColorTableNode* vtkKSDLColorLogic::CreateDefaultColorTable(const char* name)
{
  if (!name || (strcmp(name, GreyName) != 0 && strcmp(name, LabelsName) != 0 && strcmp(name, ViridisName) != 0))
  {
    return nullptr;
  }
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::New();
  table->SetName(name);
  const bool grey = strcmp(name, GreyName) == 0;
  const bool viridis = strcmp(name, ViridisName) == 0;
  table->SetSingletonTag(viridis ? ViridisTag : name);
  // Every scene makes its default tables itself, and they cannot be edited
  // (a copy can): scene files and Save Data leave them out.
  table->SetSaveWithScene(false);
  table->SetNumberOfColors(DefaultTableSize);
  for (int i = 0; i < DefaultTableSize; ++i)
  {
    if (viridis)
    {
      // Dark blue through green to yellow, of increasing lightness: a
      // polynomial fit of the perceptually uniform "viridis" map.
      static const double c[7][3] = { { 0.2777273272234177, 0.005407344544966578, 0.3340998053353061 },
        { 0.1050930431085774, 1.404613529898575, 1.384590162594685 },
        { -0.3308618287255563, 0.214847559468213, 0.09509516302823659 },
        { -4.634230498983486, -5.799100973351585, -19.33244095627987 },
        { 6.228269936347081, 14.17993336680509, 56.69055260068105 },
        { 4.776384997670288, -13.74514537774601, -65.35303263337234 },
        { -5.435455855934631, 4.645852612178535, 26.3124352495832 } };
      const double t = i / double(DefaultTableSize - 1);
      double rgb[3];
      for (int k = 0; k < 3; ++k)
      {
        double v = c[6][k];
        for (int n = 5; n >= 0; --n)
        {
          v = v * t + c[n][k];
        }
        rgb[k] = std::min(1.0, std::max(0.0, v));
      }
      table->SetColor(i, std::to_string(i), rgb[0], rgb[1], rgb[2], 1.0);
      continue;
    }
    if (grey)
    {
      const double value = i / double(DefaultTableSize - 1);
      table->SetColor(i, std::to_string(i), value, value, value, 1.0);
      continue;
    }
    if (i == 0)
    {
      // Label 0 is the background: transparent black (as a table or legend shows it).
      table->SetColor(0, "Background", 0.0, 0.0, 0.0, 0.0);
      continue;
    }
    double hue = i * 0.618033988749895;
    hue -= static_cast<int>(hue);
    double rgb[3];
    vtkMath::HSVToRGB(hue, 0.7, 0.9, rgb, rgb + 1, rgb + 2);
    table->SetColor(i, "Label " + std::to_string(i), rgb[0], rgb[1], rgb[2], 1.0);
  }
  return table;
}

//----------------------------------------------------------------------------
int vtkKSDLColorLogic::AddDefaultColorNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return 0;
  }
  int added = 0;
  for (const char* name : { GreyName, LabelsName, ViridisName })
  {
    vtkSmartPointer<vtkKSDLColorTableNode> table =
      vtkSmartPointer<vtkKSDLColorTableNode>::Take(CreateDefaultColorTable(name));
    if (auto* existing = vtkKSDLColorTableNode::SafeDownCast(
          scene->GetSingletonNode(table->GetSingletonTag(), "vtkKSDLColorTableNode")))
    {
      // Closing the scene resets the singletons it keeps: fill the table again.
      if (existing->GetNumberOfColors() != DefaultTableSize)
      {
        existing->Copy(table);
      }
      continue;
    }
    if (scene->AddNode(table))
    {
      ++added;
    }
    else
    {
      vtkErrorMacro("AddDefaultColorNodes failed: the scene refused the color table " << name);
    }
  }
  // The scale of the models' distance-encoded projections in the slice
  // views: red below the slice, green on it, blue above (signed distance in
  // millimetres).
  vtkNew<vtkKSDLProceduralColorNode> scale;
  scale->SetName(RedGreenBlueName);
  scale->SetSingletonTag(RedGreenBlueName);
  scale->SetSaveWithScene(false);
  vtkNew<vtkColorTransferFunction> function;
  function->AddRGBPoint(-6.0, 1.0, 0.0, 0.0);
  function->AddRGBPoint(0.0, 0.0, 1.0, 0.0);
  function->AddRGBPoint(6.0, 0.0, 0.0, 1.0);
  scale->SetColorTransferFunctionPoints(function);
  if (auto* existing = vtkKSDLProceduralColorNode::SafeDownCast(
        scene->GetSingletonNode(RedGreenBlueName, "vtkKSDLProceduralColorNode")))
  {
    // Closing the scene resets it to a plain ramp that would be saved with
    // the scene: make it the built-in scale again.
    if (existing->GetSaveWithScene() ||
        !vtkKSDLProceduralColorNode::IsColorMapEqual(existing->GetColorTransferFunction(), function))
    {
      existing->Copy(scale);
    }
  }
  else if (scene->AddNode(scale))
  {
    ++added;
  }
  return added;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::EndCloseEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::OnKSDLSceneChanged()
{
  this->AddDefaultColorNodes();
  this->AddUserColorNodes();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::OnKSDLSceneEndClose()
{
  this->AddDefaultColorNodes();
  this->AddUserColorNodes();
}

//----------------------------------------------------------------------------
vtkKSDLColorTableNode* vtkKSDLColorLogic::LoadColorFile(const char* fileName, const char* nodeName,
  vtkKSDLMessageCollection* userMessages, bool keepStorageNode)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    if (userMessages)
    {
      userMessages->AddError("There is no scene to load the color file into.");
    }
    vtkErrorMacro("LoadColorFile: no scene");
    return nullptr;
  }
  if (!fileName || !*fileName)
  {
    if (userMessages)
    {
      userMessages->AddError("No color file name given.");
    }
    return nullptr;
  }
  vtkSmartPointer<vtkKSDLColorTableStorageNode> storageNode;
  vtkSmartPointer<vtkKSDLColorTableNode> table = readColorTable(fileName, storageNode, userMessages);
  if (!table)
  {
    return nullptr;
  }
  const std::string name = (nodeName && *nodeName) ? std::string(nodeName)
                                                   : vtksys::SystemTools::GetFilenameWithoutLastExtension(
                                                       vtksys::SystemTools::GetFilenameName(fileName));
  table->SetName(scene->GenerateUniqueName(name.empty() ? std::string("ColorTable") : name).c_str());
  if (keepStorageNode)
  {
    scene->AddNode(storageNode);
    table->SetAndObserveStorageNodeID(storageNode->GetID());
  }
  scene->AddNode(table);
  return table;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::SetUserColorFilePaths(const std::vector<std::string>& paths)
{
  if (paths == this->UserColorFilePaths)
  {
    return;
  }
  this->UserColorFilePaths = paths;
  this->AddUserColorNodes();
  this->Modified();
}

//----------------------------------------------------------------------------
const std::vector<std::string>& vtkKSDLColorLogic::GetUserColorFilePaths() const
{
  return this->UserColorFilePaths;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLogic::AddUserColorNodes()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  for (const std::string& path : this->UserColorFilePaths)
  {
    for (const std::string& file : colorFilesOfPath(path))
    {
      // One singleton per file: a scene close empties it, a scene file that
      // holds it updates it.
      const std::string tag = UserFileTagPrefix + vtksys::SystemTools::CollapseFullPath(file);
      // A table already there is read again: a scene close emptied it, or
      // the file changed.
      vtkKSDLColorTableNode* existing =
        vtkKSDLColorTableNode::SafeDownCast(scene->GetSingletonNode(tag.c_str(), "vtkKSDLColorTableNode"));
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkSmartPointer<vtkKSDLColorTableStorageNode> storageNode;
      vtkSmartPointer<vtkKSDLColorTableNode> table = readColorTable(file, storageNode, messages);
      if (!table)
      {
        vtkWarningMacro("AddUserColorNodes: " << messages->GetAllMessagesAsString());
        continue;
      }
      const std::string name =
        vtksys::SystemTools::GetFilenameWithoutLastExtension(vtksys::SystemTools::GetFilenameName(file));
      table->SetName(name.c_str());
      table->SetSingletonTag(tag.c_str());
      if (existing)
      {
        existing->Copy(table);
        continue;
      }
      scene->AddNode(table);
    }
  }
}

//----------------------------------------------------------------------------
namespace
{
template <class NodeType>
NodeType* CopyColorNodeAs(vtkKSDLColorNode* node, const char* name)
{
  NodeType* source = NodeType::SafeDownCast(node);
  if (!source)
  {
    return nullptr;
  }
  NodeType* copy = NodeType::New();
  // The content only: the copy gets no storage node, so saving it never
  // overwrites the file of the original.
  copy->CopyContent(source, true);
  copy->SetName(name ? name : "");
  copy->SetTypeToUser();
  copy->SetHideFromEditors(0);
  return copy;
}
} // namespace

vtkKSDLColorTableNode* vtkKSDLColorLogic::CopyNode(vtkKSDLColorNode* node, const char* name)
{
  return CopyColorNodeAs<vtkKSDLColorTableNode>(node, name);
}

vtkKSDLProceduralColorNode* vtkKSDLColorLogic::CopyProceduralNode(vtkKSDLColorNode* node, const char* name)
{
  return CopyColorNodeAs<vtkKSDLProceduralColorNode>(node, name);
}
