#include "vtkKSDLSegmentationNode.h"
#include "vtkKSDLSegmentationStorageNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLSegmentationDisplayNode.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLSegmentationNode);

namespace
{
const unsigned long ForwardedEvents[] = { vtkSegmentation::SourceRepresentationModified,
  vtkSegmentation::ContainedRepresentationNamesModified, vtkSegmentation::SegmentAdded,
  vtkSegmentation::SegmentRemoved, vtkSegmentation::SegmentModified, vtkSegmentation::RepresentationModified,
  vtkSegmentation::SegmentsOrderModified };
}

//----------------------------------------------------------------------------
vtkKSDLSegmentationNode::vtkKSDLSegmentationNode()
{
  this->SegmentationCallback = vtkCallbackCommand::New();
  this->SegmentationCallback->SetClientData(this);
  this->SegmentationCallback->SetCallback(vtkKSDLSegmentationNode::OnSegmentationEvent);
  this->SetAndObserveSegmentation(nullptr);
}

vtkKSDLSegmentationNode::~vtkKSDLSegmentationNode()
{
  if (this->Segmentation)
  {
    this->Segmentation->RemoveObserver(this->SegmentationCallback);
    this->Segmentation->Delete();
  }
  this->SegmentationCallback->Delete();
}

void vtkKSDLSegmentationNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfSegments: " << this->Segmentation->GetNumberOfSegments() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::SetAndObserveSegmentation(vtkSegmentation* segmentation)
{
  if (segmentation && segmentation == this->Segmentation)
  {
    return;
  }
  if (this->Segmentation)
  {
    this->Segmentation->RemoveObserver(this->SegmentationCallback);
    this->Segmentation->Delete();
  }
  this->Segmentation = segmentation ? segmentation : vtkSegmentation::New();
  if (segmentation)
  {
    segmentation->Register(this);
  }
  for (unsigned long event : ForwardedEvents)
  {
    this->Segmentation->AddObserver(event, this->SegmentationCallback);
  }
  this->Modified();
}

void vtkKSDLSegmentationNode::OnSegmentationEvent(vtkObject*, unsigned long event, void* clientData, void* callData)
{
  vtkKSDLSegmentationNode* self = static_cast<vtkKSDLSegmentationNode*>(clientData);
  if (self)
  {
    self->StorableModified();
    self->InvokeEvent(event, callData);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::CreateDefaultDisplayNodes()
{
  if (vtkKSDLSegmentationDisplayNode::SafeDownCast(this->GetDisplayNode()) || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLSegmentationDisplayNode> displayNode;
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Segment IDs and names, in order; the segment data go to storage nodes.
  std::vector<std::string> ids;
  this->Segmentation->GetSegmentIDs(ids);
  std::string text;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = this->Segmentation->GetSegment(id);
    if (!text.empty())
    {
      text += "|";
    }
    text += EncodeListItem(id) + ":" + EncodeListItem(segment && segment->GetName() ? segment->GetName() : "");
  }
  WriteXMLAttribute(of, "segments", text);
  WriteXMLAttribute(of, "segmentListFilterEnabled", BoolToString(this->SegmentListFilterEnabled));
  WriteXMLAttribute(of, "segmentListFilterOptions", this->SegmentListFilterOptions);
}

void vtkKSDLSegmentationNode::SetSegmentListFilterOptions(const std::string& options)
{
  if (this->SegmentListFilterOptions == options)
  {
    return;
  }
  this->SegmentListFilterOptions = options;
  this->Modified();
}

void vtkKSDLSegmentationNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "segmentListFilterEnabled"))
    {
      this->SetSegmentListFilterEnabled(StringToBool(a[1]));
      continue;
    }
    if (!strcmp(a[0], "segmentListFilterOptions"))
    {
      this->SetSegmentListFilterOptions(a[1]);
      continue;
    }
    if (strcmp(a[0], "segments") != 0)
    {
      continue;
    }
    std::stringstream items(a[1]);
    std::string item;
    while (std::getline(items, item, '|'))
    {
      const size_t colon = item.find(':');
      const std::string id = DecodeListItem(item.substr(0, colon));
      const std::string name = colon == std::string::npos ? id : DecodeListItem(item.substr(colon + 1));
      if (!id.empty() && !this->Segmentation->GetSegment(id))
      {
        this->Segmentation->AddEmptySegment(id, name);
      }
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLSegmentationNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(anode);
  if (node && node->Segmentation)
  {
    this->Segmentation->DeepCopy(node->Segmentation);
  }
  if (node)
  {
    this->SetSegmentListFilterEnabled(node->SegmentListFilterEnabled);
    this->SetSegmentListFilterOptions(node->SegmentListFilterOptions);
  }
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLSegmentationNode::CreateDefaultStorageNode()
{
  return vtkKSDLSegmentationStorageNode::New();
}
