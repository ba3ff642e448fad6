/*
 * Passes a volume's image from its input port to whatever displays it, and rebuilds the display
 * pipeline when the input or the color node changes. The base pipeline is empty: the two hooks
 * SetInputToImageDataPipeline and UpdateImageDataPipeline do nothing here, and the output port is
 * the input port. The image getters differ in whether they run the producer before returning its
 * image. Color changes arrive by two routes, the reference callbacks and the events of the color
 * node itself, and both end in UpdateImageDataPipeline.
 */
#include "vtkKSDLVolumeDisplayNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLVolumeNode.h"

#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkScalarsToColors.h>
#include <vtkTrivialProducer.h>

#include <cstring>

#if __has_include("vtkKSDLColorNode.h")
#include "vtkKSDLColorNode.h"
// Defined only when the color node header can be found; otherwise GetColorLookup compiles to a
// version that returns null.
#define KSDL_HAVE_COLOR_NODE 1
#endif

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode::vtkKSDLVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode::~vtkKSDLVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Interpolate: " << this->Interpolate << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "interpolate", std::to_string(this->Interpolate));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "interpolate"))
    {
      this->SetInterpolate(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVolumeDisplayNode* node = vtkKSDLVolumeDisplayNode::SafeDownCast(anode);
  if (node)
  {
    this->SetInterpolate(node->Interpolate);
  }
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLVolumeDisplayNode::GetVolumeNode()
{
  // Null when there is no displayable node or when it isn't a volume.
  return vtkKSDLVolumeNode::SafeDownCast(this->GetDisplayableNode());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::SetInputImageDataConnection(vtkAlgorithmOutput* connection)
{
  // Ports are compared by pointer, so an unchanged port needs no reconnection. This path doesn't
  // call Modified() itself.
  if (connection == this->InputImageDataConnection)
  {
    // Same port, maybe another image behind it.
    this->UpdateImageDataPipeline();
    return;
  }
  // The order matters: the member is stored first because the getters read it, then the pipeline
  // is connected and updated, and Modified() comes last so that observers find the finished state.
  // A null connection is stored like any other, and the image getters then return null.
  this->InputImageDataConnection = connection;
  this->SetInputToImageDataPipeline(connection);
  this->UpdateImageDataPipeline();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVolumeDisplayNode::GetInputImageDataConnection()
{
  return this->InputImageDataConnection;
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeDisplayNode::GetInputImageData()
{
  vtkAlgorithmOutput* connection = this->GetInputImageDataConnection();
  if (!connection || !connection->GetProducer())
  {
    return nullptr;
  }
  // Returns the producer's output as it stands, without running the producer, unlike
  // GetOutputImageData.
  return vtkImageData::SafeDownCast(connection->GetProducer()->GetOutputDataObject(connection->GetIndex()));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* /*connection*/) {}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeDisplayNode::IsInputDisplayable()
{
  // Looks at the image without an update, so one that has no scalars yet counts as not
  // displayable.
  vtkImageData* image = this->GetInputImageData();
  return image && image->GetPointData()->GetScalars() != nullptr;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVolumeDisplayNode::GetOutputImageDataConnection()
{
  // GetOutputImageData takes its port from here, so the two stay in step.
  return this->GetInputImageDataConnection();
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeDisplayNode::GetOutputImageData()
{
  vtkAlgorithmOutput* connection = this->GetOutputImageDataConnection();
  if (!connection || !connection->GetProducer())
  {
    return nullptr;
  }
  // Brings the requested port up to date first; the image fetched on the next line could otherwise
  // be stale or empty.
  connection->GetProducer()->Update(connection->GetIndex());
  return vtkImageData::SafeDownCast(connection->GetProducer()->GetOutputDataObject(connection->GetIndex()));
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLVolumeDisplayNode::GetScalarImageDataConnection()
{
  // Null stands for an input without scalars, so GetScalarImageData also returns null for it.
  return this->IsInputDisplayable() ? this->GetInputImageDataConnection() : nullptr;
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLVolumeDisplayNode::GetScalarImageData()
{
  vtkAlgorithmOutput* connection = this->GetScalarImageDataConnection();
  if (!connection || !connection->GetProducer())
  {
    return nullptr;
  }
  vtkAlgorithm* producer = connection->GetProducer();
  // A volume's own image (a trivial producer's output) is up to date as it
  // stands: updating its producer would only give it the pipeline's
  // request and extent information, about 5 kB for each volume whose auto
  // window/level is computed, that no view of an unshown volume needs.
  if (!vtkTrivialProducer::SafeDownCast(producer))
  {
    // Any other producer, such as a filter, may have pending changes and must run before its
    // output is read.
    producer->Update(connection->GetIndex());
  }
  return vtkImageData::SafeDownCast(producer->GetOutputDataObject(connection->GetIndex()));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::UpdateImageDataPipeline() {}

//----------------------------------------------------------------------------
vtkScalarsToColors* vtkKSDLVolumeDisplayNode::GetColorLookup()
{
#ifdef KSDL_HAVE_COLOR_NODE
  vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(this->GetColorNode());
  // Null without a color node, so callers have to test the result.
  return colorNode ? colorNode->GetScalarsToColors() : nullptr;
#else
  return nullptr;
#endif
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  if (role == GetColorNodeReferenceRole())
  {
    // Another color node may bring another lookup table, so the pipeline is refreshed after the
    // superclass has handled the reference.
    this->UpdateImageDataPipeline();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceModified(role, node);
  if (role == GetColorNodeReferenceRole())
  {
    // Covers a change to the reference; a change inside the color node it points to is handled in
    // ProcessKSDLEvents.
    this->UpdateImageDataPipeline();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  // The first test matters when there is no color node: a null caller would otherwise equal the
  // null GetColorNode() and pass as a color change.
  if (caller && caller == this->GetColorNode() && event == vtkCommand::ModifiedEvent)
  {
    this->UpdateImageDataPipeline();
    // None of this node's own settings changed, but its observers must hear of the new colors; the
    // pipeline is refreshed first so that they find it current.
    this->Modified();
  }
}
